#pragma once

// Pieces of one job on several threads at once.

#include "core/collazione.h"

#include <cstddef>
#include <functional>

namespace rubricanto {

// Pieces of one job run on several threads at once.
class Squadra {
public:
    virtual ~Squadra() = default;
    // Calls `lavoro(pezzo, collazione)` once for every piece from 0 to
    // `pezzi` - 1, several at once, this thread included; each call gets a
    // collation no other call uses meanwhile. Returns when every piece is
    // done; a piece's failure is thrown here.
    virtual void Esegui(std::size_t pezzi, const std::function<void(std::size_t, const Collazione&)>& lavoro) = 0;
};

}  // namespace rubricanto
