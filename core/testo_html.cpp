/*
 * Escapes text for markup and percent-encodes paths for links, each in one pass over the bytes.
 */
#include "core/testo_html.h"

#include "core/testo.h"

namespace rubricanto {

std::string TestoHtml(std::string_view testo) {
    const std::string valido = Utf8Sicuro(testo);
    std::string r;
    r.reserve(valido.size() + 16);
    // Going byte by byte is enough: in UTF-8 every byte of a multi-byte character is 0x80 or
    // higher, so none matches a case.
    for (char c : valido) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            default: r += c;
        }
    }
    return r;
}

std::string DestinazioneHtml(std::string_view percorso) {
    // "//x" would read as a host name; on this system it is the same as "/x".
    while (percorso.size() > 1 && percorso[0] == '/' && percorso[1] == '/') percorso.remove_prefix(1);
    static constexpr char kCifre[] = "0123456789ABCDEF";
    std::string r;
    r.reserve(percorso.size() + 16);
    for (char ch : percorso) {
        const auto c = static_cast<unsigned char>(ch);
        const bool libero = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            std::string_view("-._~/!$'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
        // The apostrophe stays as it is, so the attribute holding the link needs double quotes.
        if (libero) {
            r += static_cast<char>(c);
        } else {
            // The path's own bytes are encoded, without UTF-8 repair: byte 0xE8 becomes "%E8".
            r += '%';
            r += kCifre[c >> 4];
            r += kCifre[c & 0x0F];
        }
    }
    return r;
}

}  // namespace rubricanto
