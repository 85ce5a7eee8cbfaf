// The tag reader of the audio formats other than MP3 over any bytes taken as
// a whole file in memory (TagLib's byte-vector stream), the file type chosen
// by an extension: the first byte picks the extension, the rest is the
// file. No crash, no hang; memory never fails to be read; every text UTF-8
// and not empty, the year four digits; no text without a tag; the MP4
// reader that steps over covers gives what TagLib's own MP4 class gives.

#include "comune.h"

#include "core/formati_audio.h"
#include "platform/tag_audio.h"

#include <array>
#include <cstdint>
#include <string_view>

using namespace rubricanto;

namespace {

// One extension of each way a format is chosen.
constexpr std::array<std::string_view, 14> kEstensioni = {"flac", "oga", "ogg", "opus", "spx",  "m4a", "aac",
                                                          "wma",  "ape", "wv",  "mpc",  "aiff", "wav", "mp4"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    if (dimensione == 0) return 0;
    const FormatoAudio formato = FormatoDaEstensione(kEstensioni[dati[0] % kEstensioni.size()]);
    const std::string_view file(reinterpret_cast<const char*>(dati) + 1, dimensione - 1);
    TestiTag testi;
    LeggiTagAudio(file, formato, testi);
    fuzz::Controlla(testi.esito != TestiTag::Esito::Errore, "memory never fails to be read");
    if (testi.esito == TestiTag::Esito::Nessuno)
        fuzz::Controlla(!testi.titolo && !testi.artista && !testi.album && !testi.anno && !testi.commento,
                        "no tag, no text");
    for (const auto* t : {&testi.titolo, &testi.artista, &testi.album, &testi.anno, &testi.commento}) {
        if (!*t) continue;
        fuzz::Controlla(!(*t)->empty(), "an empty text counts as absent");
        fuzz::Controlla(fuzz::Utf8Corretto(**t), "texts are UTF-8", **t);
    }
    if (formato == FormatoAudio::Mp4) {
        TestiTag taglib;
        LeggiTagAudioConTagLib(file, formato, taglib);
        fuzz::Controlla(taglib.esito == testi.esito && taglib.titolo == testi.titolo &&
                            taglib.artista == testi.artista && taglib.album == testi.album &&
                            taglib.anno == testi.anno && taglib.commento == testi.commento,
                        "the MP4 texts are TagLib's");
    }
    if (testi.anno) {
        bool cifre = testi.anno->size() == 4;
        for (char c : *testi.anno) cifre = cifre && c >= '0' && c <= '9';
        fuzz::Controlla(cifre, "the year is four digits", *testi.anno);
    }
    return 0;
}
