#pragma once

// Fast ordering of many texts by the locale's collation: each text gets a
// short prefix of its sort key once, and only texts whose prefixes tie are
// compared in full.

#include "core/ambiente.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

// Collation first, then the exact bytes: a total order in which only
// identical texts are equal.
int ConfrontaTesti(std::string_view a, std::string_view b, const Collazione& collazione);

namespace dettaglio {

inline constexpr std::size_t kPrefisso = 30;

struct Chiave {
    char byte[kPrefisso];
    std::uint8_t lunghezza;
    bool completa;
    std::uint32_t indice;
};

void CalcolaChiave(std::string_view testo, std::uint32_t indice, const Collazione& collazione,
                   std::string& appoggio, Chiave& k);

}  // namespace dettaglio

// The indices 0..n-1 in ascending order of their texts (ties: lower index
// first). `testo(i, buffer)` gives text i, and may build it in `buffer`.
template <class Fornitore>
std::vector<std::uint32_t> OrdineCollazione(std::size_t n, Fornitore&& testo, const Collazione& collazione) {
    using dettaglio::Chiave;
    std::vector<Chiave> chiavi(n);
    std::string buffer;
    std::string appoggio;
    for (std::size_t i = 0; i < n; ++i)
        dettaglio::CalcolaChiave(testo(i, buffer), static_cast<std::uint32_t>(i), collazione, appoggio, chiavi[i]);

    std::string ba;
    std::string bb;
    const auto minore = [&](const Chiave& a, const Chiave& b) {
        const std::size_t l = std::min(a.lunghezza, b.lunghezza);
        if (const int c = std::memcmp(a.byte, b.byte, l); c != 0) return c < 0;
        int c = 0;
        if (a.lunghezza != b.lunghezza) {
            // The shorter key is complete and a prefix of the longer one.
            c = a.lunghezza < b.lunghezza ? -1 : 1;
        } else {
            const std::string_view ta = testo(a.indice, ba);
            const std::string_view tb = testo(b.indice, bb);
            if (!(a.completa && b.completa)) c = collazione.Confronta(ta, tb);
            if (c == 0) c = ta.compare(tb);
        }
        if (c == 0) return a.indice < b.indice;
        return c < 0;
    };
    std::sort(chiavi.begin(), chiavi.end(), minore);

    std::vector<std::uint32_t> ordine(n);
    for (std::size_t i = 0; i < n; ++i) ordine[i] = chiavi[i].indice;
    return ordine;
}

inline std::vector<std::uint32_t> OrdineCollazione(const std::vector<std::string_view>& testi,
                                                   const Collazione& collazione) {
    return OrdineCollazione(
        testi.size(), [&testi](std::size_t i, std::string&) { return testi[i]; }, collazione);
}

}  // namespace rubricanto
