// The ID3v2 reader over any bytes taken as a whole file in memory (TagLib
// reads them through its byte-vector stream): no crash, no hang; a tag only
// after a header at the start; every text UTF-8 and not empty, the year four
// digits. The same bytes read with tiny limits (every staged reading of a
// large tag) obey the same rules, and agree with the whole reading when the
// tag fits within them. The walk over a plain tag's frames reads exactly
// what TagLib's tag class reads. The same bytes taken as UTF-16 make the
// same UTF-8 through InUtf8 as through TagLib's own conversion.

#include "comune.h"

#include "platform/id3v2.h"
#include "platform/testo_taglib.h"

#include <taglib/tbytevector.h>
#include <taglib/tstring.h>

#include <cstdint>

using namespace rubricanto;

namespace {

void Verifica(std::string_view file, const TestiTag& testi) {
    fuzz::Controlla(testi.esito != TestiTag::Esito::Errore, "memory never fails to be read");
    if (testi.esito == TestiTag::Esito::Nessuno || file.substr(0, 3) != "ID3") {
        fuzz::Controlla(testi.esito == TestiTag::Esito::Nessuno, "a tag only after \"ID3\" at the start");
        fuzz::Controlla(!testi.titolo && !testi.artista && !testi.album && !testi.anno && !testi.commento,
                        "no tag, no text");
    }
    for (const auto* t : {&testi.titolo, &testi.artista, &testi.album, &testi.anno, &testi.commento}) {
        if (!*t) continue;
        fuzz::Controlla(!(*t)->empty(), "an empty text counts as absent");
        fuzz::Controlla(fuzz::Utf8Corretto(**t), "texts are UTF-8", **t);
    }
    if (testi.anno) {
        bool cifre = testi.anno->size() == 4;
        for (char c : *testi.anno) cifre = cifre && c >= '0' && c <= '9';
        fuzz::Controlla(cifre, "the year is four digits", *testi.anno);
    }
}

bool Uguali(const TestiTag& a, const TestiTag& b) {
    return a.esito == b.esito && a.titolo == b.titolo && a.artista == b.artista && a.album == b.album &&
           a.anno == b.anno && a.commento == b.commento;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string_view file(reinterpret_cast<const char*>(dati), dimensione);
    TestiTag intero;
    LeggiID3v2(file, intero);
    Verifica(file, intero);

    constexpr LimitiID3v2 piccoli{12, 48, 160};
    TestiTag aTappe;
    LeggiID3v2(file, aTappe, piccoli);
    Verifica(file, aTappe);
    if (file.size() <= piccoli.massimo)
        fuzz::Controlla(Uguali(intero, aTappe), "a tag within the limits reads the same in stages");

    // The frame-by-frame walk reads what TagLib's tag class reads, whole and in stages.
    TestiTag conTag;
    LeggiID3v2(file, conTag, {}, StradaID3v2::Tag);
    fuzz::Controlla(Uguali(intero, conTag), "the walk over the frames reads what TagLib's tag reads");
    LeggiID3v2(file, conTag, piccoli, StradaID3v2::Tag);
    fuzz::Controlla(Uguali(aTappe, conTag), "the walk over the frames reads in stages what TagLib's tag reads");

    const TagLib::String utf16(TagLib::ByteVector(file.data(), static_cast<unsigned int>(file.size())),
                               TagLib::String::UTF16BE);
    fuzz::Controlla(InUtf8(utf16) == utf16.to8Bit(true), "a text becomes the UTF-8 TagLib makes of it");
    return 0;
}
