#include "core/lista_creata.h"

namespace rubricanto {

void ListaCreata::Aggiungi(std::string_view riga) { m_righe.push_back(m_arena.Copia(riga)); }

std::string_view* ListaCreata::Prepara(std::size_t n) {
    const std::size_t prima = m_righe.size();
    m_righe.resize(prima + n);
    return m_righe.data() + prima;
}

void ListaCreata::Svuota() {
    m_righe.clear();
    m_righe.shrink_to_fit();
    m_arena.Svuota();
}

}  // namespace rubricanto
