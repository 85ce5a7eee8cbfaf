#include "core/ordinamento.h"

namespace rubricanto {

int ConfrontaTesti(std::string_view a, std::string_view b, const Collazione& collazione) {
    const int c = collazione.Confronta(a, b);
    if (c != 0) return c;
    return a.compare(b);
}

void dettaglio::CalcolaChiave(std::string_view testo, std::uint32_t indice, const Collazione& collazione,
                              std::string& appoggio, Chiave& k) {
    k.completa = collazione.Chiave(testo, kPrefisso, appoggio);
    const std::size_t l = std::min(appoggio.size(), kPrefisso);
    std::memcpy(k.byte, appoggio.data(), l);
    k.lunghezza = static_cast<std::uint8_t>(l);
    if (l < kPrefisso) k.completa = true;
    k.indice = indice;
}

}  // namespace rubricanto
