#include "core/testo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace rubricanto {

namespace {

bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }

char Minuscola(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Maiuscola(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows-1252 0x80-0x9F; the five undefined slots keep their C1 value.
constexpr std::array<char32_t, 32> kCp1252Alto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string_view Trim(std::string_view testo) {
    std::size_t inizio = 0;
    std::size_t fine = testo.size();
    while (inizio < fine && Blank(testo[inizio])) ++inizio;
    while (fine > inizio && Blank(testo[fine - 1])) --fine;
    return testo.substr(inizio, fine - inizio);
}

std::string MaiuscoloAscii(std::string_view testo) {
    std::string r(testo);
    for (char& c : r) c = Maiuscola(c);
    return r;
}

std::string MinuscoloAscii(std::string_view testo) {
    std::string r(testo);
    for (char& c : r) c = Minuscola(c);
    return r;
}

bool UgualeSenzaMaiuscole(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Minuscola(a[i]) != Minuscola(b[i])) return false;
    return true;
}

std::string EstraiCampo(std::string_view testo, int n, std::string_view separatore) {
    if (separatore.empty()) return {};
    std::string_view resto = testo;
    for (int i = 1; i < n; ++i) {
        const auto pos = resto.find(separatore);
        if (pos == std::string_view::npos) return {};
        resto.remove_prefix(pos + separatore.size());
    }
    const auto pos = resto.find(separatore);
    if (pos == std::string_view::npos) return {};
    return std::string(resto.substr(0, pos));
}

std::string Capitalizza(std::string_view parola) {
    std::string r = MinuscoloAscii(parola);
    if (!r.empty()) r[0] = Maiuscola(r[0]);
    return r;
}

std::string NormalizzaPercorso(std::string_view percorso) {
    if (Trim(percorso).empty()) return {};
    std::string risultato;
    std::string_view resto = percorso;
    for (auto pos = resto.find('/'); pos != std::string_view::npos; pos = resto.find('/')) {
        risultato += Capitalizza(Trim(resto.substr(0, pos)));
        risultato += '/';
        resto.remove_prefix(pos + 1);
    }
    return risultato;
}

std::string EstraiVolume(std::string_view voce) {
    const auto aperta = voce.find('[');
    const auto chiusa = voce.find(']');
    if (aperta == std::string_view::npos || chiusa == std::string_view::npos) return std::string(voce);
    if (chiusa < aperta) return {};
    return std::string(voce.substr(aperta + 1, chiusa - aperta - 1));
}

std::optional<std::string> NormalizzaEstensioni(std::string_view testo) {
    std::string s(Trim(MinuscoloAscii(testo)));
    if (s.empty() || s.back() != ';') s += ';';
    std::string risultato;
    std::string_view resto = s;
    for (auto pos = resto.find(';'); pos != std::string_view::npos; pos = resto.find(';')) {
        std::string pezzo(Trim(resto.substr(0, pos)));
        if (pezzo.compare(0, 2, "*.") != 0) pezzo.insert(0, "*.");
        if (pezzo.size() < 3) return std::nullopt;
        risultato += pezzo;
        risultato += ';';
        resto.remove_prefix(pos + 1);
    }
    return risultato;
}

// ---- UTF-8 -----------------------------------------------------------------

char32_t DaWindows1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kCp1252Alto[byte - 0x80];
    return byte;
}

Carattere LeggiCarattere(std::string_view testo, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(testo[pos]);
    if (b0 < 0x80) {
        ++pos;
        return {b0, true};
    }
    int seguenti = 0;
    char32_t codice = 0;
    char32_t minimo = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        seguenti = 1;
        codice = b0 & 0x1F;
        minimo = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        seguenti = 2;
        codice = b0 & 0x0F;
        minimo = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        seguenti = 3;
        codice = b0 & 0x07;
        minimo = 0x10000;
    } else {
        ++pos;
        return {DaWindows1252(b0), false};
    }
    if (pos + static_cast<std::size_t>(seguenti) >= testo.size()) {
        ++pos;
        return {DaWindows1252(b0), false};
    }
    for (int i = 1; i <= seguenti; ++i) {
        const auto b = static_cast<unsigned char>(testo[pos + static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return {DaWindows1252(b0), false};
        }
        codice = (codice << 6) | (b & 0x3F);
    }
    if (codice < minimo || codice > 0x10FFFF || (codice >= 0xD800 && codice <= 0xDFFF)) {
        ++pos;
        return {DaWindows1252(b0), false};
    }
    pos += static_cast<std::size_t>(seguenti) + 1;
    return {codice, true};
}

char* ScriviUtf8(char32_t c, char* dove) {
    const auto byte = [](char32_t b) { return static_cast<char>(b); };
    if (c < 0x80) {
        *dove++ = byte(c);
        return dove;
    }
    if (c < 0x800) {
        *dove++ = byte(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        *dove++ = byte(0xE0 | (c >> 12));
        *dove++ = byte(0x80 | ((c >> 6) & 0x3F));
    } else {
        *dove++ = byte(0xF0 | (c >> 18));
        *dove++ = byte(0x80 | ((c >> 12) & 0x3F));
        *dove++ = byte(0x80 | ((c >> 6) & 0x3F));
    }
    *dove++ = byte(0x80 | (c & 0x3F));
    return dove;
}

void AccodaUtf8(std::string& out, char32_t c) {
    char byte[4];
    out.append(byte, static_cast<std::size_t>(ScriviUtf8(c, byte) - byte));
}

std::size_t LunghezzaCaratteri(std::string_view testo) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < testo.size(); ++n) {
        if (static_cast<unsigned char>(testo[pos]) < 0x80)
            ++pos;
        else
            LeggiCarattere(testo, pos);
    }
    return n;
}

std::string_view PrimiCaratteri(std::string_view testo, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < testo.size(); ++i) {
        if (static_cast<unsigned char>(testo[pos]) < 0x80)
            ++pos;
        else
            LeggiCarattere(testo, pos);
    }
    return testo.substr(0, pos);
}

bool Utf8Valido(std::string_view testo) {
    for (std::size_t pos = 0; pos < testo.size();) {
        if (static_cast<unsigned char>(testo[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (!LeggiCarattere(testo, pos).valido) return false;
    }
    return true;
}

std::string Utf8Sicuro(std::string_view testo) {
    if (Utf8Valido(testo)) return std::string(testo);
    std::string r;
    r.reserve(testo.size() + 8);
    for (std::size_t pos = 0; pos < testo.size();) {
        const std::size_t inizio = pos;
        const Carattere c = LeggiCarattere(testo, pos);
        if (c.valido)
            r.append(testo.substr(inizio, pos - inizio));
        else
            AccodaUtf8(r, c.codice);
    }
    return r;
}

std::string Windows1252InUtf8(std::string_view byte) {
    std::string r;
    r.reserve(byte.size());
    for (char c : byte) AccodaUtf8(r, DaWindows1252(static_cast<unsigned char>(c)));
    return r;
}

bool CarattereDiControllo(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

namespace {

// True when the eight bytes of `w` are all printable ASCII (0x20 to 0x7E):
// no high bit, no byte below 0x20, no 0x7F. A byte below n shows as a
// borrow into its high bit in w - n * 0x01..01 (only where w's own high bit
// is clear, and w has none here).
bool OttoStampabili(std::uint64_t w) {
    constexpr std::uint64_t kUno = 0x0101010101010101ull;
    constexpr std::uint64_t kAlto = 0x8080808080808080ull;
    const std::uint64_t canc = w ^ (0x7F * kUno);
    return ((w | ((w - 0x20 * kUno) & ~w) | ((canc - kUno) & ~canc)) & kAlto) == 0;
}

}  // namespace

bool HaControlli(std::string_view testo) {
    for (std::size_t pos = 0; pos < testo.size();) {
        // Most texts are plain ASCII: eight bytes looked at in one go, and
        // the last few as the last eight of the text.
        if (testo.size() >= 8) {
            const std::size_t da = std::min(pos, testo.size() - 8);
            std::uint64_t w;
            std::memcpy(&w, testo.data() + da, sizeof w);
            if (OttoStampabili(w)) {
                pos = da + 8;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(testo[pos]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F) return true;
            ++pos;
            continue;
        }
        const Carattere c = LeggiCarattere(testo, pos);
        if (c.valido && CarattereDiControllo(c.codice)) return true;
    }
    return false;
}

std::string SenzaControlli(std::string_view testo) {
    if (!HaControlli(testo)) return std::string(testo);
    std::string r;
    r.reserve(testo.size());
    for (std::size_t pos = 0; pos < testo.size();) {
        const std::size_t inizio = pos;
        const Carattere c = LeggiCarattere(testo, pos);
        if (c.valido && CarattereDiControllo(c.codice))
            r += ' ';
        else
            r.append(testo.substr(inizio, pos - inizio));
    }
    return r;
}

}  // namespace rubricanto
