#include "core/maschere.h"

#include "core/testo.h"

namespace rubricanto {

namespace {

struct Passo {
    char32_t codice;
    std::size_t dopo;
};

// The character that starts at byte `pos` of `testo`, and where the next one starts.
Passo CarattereA(std::string_view testo, std::size_t pos) {
    const auto b = static_cast<unsigned char>(testo[pos]);
    if (b < 0x80) return {b, pos + 1};
    const Carattere c = LeggiCarattere(testo, pos);
    return {c.codice, pos};
}

bool Uguali(char32_t a, char32_t b, const Collazione& collazione) {
    return a == b || collazione.Ripiega(a) == collazione.Ripiega(b);
}

bool Ascii(std::string_view testo) {
    for (const char c : testo)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Names are at most a few hundred bytes; a longer text takes the full road.
constexpr std::size_t kNomeBreve = 512;

// The full matcher: '*' any run of characters, '?' any one, the rest one
// for one, letter case folded.
bool Corrisponde(std::string_view nome, std::string_view maschera, const Collazione& collazione) {
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t stellaM = std::string_view::npos;
    std::size_t stellaN = 0;
    while (n < nome.size()) {
        if (m < maschera.size()) {
            const Passo pm = CarattereA(maschera, m);
            if (pm.codice == '*') {
                stellaM = m = pm.dopo;
                stellaN = n;
                continue;
            }
            const Passo pn = CarattereA(nome, n);
            if (pm.codice == '?' || Uguali(pm.codice, pn.codice, collazione)) {
                m = pm.dopo;
                n = pn.dopo;
                continue;
            }
        }
        if (stellaM == std::string_view::npos) return false;
        stellaN = CarattereA(nome, stellaN).dopo;
        n = stellaN;
        m = stellaM;
    }
    while (m < maschera.size() && maschera[m] == '*') ++m;
    return m == maschera.size();
}

// A mask "*" + an ending without wildcards ("*.mp3"): the name's last
// characters are compared with the ending, one for one, as the full matcher
// would compare them, without its trials.
bool FinisceCon(std::string_view nome, std::string_view fine, bool fineAscii, const Collazione& collazione) {
    // An ASCII byte is always a character of its own, so when the ending
    // and the name's last bytes are ASCII the bytes can be compared as they
    // stand.
    if (fineAscii && fine.size() <= nome.size() && Ascii(nome.substr(nome.size() - fine.size()))) {
        const std::string_view coda = nome.substr(nome.size() - fine.size());
        for (std::size_t i = fine.size(); i-- > 0;)
            if (!Uguali(static_cast<unsigned char>(fine[i]), static_cast<unsigned char>(coda[i]), collazione))
                return false;
        return true;
    }
    char32_t caratteri[kNomeBreve];  // a character takes at least one byte
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < nome.size(); ++n) {
        const Passo p = CarattereA(nome, pos);
        caratteri[n] = p.codice;
        pos = p.dopo;
    }
    std::size_t k = 0;
    for (std::size_t pos = 0; pos < fine.size(); ++k) pos = CarattereA(fine, pos).dopo;
    if (k > n) return false;
    std::size_t i = n - k;
    for (std::size_t pos = 0; pos < fine.size(); ++i) {
        const Passo p = CarattereA(fine, pos);
        if (!Uguali(p.codice, caratteri[i], collazione)) return false;
        pos = p.dopo;
    }
    return true;
}

}  // namespace

ModelloMaschera::ModelloMaschera(std::string_view maschera)
    : m_maschera(maschera),
      m_soloFinale(!maschera.empty() && maschera[0] == '*' &&
                   maschera.find_first_of("*?", 1) == std::string_view::npos),
      m_fineAscii(Ascii(maschera)),
      // As on the system this program was born on, a pattern that ends
      // with ".*" also takes names without an extension ("*.*" takes
      // every file).
      m_puntoStella(maschera.size() >= 2 && maschera.substr(maschera.size() - 2) == ".*") {}

bool ModelloMaschera::Corrisponde(std::string_view nome, const Collazione& collazione) const {
    if (Semplice(nome, m_maschera, collazione)) return true;
    return m_puntoStella && Semplice(nome, m_maschera.substr(0, m_maschera.size() - 2), collazione);
}

bool ModelloMaschera::Semplice(std::string_view nome, std::string_view maschera, const Collazione& collazione) const {
    if (maschera.size() == m_maschera.size() && m_soloFinale && nome.size() <= kNomeBreve)
        return FinisceCon(nome, maschera.substr(1), m_fineAscii, collazione);
    return rubricanto::Corrisponde(nome, maschera, collazione);
}

bool CorrispondeMaschera(std::string_view nome, std::string_view maschera, const Collazione& collazione) {
    return ModelloMaschera(maschera).Corrisponde(nome, collazione);
}

}  // namespace rubricanto
