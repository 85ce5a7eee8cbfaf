#include "platform/id3v2.h"

#include "core/testo.h"
#include "platform/posix_file_system.h"

#include <taglib/commentsframe.h>
#include <taglib/id3v2extendedheader.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/id3v2tag.h>
#include <taglib/tbytevector.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfile.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace rubricanto {

namespace {

constexpr std::size_t kIntestazione = 10;  // the tag header's bytes

// A file that is nothing but bytes in memory, for TagLib's tag classes.
class FileInMemoria : public TagLib::File {
public:
    explicit FileInMemoria(TagLib::IOStream* flusso) : TagLib::File(flusso) {}
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

// A text as the record holds it: UTF-8, absent when empty.
std::optional<std::string> Testo(const TagLib::String& s) {
    std::string t = s.to8Bit(true);
    if (t.empty()) return std::nullopt;
    if (!Utf8Valido(t)) t = Utf8Sicuro(t);
    return t;
}

// The values of the first text frame `id`, joined with " / ".
std::optional<std::string> Valori(const TagLib::ID3v2::Tag& tag, const char* id) {
    for (const TagLib::ID3v2::Frame* frame : tag.frameList(id)) {
        const auto* testo = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame);
        if (testo == nullptr) continue;  // encrypted, or not decoded
        TagLib::String unito;
        for (const TagLib::String& valore : testo->fieldList()) {
            if (valore.isEmpty()) continue;
            if (!unito.isEmpty()) unito += " / ";
            unito += valore;
        }
        return Testo(unito);
    }
    return std::nullopt;
}

std::optional<std::string> Anno(const TagLib::ID3v2::Tag& tag) {
    const std::optional<std::string> data = Valori(tag, "TDRC");
    if (!data) return std::nullopt;
    std::string anno = AnnoDaData(*data);
    if (anno.empty()) return std::nullopt;
    return anno;
}

// The first COMM frame with an empty description, else the first one.
// `preferito` tells whether the one found has an empty description.
std::optional<std::string> Commento(const TagLib::ID3v2::Tag& tag, bool& preferito) {
    const TagLib::ID3v2::CommentsFrame* scelto = nullptr;
    preferito = false;
    for (const TagLib::ID3v2::Frame* frame : tag.frameList("COMM")) {
        const auto* commento = dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(frame);
        if (commento == nullptr) continue;
        if (commento->description().isEmpty()) {
            scelto = commento;
            preferito = true;
            break;
        }
        if (scelto == nullptr) scelto = commento;
    }
    if (scelto == nullptr) return std::nullopt;
    return Testo(scelto->text());
}

// The bytes of a tag as this TagLib has to be handed them to see every
// frame of a tag with an extended header. In version 2.3 that header's size
// is a plain number leaving out its own four bytes (6 or 10), while TagLib
// reads every version's as 2.4 writes it, sync-safe and counting itself;
// and TagLib leaves unread as many bytes at the end of the tag as the
// extended header takes, so as many zero bytes (padding) are added there.
TagLib::ByteVector PerTagLib(const TagLib::ByteVector& dati) {
    constexpr unsigned int kConEstesa = kIntestazione + 4;
    const TagLib::ID3v2::Header intestazione(dati.mid(0, kIntestazione));
    if (!intestazione.extendedHeader() || dati.size() < kConEstesa) return dati;
    TagLib::ByteVector copia = dati;
    if (intestazione.majorVersion() == 3) {
        const unsigned int dimensione = dati.toUInt(kIntestazione, true);
        if (dimensione == 6 || dimensione == 10)
            copia[kConEstesa - 1] = static_cast<char>(dimensione + 4);  // below 128: the other bytes stay zero
    }
    TagLib::ID3v2::ExtendedHeader estesa;
    estesa.setData(copia.mid(kIntestazione));
    if (estesa.size() > copia.size() - kIntestazione) return copia;
    copia.append(TagLib::ByteVector(estesa.size(), '\0'));
    const TagLib::ByteVector corpo = TagLib::ID3v2::SynchData::fromUInt(copia.size() - kIntestazione);
    for (unsigned int i = 0; i < corpo.size(); ++i) copia[6 + i] = corpo[i];
    return copia;
}

// Reads the texts of the tag whose bytes, from its header on, are `dati`
// (in whole or the beginning of it). Returns true when nothing more could
// be found further on: all five fields are there, the comment the preferred one.
bool Analizza(const TagLib::ByteVector& dati, TestiID3v2& testi) {
    TagLib::ByteVectorStream flusso(PerTagLib(dati));
    FileInMemoria file(&flusso);
    const TagLib::ID3v2::Tag tag(&file, 0);
    testi.titolo = Valori(tag, "TIT2");
    testi.artista = Valori(tag, "TPE1");
    testi.album = Valori(tag, "TALB");
    testi.anno = Anno(tag);
    bool preferito = false;
    testi.commento = Commento(tag, preferito);
    return testi.titolo && testi.artista && testi.album && testi.anno && testi.commento && preferito;
}

// Where the bytes come from: `leggi` appends at most `quanti` bytes read at
// `posizione` to `dati` (fewer at the end of the file) and returns false
// when the reading fails, with the reason in `errore`. The tag is read in
// stages, each parsed before the next is read, so that what a tag holds
// after its texts (a cover) is read only when a field is still missing.
template <typename Lettore>
void LeggiDa(std::uint64_t dimensione, Lettore&& leggi, const LimitiID3v2& limiti, TestiID3v2& testi) {
    testi = TestiID3v2{};
    TagLib::ByteVector dati;
    const auto fino = [&](std::uint64_t fine) {
        if (fine <= dati.size()) return true;
        return leggi(dati.size(), static_cast<std::size_t>(fine - dati.size()), dati, testi.errore);
    };
    const auto fallita = [&] {
        std::string errore = std::move(testi.errore);
        testi = TestiID3v2{};
        testi.esito = TestiID3v2::Esito::Errore;
        testi.errore = std::move(errore);
    };

    if (!fino(std::min<std::uint64_t>(dimensione, std::max(limiti.primaLettura, kIntestazione)))) return fallita();
    if (dati.size() < kIntestazione || !dati.startsWith(TagLib::ID3v2::Header::fileIdentifier())) return;
    const TagLib::ID3v2::Header intestazione(dati.mid(0, kIntestazione));
    if (intestazione.tagSize() == 0) return;  // not a valid header
    testi.esito = TestiID3v2::Esito::Letto;

    // A size that runs past the end of the file is cut there.
    const std::uint64_t totale = std::min<std::uint64_t>(intestazione.completeTagSize(), dimensione);
    if (dati.size() > totale) dati.resize(static_cast<unsigned int>(totale));
    for (const std::size_t limite : {limiti.finestra, limiti.massimo}) {
        if (Analizza(dati, testi) || dati.size() >= totale || dati.size() >= limiti.massimo) return;
        if (!fino(std::min<std::uint64_t>(totale, std::min(limite, limiti.massimo)))) return fallita();
    }
    Analizza(dati, testi);
}

}  // namespace

std::string AnnoDaData(std::string_view data) {
    std::size_t cifre = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        cifre = (data[i] >= '0' && data[i] <= '9') ? cifre + 1 : 0;
        if (cifre == 4) return std::string(data.substr(i - 3, 4));
    }
    return {};
}

void LeggiID3v2(int fd, std::uint64_t dimensione, const std::string& percorso, TestiID3v2& testi,
                const LimitiID3v2& limiti) {
    const auto leggi = [fd, &percorso](std::uint64_t posizione, std::size_t quanti, TagLib::ByteVector& dati,
                                        std::string& errore) {
        const std::size_t inizio = dati.size();
        dati.resize(static_cast<unsigned int>(inizio + quanti));
        std::size_t letti = 0;
        while (letti < quanti) {
            const ssize_t n = pread(fd, dati.data() + inizio + letti, quanti - letti,
                                    static_cast<off_t>(posizione + letti));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                errore = DescriviErrore("Impossibile leggere il file", percorso, errno);
                dati.resize(static_cast<unsigned int>(inizio));
                return false;
            }
            if (n == 0) break;  // the file got shorter: what is there is read
            letti += static_cast<std::size_t>(n);
        }
        dati.resize(static_cast<unsigned int>(inizio + letti));
        return true;
    };
    LeggiDa(dimensione, leggi, limiti, testi);
}

void LeggiID3v2(std::string_view file, TestiID3v2& testi, const LimitiID3v2& limiti) {
    const auto leggi = [file](std::uint64_t posizione, std::size_t quanti, TagLib::ByteVector& dati, std::string&) {
        if (posizione < file.size())
            dati.append(TagLib::ByteVector(file.data() + posizione,
                                           static_cast<unsigned int>(std::min<std::uint64_t>(quanti, file.size() - posizione))));
        return true;
    };
    LeggiDa(file.size(), leggi, limiti, testi);
}

}  // namespace rubricanto
