#include "core/ordinamento.h"

#include <algorithm>
#include <cstring>

namespace rubricanto {

namespace {

constexpr std::size_t kPrefisso = 30;

struct Chiave {
    char byte[kPrefisso];
    std::uint8_t lunghezza;
    bool completa;
    std::uint32_t indice;
};

}  // namespace

int ConfrontaTesti(std::string_view a, std::string_view b, const Collazione& collazione) {
    const int c = collazione.Confronta(a, b);
    if (c != 0) return c;
    return a.compare(b);
}

std::vector<std::uint32_t> OrdineCollazione(const std::vector<std::string_view>& testi, const Collazione& collazione) {
    const std::size_t n = testi.size();
    std::vector<Chiave> chiavi(n);
    std::string chiave;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view t = testi[i];
        Chiave& k = chiavi[i];
        k.completa = collazione.Chiave(t, kPrefisso, chiave);
        const std::size_t l = std::min(chiave.size(), kPrefisso);
        std::memcpy(k.byte, chiave.data(), l);
        k.lunghezza = static_cast<std::uint8_t>(l);
        if (l < kPrefisso) k.completa = true;
        k.indice = static_cast<std::uint32_t>(i);
    }

    const auto minore = [&](const Chiave& a, const Chiave& b) {
        const std::size_t l = std::min(a.lunghezza, b.lunghezza);
        if (const int c = std::memcmp(a.byte, b.byte, l); c != 0) return c < 0;
        int c = 0;
        if (a.lunghezza != b.lunghezza) {
            // The shorter key is complete and a prefix of the longer one.
            c = a.lunghezza < b.lunghezza ? -1 : 1;
        } else if (!(a.completa && b.completa)) {
            c = collazione.Confronta(testi[a.indice], testi[b.indice]);
        }
        if (c == 0) c = testi[a.indice].compare(testi[b.indice]);
        if (c == 0) return a.indice < b.indice;
        return c < 0;
    };
    std::sort(chiavi.begin(), chiavi.end(), minore);

    std::vector<std::uint32_t> ordine(n);
    for (std::size_t i = 0; i < n; ++i) ordine[i] = chiavi[i].indice;
    return ordine;
}

}  // namespace rubricanto
