#pragma once

// Fast ordering of many texts by the locale's collation: each text gets a
// short prefix of its sort key once, and only texts whose prefixes tie are
// compared in full.

#include "core/ambiente.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

// Collation first, then the exact bytes: a total order in which only
// identical texts are equal.
int ConfrontaTesti(std::string_view a, std::string_view b, const Collazione& collazione);

// The indices of `testi` in ascending order of their texts (ties: lower
// index first).
std::vector<std::uint32_t> OrdineCollazione(const std::vector<std::string_view>& testi, const Collazione& collazione);

}  // namespace rubricanto
