#include "platform/lingua.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace rubricanto {

namespace {

enum class Voce { Nessuna, C, Italiano, Inglese, Altra };

// What a locale name or an entry of LANGUAGE names: its language is what
// comes before the territory, the encoding and the modifier ("it" in
// "it_CH.UTF-8@euro").
Voce Classifica(std::string_view nome) {
    if (nome.empty()) return Voce::Nessuna;
    const std::string_view lingua = nome.substr(0, nome.find_first_of("_.@"));
    if (lingua == "C" || lingua == "POSIX") return Voce::C;
    if (lingua == "it") return Voce::Italiano;
    if (lingua == "en") return Voce::Inglese;
    return Voce::Altra;
}

std::string Variabile(const char* nome) {
    const char* valore = std::getenv(nome);
    return valore != nullptr ? std::string(valore) : std::string();
}

std::atomic<Lingua> g_linguaSistema{Lingua::Italiano};

}  // namespace

Lingua ScegliLingua(const AmbienteLingua& a) {
    const std::string& locale = !a.lcAll.empty() ? a.lcAll : !a.lcMessages.empty() ? a.lcMessages : a.lang;
    const Voce delLocale = Classifica(locale);
    if (delLocale == Voce::Nessuna || delLocale == Voce::C) return Lingua::Italiano;
    // Past the locale of the messages a C names no language: LANG=C.UTF-8
    // under LC_MESSAGES=de_DE asks for German.
    const auto scelta = [](Voce v) -> std::optional<Lingua> {
        if (v == Voce::Italiano) return Lingua::Italiano;
        if (v == Voce::Inglese) return Lingua::Inglese;
        return std::nullopt;
    };
    std::string_view voci = a.language;
    while (!voci.empty()) {
        const auto due = voci.find(':');
        if (const auto l = scelta(Classifica(voci.substr(0, due)))) return *l;
        voci.remove_prefix(due == std::string_view::npos ? voci.size() : due + 1);
    }
    for (const std::string* v : {&a.lcAll, &a.lcMessages, &a.lang})
        if (const auto l = scelta(Classifica(*v))) return *l;
    return Lingua::Inglese;
}

AmbienteLingua LeggiAmbienteLingua() {
    return {Variabile("LANGUAGE"), Variabile("LC_ALL"), Variabile("LC_MESSAGES"), Variabile("LANG")};
}

std::string_view CodiceLingua(Lingua lingua) { return lingua == Lingua::Inglese ? "en" : "it"; }

void ImpostaLinguaSistema(Lingua lingua) { g_linguaSistema.store(lingua, std::memory_order_relaxed); }

Lingua LinguaSistema() { return g_linguaSistema.load(std::memory_order_relaxed); }

std::string CartellaTraduzioni() {
    char percorso[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", percorso, sizeof percorso - 1);
    if (n <= 0) return RUBRICANTO_TRADUZIONI_INSTALLATE;
    std::string programma(percorso, static_cast<std::size_t>(n));
    return programma.substr(0, programma.rfind('/') + 1) + RUBRICANTO_TRADUZIONI_RELATIVE;
}

}  // namespace rubricanto
