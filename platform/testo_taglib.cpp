#include "platform/testo_taglib.h"

#include "core/testo.h"

#include <cstddef>

namespace rubricanto {

namespace {

constexpr char32_t Unita(wchar_t c) { return static_cast<char32_t>(c) & 0xFFFF; }
constexpr bool Alto(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool Basso(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The UTF-8 bytes the `quante` units at `unita` make; zero when a
// surrogate is out of its pair.
std::size_t Lunghezza(const wchar_t* unita, std::size_t quante) {
    std::size_t byte = 0;
    for (std::size_t i = 0; i < quante; ++i) {
        const char32_t u = Unita(unita[i]);
        if (Basso(u)) return 0;
        if (Alto(u)) {
            if (i + 1 == quante || !Basso(Unita(unita[++i]))) return 0;
            byte += 4;
        } else {
            byte += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        }
    }
    return byte;
}

}  // namespace

// Measured first, then written, so that the text the record keeps takes no
// more room than its bytes.
std::string InUtf8(const TagLib::String& testo) {
    const wchar_t* unita = testo.toCWString();
    const std::size_t quante = testo.size();
    std::string utf8(Lunghezza(unita, quante), '\0');
    if (utf8.empty()) return utf8;
    char* scritto = utf8.data();
    for (std::size_t i = 0; i < quante; ++i) {
        char32_t codice = Unita(unita[i]);
        if (Alto(codice)) codice = 0x10000 + ((codice - 0xD800) << 10) + (Unita(unita[++i]) - 0xDC00);
        scritto = ScriviUtf8(codice, scritto);
    }
    return utf8;
}

}  // namespace rubricanto
