#include "platform/piegatura.h"

#include "core/traduzione.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace rubricanto {

namespace {

constexpr char32_t kFineTabella = 0x10000;

// Hangul syllables stay whole: decomposed into their letters, a syllable
// would be found inside every longer syllable that starts with them.
bool Sillaba(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

const icu::Normalizer2& Nfd() {
    UErrorCode stato = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(stato);
    if (U_FAILURE(stato) || nfd == nullptr)
        throw std::runtime_error(Traduci("Motore", "ICU: impossibile aprire la normalizzazione NFD"));
    return *nfd;
}

// Decomposed, without its marks.
icu::UnicodeString SenzaSegni(const icu::UnicodeString& testo) {
    UErrorCode stato = U_ZERO_ERROR;
    const icu::UnicodeString scomposto = Nfd().normalize(testo, stato);
    icu::UnicodeString r;
    for (int32_t i = 0; i < scomposto.length();) {
        const UChar32 c = scomposto.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) r.append(c);
        i += U16_LENGTH(c);
    }
    return r;
}

void AppendiUtf8(char32_t c, std::string& s) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character that starts at `p` (at most `resto` bytes there) and its
// length in bytes; length 0 for bytes that are not UTF-8.
int Decodifica(const unsigned char* p, std::size_t resto, char32_t& c) {
    const unsigned char b = p[0];
    int n = 0;
    char32_t minimo = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2, c = b & 0x1F, minimo = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, c = b & 0x0F, minimo = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, c = b & 0x07, minimo = 0x10000;
    } else {
        return 0;
    }
    if (resto < static_cast<std::size_t>(n)) return 0;
    for (int k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (p[k] & 0x3F);
    }
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

constexpr std::array<char, 128> kMinuscoleAscii = [] {
    std::array<char, 128> t{};
    for (int i = 0; i < 128; ++i) t[static_cast<std::size_t>(i)] = static_cast<char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
    return t;
}();

}  // namespace

const Piegatura& Piegatura::Comune() {
    static const Piegatura tabella;
    return tabella;
}

void Piegatura::PiegaConIcu(char32_t carattere, std::string& piegato) {
    icu::UnicodeString t = SenzaSegni(icu::UnicodeString(static_cast<UChar32>(carattere)));
    t.foldCase(U_FOLD_CASE_DEFAULT);
    // Folding can give back a character that decomposes again ("İ" folds
    // to "i" and a dot above).
    t = SenzaSegni(t);
    t.toUTF8String(piegato);
}

Piegatura::Piegatura() : m_posti(kFineTabella, 0) {
    m_testi.reserve(3 * kFineTabella);
    std::string uno;
    for (char32_t c = 0x80; c < kFineTabella; ++c) {
        uno.clear();
        if ((c >= 0xD800 && c <= 0xDFFF) || Sillaba(c))
            AppendiUtf8(c, uno);
        else
            PiegaConIcu(c, uno);
        m_posti[c] = static_cast<std::uint32_t>(m_testi.size() << 8 | uno.size());
        m_testi += uno;
    }
}

void Piegatura::Piega(std::string_view testo, std::string& piegato) const {
    // Written through a pointer into room made beforehand: a folded
    // character of the table takes at most kPiuLungo bytes.
    constexpr std::size_t kPiuLungo = 32;
    const auto* p = reinterpret_cast<const unsigned char*>(testo.data());
    const std::size_t n = testo.size();
    piegato.resize(n + kPiuLungo);
    char* fuori = piegato.data();
    char* limite = fuori + piegato.size() - kPiuLungo;
    std::string oltre;
    for (std::size_t i = 0; i < n;) {
        if (fuori >= limite) {
            const std::size_t scritti = static_cast<std::size_t>(fuori - piegato.data());
            piegato.resize(2 * piegato.size());
            fuori = piegato.data() + scritti;
            limite = piegato.data() + piegato.size() - kPiuLungo;
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            *fuori++ = kMinuscoleAscii[b];
            ++i;
            continue;
        }
        char32_t c = 0;
        const int lunghezza = Decodifica(p + i, n - i, c);
        if (lunghezza == 0) {
            *fuori++ = static_cast<char>(b);
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(lunghezza);
        std::string_view piegatoC;
        if (c < kFineTabella) {
            const std::uint32_t posto = m_posti[c];
            piegatoC = std::string_view(m_testi).substr(posto >> 8, posto & 0xFF);
        } else {
            oltre.clear();
            PiegaConIcu(c, oltre);
            piegatoC = oltre;
        }
        if (piegatoC.size() > kPiuLungo) piegatoC = piegatoC.substr(0, kPiuLungo);
        std::memcpy(fuori, piegatoC.data(), piegatoC.size());
        fuori += piegatoC.size();
    }
    piegato.resize(static_cast<std::size_t>(fuori - piegato.data()));
}

std::string Piegatura::Piega(std::string_view testo) const {
    std::string r;
    Piega(testo, r);
    return r;
}

}  // namespace rubricanto
