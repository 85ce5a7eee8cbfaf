#include "platform/collazione_icu.h"

#include "core/traduzione.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/uvernum.h>

namespace rubricanto {

std::string CollazioneIcu::NomeIcu(const std::string& posix) {
    std::string nome = posix;
    if (const auto p = nome.find_first_of(".@"); p != std::string::npos) nome.resize(p);
    if (nome == "C" || nome == "POSIX") nome.clear();
    return nome;
}

std::string CollazioneIcu::LocaleAmbiente() {
    for (const char* variabile : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* v = std::getenv(variabile);
        if (v != nullptr && *v != '\0') return v;
    }
    return {};
}

CollazioneIcu::CollazioneIcu(const std::string& locale) {
    const std::string nome = NomeIcu(locale.empty() ? LocaleAmbiente() : locale);
    UErrorCode stato = U_ZERO_ERROR;
    m_collatore = ucol_open(nome.c_str(), &stato);
    if (U_FAILURE(stato) || m_collatore == nullptr) {
        stato = U_ZERO_ERROR;
        m_collatore = ucol_open("", &stato);
    }
    if (U_FAILURE(stato) || m_collatore == nullptr)
        throw std::runtime_error(Traduci("Motore", "ICU: impossibile aprire la collazione"));
    ucol_setStrength(m_collatore, UCOL_SECONDARY);
}

CollazioneIcu::~CollazioneIcu() { ucol_close(m_collatore); }

std::unique_ptr<Collazione> CollazioneIcu::PerAltroThread() const {
    UErrorCode stato = U_ZERO_ERROR;
#if U_ICU_VERSION_MAJOR_NUM >= 71
    UCollator* copia = ucol_clone(m_collatore, &stato);
#else
    UCollator* copia = ucol_safeClone(m_collatore, nullptr, nullptr, &stato);
#endif
    if (U_FAILURE(stato) || copia == nullptr)
        throw std::runtime_error(Traduci("Motore", "ICU: impossibile copiare la collazione"));
    return std::unique_ptr<Collazione>(new CollazioneIcu(copia));
}

bool CollazioneIcu::Chiave(std::string_view testo, std::size_t massimo, std::string& chiave) const {
    UCharIterator it;
    uiter_setUTF8(&it, testo.data(), static_cast<int32_t>(testo.size()));
    uint32_t stato[2] = {0, 0};
    chiave.clear();
    // The key is asked for piece by piece, so a short prefix costs only
    // what it needs and a whole key grows as far as it goes.
    for (;;) {
        const std::size_t gia = chiave.size();
        const std::size_t pezzo = std::min<std::size_t>(massimo - gia, 512);
        if (pezzo == 0) return false;
        chiave.resize(gia + pezzo);
        UErrorCode errore = U_ZERO_ERROR;
        const int32_t n = ucol_nextSortKeyPart(m_collatore, &it, stato,
                                               reinterpret_cast<uint8_t*>(chiave.data() + gia),
                                               static_cast<int32_t>(pezzo), &errore);
        if (U_FAILURE(errore)) {
            chiave.assign(testo.substr(0, std::min(testo.size(), massimo)));
            return false;
        }
        chiave.resize(gia + static_cast<std::size_t>(n));
        if (static_cast<std::size_t>(n) < pezzo) return true;
    }
}

int CollazioneIcu::Confronta(std::string_view a, std::string_view b) const {
    UErrorCode errore = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(m_collatore, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                static_cast<int32_t>(b.size()), &errore);
    if (U_FAILURE(errore)) return a.compare(b);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

char32_t CollazioneIcu::Ripiega(char32_t c) const {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

}  // namespace rubricanto
