#include "core/lista_creata.h"

namespace rubricanto {

void ListaCreata::Aggiungi(std::string_view riga) { m_righe.push_back(m_arena.Copia(riga)); }

void ListaCreata::Svuota() {
    m_righe.clear();
    m_righe.shrink_to_fit();
    m_arena.Svuota();
}

}  // namespace rubricanto
