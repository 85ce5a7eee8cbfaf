#pragma once

// Fast ordering of many texts by the locale's collation: each text gets a
// short prefix of its sort key once, and only texts whose prefixes tie are
// compared in full.

#include "core/collazione.h"
#include "core/squadra.h"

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

// Orders a run of texts whose short keys tie: each text is built once, then
// the collation compares them in full (it skips a shared beginning
// quickly), the bytes and the indices decide what is left.
template <class Fornitore>
void OrdinaPareggio(Chiave* inizio, Chiave* fine, bool tutteComplete, Fornitore& testo,
                    const Collazione& collazione) {
    struct Intera {
        std::string testo;
        std::uint32_t indice;
    };
    std::vector<Intera> intere;
    intere.reserve(static_cast<std::size_t>(fine - inizio));
    std::string buffer;
    for (Chiave* k = inizio; k != fine; ++k) {
        intere.push_back({std::string(testo(k->indice, buffer)), k->indice});
    }
    std::sort(intere.begin(), intere.end(), [&](const Intera& a, const Intera& b) {
        // Complete keys that are equal: the texts are equal apart from
        // letter case, and only their bytes are left to decide.
        int c = tutteComplete ? 0 : collazione.Confronta(a.testo, b.testo);
        if (c == 0) c = a.testo.compare(b.testo);
        if (c != 0) return c < 0;
        return a.indice < b.indice;
    });
    for (std::size_t i = 0; i < intere.size(); ++i) inizio[i].indice = intere[i].indice;
}

}  // namespace dettaglio

namespace dettaglio {

inline constexpr std::size_t kChiaviPerPezzo = 4096;

// Up to this many texts (a folder's files, say) comparing them pair by pair
// costs less than making their keys.
inline constexpr std::size_t kPochi = 64;

// The indices 0..n-1 ordered by `testo(i)` (a stable view) with the
// collation, then the bytes, then the index: each one is put in its place
// among those before it by halving, which asks the collation the fewest
// questions a short list allows.
template <class Testo>
std::vector<std::uint32_t> OrdinaConfrontando(std::size_t n, const Testo& testo, const Collazione& collazione) {
    const auto minore = [&](std::uint32_t a, std::uint32_t b) {
        const std::string_view ta = testo(a);
        const std::string_view tb = testo(b);
        int c = collazione.Confronta(ta, tb);
        if (c == 0) c = ta.compare(tb);
        if (c != 0) return c < 0;
        return a < b;
    };
    std::vector<std::uint32_t> ordine;
    ordine.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto nuovo = static_cast<std::uint32_t>(i);
        const auto posto = std::upper_bound(ordine.begin(), ordine.end(), nuovo,
                                            [&](std::uint32_t a, std::uint32_t b) { return minore(a, b); });
        ordine.insert(posto, nuovo);
    }
    return ordine;
}

// The same order as the keys give, reached by comparisons alone.
template <class Fornitore>
std::vector<std::uint32_t> OrdinePochi(std::size_t n, Fornitore& testo, const Collazione& collazione) {
    std::vector<std::string> testi;
    testi.reserve(n);
    std::string buffer;
    for (std::size_t i = 0; i < n; ++i) testi.emplace_back(testo(i, buffer));
    return OrdinaConfrontando(
        n, [&testi](std::uint32_t i) { return std::string_view(testi[i]); }, collazione);
}

// The short keys of texts 0..n-1. With a squadra, pieces of the list are
// keyed on several threads at once; `testo` must then allow calls from any
// thread.
template <class Fornitore>
std::vector<Chiave> CalcolaChiavi(std::size_t n, Fornitore& testo, const Collazione& collazione,
                                  Squadra* squadra) {
    std::vector<Chiave> chiavi;
    if (squadra == nullptr || n < 2 * kChiaviPerPezzo) {
        chiavi.reserve(n);
        std::string buffer;
        std::string appoggio;
        for (std::size_t i = 0; i < n; ++i) {
            CalcolaChiave(testo(i, buffer), static_cast<std::uint32_t>(i), collazione, appoggio,
                          chiavi.emplace_back());
        }
        return chiavi;
    }
    chiavi.resize(n);
    squadra->Esegui(
        (n + kChiaviPerPezzo - 1) / kChiaviPerPezzo,
        [&](std::size_t pezzo, const Collazione& propria) {
            std::string buffer;
            std::string appoggio;
            const std::size_t fine = std::min(n, (pezzo + 1) * kChiaviPerPezzo);
            for (std::size_t i = pezzo * kChiaviPerPezzo; i < fine; ++i)
                CalcolaChiave(testo(i, buffer), static_cast<std::uint32_t>(i), propria, appoggio, chiavi[i]);
        });
    return chiavi;
}

}  // namespace dettaglio

// The indices 0..n-1 in ascending order of their texts (ties: lower index
// first). `testo(i, buffer)` gives text i, and may build it in `buffer`.
// `squadra`, when given, makes the keys on several threads (the order is
// the same).
template <class Fornitore>
std::vector<std::uint32_t> OrdineCollazione(std::size_t n, Fornitore&& testo, const Collazione& collazione,
                                            Squadra* squadra = nullptr) {
    using dettaglio::Chiave;
    if (n <= dettaglio::kPochi) return dettaglio::OrdinePochi(n, testo, collazione);

    std::vector<Chiave> chiavi = dettaglio::CalcolaChiavi(n, testo, collazione, squadra);

    // First by the short keys alone; runs that tie are then ordered by
    // their whole keys, each computed once.
    const auto chiaveMinore = [](const Chiave& a, const Chiave& b) {
        const std::size_t l = std::min(a.lunghezza, b.lunghezza);
        if (const int c = std::memcmp(a.byte, b.byte, l); c != 0) return c < 0;
        return a.lunghezza < b.lunghezza;
    };
    std::sort(chiavi.begin(), chiavi.end(), chiaveMinore);
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        bool tutteComplete = chiavi[i].completa;
        while (j < n && !chiaveMinore(chiavi[i], chiavi[j])) {
            tutteComplete = tutteComplete && chiavi[j].completa;
            ++j;
        }
        if (j - i > 1) dettaglio::OrdinaPareggio(&chiavi[i], &chiavi[j], tutteComplete, testo, collazione);
        i = j;
    }

    std::vector<std::uint32_t> ordine(n);
    for (std::size_t i = 0; i < n; ++i) ordine[i] = chiavi[i].indice;
    return ordine;
}

inline std::vector<std::uint32_t> OrdineCollazione(const std::vector<std::string_view>& testi,
                                                   const Collazione& collazione) {
    // The texts are there to be looked at: a few are compared as they stand.
    if (testi.size() <= dettaglio::kPochi)
        return dettaglio::OrdinaConfrontando(
            testi.size(), [&testi](std::uint32_t i) { return testi[i]; }, collazione);
    return OrdineCollazione(
        testi.size(), [&testi](std::size_t i, std::string&) { return testi[i]; }, collazione);
}

}  // namespace rubricanto
