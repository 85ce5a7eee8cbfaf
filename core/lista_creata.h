#pragma once

// The created list: one text line per header, record and footer line.

#include "core/arena.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace rubricanto {

class ListaCreata {
public:
    ListaCreata() = default;
    ListaCreata(const ListaCreata&) = delete;
    ListaCreata& operator=(const ListaCreata&) = delete;

    void Aggiungi(std::string_view riga);
    // Room for `n` more lines, all empty, returned so that they can be
    // filled (by several threads, each line by one) before the list is
    // read again; the bytes they show are handed over with Adotta.
    std::string_view* Prepara(std::size_t n);
    void Adotta(Arena&& arena) { m_arena.Unisci(std::move(arena)); }
    std::size_t Conta() const { return m_righe.size(); }
    bool Vuota() const { return m_righe.empty(); }
    std::string_view operator[](std::size_t i) const { return m_righe[i]; }
    void Svuota();

private:
    Arena m_arena;
    std::vector<std::string_view> m_righe;
};

}  // namespace rubricanto
