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
