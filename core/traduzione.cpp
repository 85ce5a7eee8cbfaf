/*
 * Looks texts up through one process-wide function pointer and fills numbered places in the
 * result. Traduci runs first, on the model with its "%1" still in place, then Componi.
 */
#include "core/traduzione.h"

#include <atomic>
#include <vector>

namespace rubricanto {

namespace {

std::atomic<FunzioneTraduzione> g_traduzione{nullptr};

}  // namespace

void ImpostaTraduzione(FunzioneTraduzione funzione) { g_traduzione.store(funzione, std::memory_order_release); }

std::string Traduci(const char* contesto, std::string_view testo) {
    const FunzioneTraduzione funzione = g_traduzione.load(std::memory_order_acquire);
    // An empty text comes back empty without a lookup.
    if (funzione == nullptr || testo.empty()) return std::string(testo);
    return funzione(contesto, std::string(testo).c_str());
}

std::string Componi(std::string_view modello, std::initializer_list<std::string_view> valori) {
    const std::vector<std::string_view> v(valori);
    std::string r;
    r.reserve(modello.size());
    for (std::size_t i = 0; i < modello.size(); ++i) {
        const char c = modello[i];
        // Only one digit is read, so "%12" is the first value followed by "2". With two values
        // "%3" is copied unchanged, as is a final "%".
        if (c == '%' && i + 1 < modello.size() && modello[i + 1] >= '1' && modello[i + 1] <= '9') {
            const auto posto = static_cast<std::size_t>(modello[i + 1] - '1');
            if (posto < v.size()) {
                r += v[posto];
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

}  // namespace rubricanto
