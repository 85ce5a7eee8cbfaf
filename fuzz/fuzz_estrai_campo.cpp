// EstraiCampo against the algorithm written out step by step: drop n-1
// fields, then take the text before the next separator.

#include "comune.h"

#include "core/testo.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

using namespace rubricanto;

namespace {

std::string Riferimento(std::string copia, int n, const std::string& separatore) {
    if (separatore.empty()) return {};
    for (int i = 1; i < n; ++i) {
        const auto pos = copia.find(separatore);
        if (pos == std::string::npos) {
            copia.clear();
        } else {
            copia.erase(0, pos + separatore.size());
        }
    }
    const auto pos = copia.find(separatore);
    return pos == std::string::npos ? std::string() : copia.substr(0, pos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    FuzzedDataProvider fdp(dati, dimensione);
    const int n = fdp.ConsumeIntegralInRange<int>(-3, 40);
    const std::string separatore = fdp.ConsumeRandomLengthString(4);
    const std::string testo = fdp.ConsumeRemainingBytesAsString();
    const std::string campo = EstraiCampo(testo, n, separatore);
    fuzz::Controlla(campo == Riferimento(testo, n, separatore), "EstraiCampo follows its algorithm", campo);
    if (!separatore.empty()) fuzz::Controlla(campo.find(separatore) == std::string::npos, "a field holds no separator");
    return 0;
}
