#include "platform/ambiente_utente.h"

#include "core/data_ora.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/uvernum.h>

namespace rubricanto {

// ---- Locale ------------------------------------------------------------------

std::string LocaleUtente::SeparatoreDaFormato(const std::string& formato, const std::string& riserva) {
    const auto primo = formato.find('%');
    if (primo == std::string::npos) return riserva;
    std::size_t i = primo + 1;
    // Skip flags and the conversion letter ("%d", "%-d", "%Ey").
    while (i < formato.size() && (formato[i] == '-' || formato[i] == '_' || formato[i] == '0' ||
                                  formato[i] == '^' || formato[i] == '#' || formato[i] == 'E' || formato[i] == 'O'))
        ++i;
    ++i;
    const auto secondo = formato.find('%', i);
    if (i >= formato.size() || secondo == std::string::npos || secondo == i) return riserva;
    return formato.substr(i, secondo - i);
}

LocaleUtente::LocaleUtente() {
    locale_t loc = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        loc = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    // Without even the C locale the separators keep their defaults.
    if (loc == static_cast<locale_t>(nullptr)) return;
    m_migliaia = nl_langinfo_l(THOUSEP, loc);
    m_data = SeparatoreDaFormato(nl_langinfo_l(D_FMT, loc), "/");
    m_ora = SeparatoreDaFormato(nl_langinfo_l(T_FMT, loc), ":");
    freelocale(loc);
}

// ---- Clock -------------------------------------------------------------------

OrologioSistema::OrologioSistema() { tzset(); }

std::int64_t OrologioSistema::Adesso() const { return static_cast<std::int64_t>(std::time(nullptr)); }

std::int64_t OrologioSistema::Scostamento(std::int64_t istante) const {
    const auto conv = [](std::int64_t t) {
        const auto tt = static_cast<std::time_t>(t);
        std::tm tm {};
        if (localtime_r(&tt, &tm) == nullptr) return std::int64_t{0};
        return static_cast<std::int64_t>(tm.tm_gmtoff);
    };
    constexpr std::int64_t kQuarto = 900;
    // A stamp this close to the ends of the range has no whole quarter of
    // an hour around it that can be computed: it is converted by itself.
    if (istante > INT64_MAX - kQuarto || istante < INT64_MIN + kQuarto) return conv(istante);
    std::int64_t quarto = istante / kQuarto;
    if (istante % kQuarto < 0) --quarto;
    Voce& v = m_cache[static_cast<std::size_t>(static_cast<std::uint64_t>(quarto) % m_cache.size())];
    if (v.quarto != quarto) {
        v.quarto = quarto;
        v.scostamento = conv(quarto * kQuarto);
        v.uniforme = conv(quarto * kQuarto + kQuarto - 1) == v.scostamento;
    }
    // A quarter of an hour in which the offset changes is converted exactly.
    return v.uniforme ? v.scostamento : conv(istante);
}

DataOra OrologioSistema::OraLocale(std::int64_t istante) const {
    return ScomponiIstante(istante, Scostamento(istante));
}

// ---- Collation ---------------------------------------------------------------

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
    if (U_FAILURE(stato) || m_collatore == nullptr) throw std::runtime_error("ICU: impossibile aprire la collazione");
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
    if (U_FAILURE(stato) || copia == nullptr) throw std::runtime_error("ICU: impossibile copiare la collazione");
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

// ---- Folders ---------------------------------------------------------------------

std::string CartellaHome() {
    if (const char* h = std::getenv("HOME"); h != nullptr && *h == '/') return h;
    std::vector<char> buffer(16384);
    passwd pw {};
    passwd* risultato = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &risultato) == 0 && risultato != nullptr &&
        risultato->pw_dir != nullptr)
        return risultato->pw_dir;
    return "/";
}

std::string DirectoryCorrente() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace rubricanto
