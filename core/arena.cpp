#include "core/arena.h"

#include <algorithm>
#include <cstring>
#include <iterator>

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

void Arena::Unisci(Arena&& altra) {
    if (m_blocchi.empty()) {
        m_blocchi.swap(altra.m_blocchi);
        return;
    }
    // Before this one's last block, which keeps taking what comes next.
    m_blocchi.insert(m_blocchi.end() - 1, std::make_move_iterator(altra.m_blocchi.begin()),
                     std::make_move_iterator(altra.m_blocchi.end()));
    altra.m_blocchi.clear();
}

}  // namespace rubricanto
