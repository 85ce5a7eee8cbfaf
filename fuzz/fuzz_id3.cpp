// The ID3v1 block reader over any bytes: a block is a tag exactly when it
// is 128 bytes long and starts with "TAG"; every text it gives is UTF-8
// without zero bytes and no longer, in characters, than its slot.

#include "comune.h"

#include "core/id3.h"

#include <cstdint>

using namespace rubricanto;

namespace {

std::size_t Caratteri(std::string_view t) {
    std::size_t n = 0;
    for (char c : t)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

void Verifica(std::string_view blocco) {
    TagID3 tag;
    const bool letto = LeggiBloccoID3(blocco, tag);
    fuzz::Controlla(letto == (blocco.size() == 128 && blocco.substr(0, 3) == "TAG"), "a tag is a 128-byte TAG block");
    const std::pair<const std::string*, std::size_t> slot[] = {
        {&tag.titolo, 30}, {&tag.artista, 30}, {&tag.album, 30}, {&tag.anno, 4}, {&tag.commento, 30}};
    for (const auto& [testo, lunghezza] : slot) {
        if (!letto) fuzz::Controlla(testo->empty(), "no tag, no text");
        fuzz::Controlla(fuzz::Utf8Corretto(*testo), "slot text is UTF-8", *testo);
        fuzz::Controlla(testo->find('\0') == std::string::npos, "slot text stops at its zero byte", *testo);
        fuzz::Controlla(Caratteri(*testo) <= lunghezza, "one character per slot byte", *testo);
    }
    // The year never reaches the comment and the other way round.
    if (letto && blocco[97] != '\0' && blocco[93] != '\0')
        fuzz::Controlla(tag.commento.size() >= 1 && tag.anno.size() >= 1, "year and comment read from their own slots");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string_view grezzi(reinterpret_cast<const char*>(dati), dimensione);
    Verifica(grezzi);
    // The same bytes as the body of a tag.
    std::string blocco = "TAG";
    blocco += grezzi.substr(0, 125);
    blocco.resize(128, '\0');
    Verifica(blocco);
    return 0;
}
