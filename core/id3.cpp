#include "core/id3.h"

#include "core/messaggi.h"
#include "core/testo.h"

namespace rubricanto {

namespace {

constexpr std::size_t kBlocco = BLOCCO_ID3;

// The bytes of a slot up to its first zero byte, read as Windows-1252.
std::string Slot(std::string_view blocco, std::size_t inizio, std::size_t lunghezza) {
    std::string_view s = blocco.substr(inizio, lunghezza);
    if (const auto zero = s.find('\0'); zero != std::string_view::npos) s = s.substr(0, zero);
    return Windows1252InUtf8(s);
}

void Sovrapponi(const std::optional<std::string>& testo, std::string& campo) {
    if (testo) campo = *testo;
}

}  // namespace

bool LeggiBloccoID3(std::string_view blocco, TagID3& tag) {
    tag = TagID3{};
    if (blocco.size() != kBlocco || blocco.substr(0, 3) != "TAG") return false;
    tag.titolo = Slot(blocco, 3, 30);
    tag.artista = Slot(blocco, 33, 30);
    tag.album = Slot(blocco, 63, 30);
    tag.anno = Slot(blocco, 93, 4);
    tag.commento = Slot(blocco, 97, 30);
    return true;
}

bool LeggiID3(const std::string& directory, const std::string& nome, FileSystem& fs, Messaggi& messaggi,
              TagID3& tag) {
    return InterpretaCoda(fs.LeggiCoda(directory, nome, kBlocco), messaggi, tag);
}

bool InterpretaCoda(const CodaFile& coda, Messaggi& messaggi, TagID3& tag) {
    tag = TagID3{};
    switch (coda.esito) {
        case CodaFile::Esito::Letta:
            LeggiBloccoID3(coda.byte, tag);
            return true;
        case CodaFile::Esito::TroppoCorto:
        case CodaFile::Esito::Superflua:
            return true;
        case CodaFile::Esito::Errore:
            break;
    }
    messaggi.Mostra(Traduci(CONTESTO_MOTORE, testi::ID3_ILLEGGIBILE) + coda.errore);
    return false;
}

bool InterpretaTagCompleto(const FattiFile& fatti, Messaggi& messaggi, TagID3& tag) {
    tag = TagID3{};
    const TestiTag& testi = fatti.tag;
    if (testi.esito == TestiTag::Esito::Errore) {
        messaggi.Mostra(Traduci(CONTESTO_MOTORE, testi::ID3_ILLEGGIBILE) + testi.errore);
        return false;
    }
    Sovrapponi(testi.titolo, tag.titolo);
    Sovrapponi(testi.artista, tag.artista);
    Sovrapponi(testi.album, tag.album);
    Sovrapponi(testi.anno, tag.anno);
    Sovrapponi(testi.commento, tag.commento);
    return true;
}

bool InterpretaTag(const FattiFile& fatti, Messaggi& messaggi, TagID3& tag) {
    bool letto = InterpretaCoda(fatti.coda, messaggi, tag);
    const TestiTag& v2 = fatti.tag;
    // One failure, one message: the tail's, or else the start's.
    if (letto && v2.esito == TestiTag::Esito::Errore) {
        messaggi.Mostra(Traduci(CONTESTO_MOTORE, testi::ID3_ILLEGGIBILE) + v2.errore);
        letto = false;
    }
    Sovrapponi(v2.titolo, tag.titolo);
    Sovrapponi(v2.artista, tag.artista);
    Sovrapponi(v2.album, tag.album);
    Sovrapponi(v2.anno, tag.anno);
    Sovrapponi(v2.commento, tag.commento);
    return letto;
}

}  // namespace rubricanto
