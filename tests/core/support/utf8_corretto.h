/*
 * Decodes the text one code point at a time, a lead byte and then its continuation bytes, and
 * gives false at the first malformed sequence; an empty text is well-formed.
 */
#pragma once

// Well-formed UTF-8, checked without the engine's own helpers: the tests
// and the fuzz targets judge the engine's output with it.

#include <cstddef>
#include <string_view>

namespace rubricanto::test {

inline bool Utf8Corretto(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size()) {
        const auto b = static_cast<unsigned char>(t[i]);
        std::size_t n = 0;
        unsigned minimo = 0;
        unsigned codice = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            n = 1, minimo = 0x80, codice = b & 0x1Fu;
        } else if ((b & 0xF0) == 0xE0) {
            n = 2, minimo = 0x800, codice = b & 0x0Fu;
        } else if ((b & 0xF8) == 0xF0) {
            n = 3, minimo = 0x10000, codice = b & 0x07u;
        } else {
            return false;
        }
        // The last continuation byte is at i + n, so this keeps the loop below inside the text.
        if (i + n >= t.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(t[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            codice = (codice << 6) | (c & 0x3Fu);
        }
        // minimo refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogates fit the bit
        // pattern but are not valid in UTF-8.
        if (codice < minimo || codice > 0x10FFFF || (codice >= 0xD800 && codice <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

}  // namespace rubricanto::test
