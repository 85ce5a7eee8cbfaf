#include "platform/testo_taglib.h"

#include "core/testo.h"

#include <cstddef>

namespace rubricanto {

namespace {

constexpr char32_t Unita(wchar_t c) { return static_cast<char32_t>(c) & 0xFFFF; }
constexpr bool Alto(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool Basso(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string InUtf8(const TagLib::String& testo) {
    const wchar_t* unita = testo.toCWString();
    const std::size_t quante = testo.size();
    std::string utf8;
    utf8.reserve(quante);
    for (std::size_t i = 0; i < quante; ++i) {
        char32_t codice = Unita(unita[i]);
        if (Basso(codice)) return {};
        if (Alto(codice)) {
            if (i + 1 == quante || !Basso(Unita(unita[i + 1]))) return {};
            codice = 0x10000 + ((codice - 0xD800) << 10) + (Unita(unita[++i]) - 0xDC00);
        }
        AccodaUtf8(utf8, codice);
    }
    return utf8;
}

}  // namespace rubricanto
