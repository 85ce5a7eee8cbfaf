#include "core/arena.h"

#include <algorithm>
#include <cstring>

namespace rubricanto {

char* Arena::Riserva(std::size_t n) {
    if (m_blocchi.empty() || m_blocchi.back().capacita - m_blocchi.back().usati < n) {
        Blocco nuovo;
        nuovo.capacita = std::max(m_blocco, n);
        // Left uninitialised: every byte handed out is written by the caller.
        nuovo.dati.reset(new char[nuovo.capacita]);
        m_blocchi.push_back(std::move(nuovo));
    }
    Blocco& b = m_blocchi.back();
    char* p = b.dati.get() + b.usati;
    b.usati += n;
    return p;
}

std::string_view Arena::Copia(std::string_view testo) {
    if (testo.empty()) return {};
    char* p = Riserva(testo.size());
    std::memcpy(p, testo.data(), testo.size());
    return {p, testo.size()};
}

void Arena::Svuota() {
    m_blocchi.clear();
}

}  // namespace rubricanto
