#include "platform/id3v2.h"

#include "core/testo.h"
#include "platform/posix_file_system.h"

#include <taglib/commentsframe.h>
#include <taglib/id3v2extendedheader.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/id3v2tag.h>
#include <taglib/tbytevector.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfile.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <cerrno>
#include <unistd.h>

namespace rubricanto {

namespace {

constexpr std::size_t kIntestazione = 10;  // the tag header's bytes
constexpr std::size_t kTenuto = 256 * 1024;  // the most a thread's buffer keeps between files

// A file that is nothing but bytes in memory, for TagLib's tag classes.
class FileInMemoria : public TagLib::File {
public:
    explicit FileInMemoria(TagLib::IOStream* flusso) : TagLib::File(flusso) {}
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

// TagLib's frame header, a type its Frame keeps to itself and its frame
// factory hands out.
class AccessoFrame : public TagLib::ID3v2::Frame {
public:
    using Intestazione = TagLib::ID3v2::Frame::Header;
};

// Decodes only the frames whose texts are read (and the date frames TagLib
// joins to the year); every other frame (a picture, lyrics, private data)
// is kept undecoded, as TagLib keeps a frame it does not know. Keeps no
// state: one instance serves every thread.
class SoloTesti : public TagLib::ID3v2::FrameFactory {
public:
    static const SoloTesti& Istanza() {
        static const SoloTesti istanza;
        return istanza;
    }

protected:
    bool updateFrame(AccessoFrame::Intestazione* intestazione) const override {
        // Version 2.2 names, also met inside version 2.3 tags written by some players.
        static constexpr std::array<std::string_view, 7> k22 = {"TT2", "TP1", "TAL", "TYE", "TDA", "TIM", "COM"};
        static constexpr std::array<std::string_view, 8> k234 = {"TIT2", "TPE1", "TALB", "TDRC",
                                                                  "TYER", "TDAT", "TIME", "COMM"};
        const TagLib::ByteVector id = intestazione->frameID();
        const std::string_view nome(id.data(), id.size());
        const auto letto = [nome](const auto& nomi) { return std::find(nomi.begin(), nomi.end(), nome) != nomi.end(); };
        if (!(intestazione->version() < 3 ? letto(k22) : letto(k234))) return false;
        return TagLib::ID3v2::FrameFactory::updateFrame(intestazione);
    }
};

// A text as the record holds it: UTF-8, absent when empty.
std::optional<std::string> Testo(std::string t) {
    if (t.empty()) return std::nullopt;
    if (!Utf8Valido(t)) t = Utf8Sicuro(t);
    return t;
}

// The values of a text frame joined with " / ", empty ones left out.
std::optional<std::string> Valori(const TagLib::ID3v2::TextIdentificationFrame& frame) {
    std::string unito;
    for (const TagLib::String& valore : frame.fieldList()) {
        if (valore.isEmpty()) continue;
        if (!unito.empty()) unito += " / ";
        unito += valore.to8Bit(true);
    }
    return Testo(std::move(unito));
}

// The frames the texts come from, found in one pass over the tag: the first
// decoded frame of each text, and the first COMM frame with an empty
// description, else the first one.
struct FrameLetti {
    const TagLib::ID3v2::TextIdentificationFrame* titolo = nullptr;
    const TagLib::ID3v2::TextIdentificationFrame* artista = nullptr;
    const TagLib::ID3v2::TextIdentificationFrame* album = nullptr;
    const TagLib::ID3v2::TextIdentificationFrame* data = nullptr;  // TDRC; TagLib names TYER and TYE so
    const TagLib::ID3v2::CommentsFrame* commento = nullptr;
    bool commentoPreferito = false;  // its description is empty

    explicit FrameLetti(const TagLib::ID3v2::Tag& tag) {
        for (const TagLib::ID3v2::Frame* frame : tag.frameList()) {
            const TagLib::ByteVector id = frame->frameID();
            const std::string_view nome(id.data(), id.size());
            if (nome == "COMM") {
                Commento(dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(frame));
                continue;
            }
            const auto* testo = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame);
            if (testo == nullptr) continue;  // encrypted, or not decoded
            if (nome == "TIT2" && titolo == nullptr) titolo = testo;
            if (nome == "TPE1" && artista == nullptr) artista = testo;
            if (nome == "TALB" && album == nullptr) album = testo;
            if (nome == "TDRC" && data == nullptr) data = testo;
        }
    }

private:
    void Commento(const TagLib::ID3v2::CommentsFrame* frame) {
        if (frame == nullptr || commentoPreferito) return;
        if (frame->description().isEmpty()) {
            commento = frame;
            commentoPreferito = true;
        } else if (commento == nullptr) {
            commento = frame;
        }
    }
};

std::optional<std::string> Valori(const TagLib::ID3v2::TextIdentificationFrame* frame) {
    return frame != nullptr ? Valori(*frame) : std::nullopt;
}

std::optional<std::string> Anno(const TagLib::ID3v2::TextIdentificationFrame* frame) {
    const std::optional<std::string> data = Valori(frame);
    if (!data) return std::nullopt;
    std::string anno = AnnoDaData(*data);
    if (anno.empty()) return std::nullopt;
    return anno;
}

// The bytes of a tag as this TagLib has to be handed them to see every
// frame of a tag with an extended header. In version 2.3 that header's size
// is a plain number leaving out its own four bytes (6 or 10), while TagLib
// reads every version's as 2.4 writes it, sync-safe and counting itself;
// and TagLib leaves unread as many bytes at the end of the tag as the
// extended header takes, so as many zero bytes (padding) are added there.
TagLib::ByteVector PerTagLib(const TagLib::ID3v2::Header& intestazione, const TagLib::ByteVector& dati) {
    constexpr unsigned int kConEstesa = kIntestazione + 4;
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
bool Analizza(const TagLib::ID3v2::Header& intestazione, const TagLib::ByteVector& dati, TestiID3v2& testi) {
    TagLib::ByteVectorStream flusso(PerTagLib(intestazione, dati));
    FileInMemoria file(&flusso);
    const TagLib::ID3v2::Tag tag(&file, 0, &SoloTesti::Istanza());
    const FrameLetti frame(tag);
    testi.titolo = Valori(frame.titolo);
    testi.artista = Valori(frame.artista);
    testi.album = Valori(frame.album);
    testi.anno = Anno(frame.data);
    testi.commento = frame.commento != nullptr ? Testo(frame.commento->text().to8Bit(true)) : std::nullopt;
    return testi.titolo && testi.artista && testi.album && testi.anno && testi.commento && frame.commentoPreferito;
}

// Where the bytes come from: `leggi` appends at most `quanti` bytes read at
// `posizione` to `dati` (fewer at the end of the file) and returns false
// when the reading fails, with the reason in `errore`. The tag is read in
// stages, each parsed before the next is read, so that what a tag holds
// after its texts (a cover) is read only when a field is still missing.
template <typename Lettore>
void LeggiDa(std::uint64_t dimensione, Lettore&& leggi, const LimitiID3v2& limiti, TestiID3v2& testi) {
    testi = TestiID3v2{};
    // Each thread keeps its buffer from one file to the next: a new block of
    // a few kilobytes for every file costs more than reading it, once TagLib
    // has freed its hundreds of small ones. A large one is let go.
    thread_local TagLib::ByteVector buffer;
    TagLib::ByteVector& dati = buffer;
    dati.resize(0);
    struct Rilascio {
        TagLib::ByteVector& dati;
        ~Rilascio() {
            if (dati.size() > kTenuto) dati = TagLib::ByteVector();
        }
    } rilascio{dati};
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
        if (Analizza(intestazione, dati, testi) || dati.size() >= totale || dati.size() >= limiti.massimo) return;
        if (!fino(std::min<std::uint64_t>(totale, std::min(limite, limiti.massimo)))) return fallita();
    }
    Analizza(intestazione, dati, testi);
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
        if (posizione >= file.size()) return true;
        const std::size_t inizio = dati.size();
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(quanti, file.size() - posizione));
        dati.resize(static_cast<unsigned int>(inizio + n));
        std::copy_n(file.data() + posizione, n, dati.data() + inizio);
        return true;
    };
    LeggiDa(file.size(), leggi, limiti, testi);
}

}  // namespace rubricanto
