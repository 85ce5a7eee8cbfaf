// NormalizzaEstensioni over any text: what it accepts is a list of masks
// "*.x;" in lower case, with no blanks around a mask, and normalising it
// again changes nothing. The step 2 check built on it agrees.

#include "comune.h"

#include "core/passi.h"
#include "core/testo.h"

#include <cstdint>

using namespace rubricanto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), dimensione);
    const auto maschere = NormalizzaEstensioni(testo);
    if (maschere) {
        const std::string& m = *maschere;
        fuzz::Controlla(!m.empty() && m.back() == ';', "the list ends with ';'", m);
        std::string_view resto = m;
        while (!resto.empty()) {
            const auto pos = resto.find(';');
            const std::string_view pezzo = resto.substr(0, pos);
            fuzz::Controlla(pezzo.size() >= 3 && pezzo.substr(0, 2) == "*.", "each mask is *. and an extension", m);
            fuzz::Controlla(static_cast<unsigned char>(pezzo.back()) > 32, "no blanks after a mask", m);
            for (char c : pezzo) fuzz::Controlla(c < 'A' || c > 'Z', "masks are lower case", m);
            resto.remove_prefix(pos + 1);
        }
        const auto ancora = NormalizzaEstensioni(m);
        fuzz::Controlla(ancora && *ancora == m, "normalising twice changes nothing", m);
    }
    const passi::ControlloEstensioni c = passi::ControllaEstensioni(testo);
    if (c.esito == passi::ControlloEstensioni::Esito::Valida)
        fuzz::Controlla(NormalizzaEstensioni(c.testo) == c.testo, "an accepted text is a normalised list", c.testo);
    if (maschere && Trim(testo) != "*")
        fuzz::Controlla(c.esito == passi::ControlloEstensioni::Esito::Valida && c.testo == *maschere,
                        "step 2 accepts what normalises");
    return 0;
}
