#include "platform/tag_audio.h"

#include "platform/id3v2.h"
#include "platform/posix_file_system.h"
#include "platform/testo_taglib.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asfattribute.h>
#include <taglib/asffile.h>
#include <taglib/asftag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tiostream.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unistd.h>
#include <vector>

namespace rubricanto {

namespace {

// An open file read where TagLib asks, with pread: nothing is read that
// TagLib does not ask for, and nothing is ever written. A failing read is
// kept, its description in `errore`, and reads as the end of the file.
class FlussoFd : public TagLib::IOStream {
public:
    FlussoFd(int fd, std::uint64_t dimensione, const std::string& percorso, std::string& errore)
        : m_fd(fd), m_dimensione(dimensione), m_percorso(percorso), m_errore(errore) {}

    TagLib::FileName name() const override { return m_percorso.c_str(); }
    TagLib::ByteVector readBlock(unsigned long quanti) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position da) override;
    long tell() const override { return static_cast<long>(m_posizione); }
    long length() override { return static_cast<long>(m_dimensione); }
    void truncate(long) override {}

    bool Fallito() const { return m_fallito; }

private:
    int m_fd;
    std::uint64_t m_dimensione;
    const std::string& m_percorso;
    std::string& m_errore;
    std::uint64_t m_posizione = 0;
    bool m_fallito = false;
};

TagLib::ByteVector FlussoFd::readBlock(unsigned long quanti) {
    if (m_fallito || m_posizione >= m_dimensione) return {};
    // A size read from a damaged file may ask for more than there is.
    const auto voluti = static_cast<unsigned int>(std::min<std::uint64_t>(quanti, m_dimensione - m_posizione));
    TagLib::ByteVector dati(voluti, '\0');
    unsigned int letti = 0;
    while (letti < voluti) {
        const ssize_t n = pread(m_fd, dati.data() + letti, voluti - letti, static_cast<off_t>(m_posizione + letti));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            m_fallito = true;
            m_errore = DescriviErrore("Impossibile leggere il file", m_percorso, errno);
            break;
        }
        if (n == 0) break;  // the file got shorter: what is there is read
        letti += static_cast<unsigned int>(n);
    }
    dati.resize(letti);
    m_posizione += letti;
    return dati;
}

void FlussoFd::seek(long offset, Position da) {
    const std::int64_t base = da == Beginning ? 0
                              : da == Current ? static_cast<std::int64_t>(m_posizione)
                                              : static_cast<std::int64_t>(m_dimensione);
    m_posizione = static_cast<std::uint64_t>(std::max<std::int64_t>(0, base + offset));
}

using Mappe = std::vector<TagLib::PropertyMap>;

// The property map of a file of type `F` whose tag is its only one; none
// when the bytes are not such a file.
template <typename F>
std::optional<Mappe> Sola(TagLib::IOStream* flusso) {
    flusso->seek(0);
    F file(flusso, false);
    if (!file.isValid()) return std::nullopt;
    return Mappe{file.properties()};
}

// The Vorbis comment of a FLAC file that starts with its "fLaC" mark, found
// by walking the metadata blocks' headers: the other blocks (a cover of
// several megabytes, the seek table) are stepped over unread. None when the
// file does not start so, or its blocks are not as TagLib would take them
// (STREAMINFO first, no empty block but padding and the seek table, none
// past the end): TagLib's FLAC class reads such a file.
std::optional<Mappe> FlacSemplice(TagLib::IOStream* flusso) {
    constexpr int kInfo = 0, kCommento = 4, kRiempimento = 1, kTabella = 3;
    flusso->seek(0);
    if (flusso->readBlock(4) != TagLib::ByteVector("fLaC", 4)) return std::nullopt;
    const long lunghezza = flusso->length();
    long posizione = 4;
    for (bool primo = true;; primo = false) {
        const TagLib::ByteVector testa = flusso->readBlock(4);
        if (testa.size() < 4) return std::nullopt;
        const int tipo = static_cast<unsigned char>(testa[0]) & 0x7F;
        const bool ultimo = (static_cast<unsigned char>(testa[0]) & 0x80) != 0;
        const long dimensione = static_cast<long>(testa.toUInt(1U, 3U, true));
        posizione += 4;
        if (primo != (tipo == kInfo) || tipo == 127) return std::nullopt;
        if (dimensione == 0 && tipo != kRiempimento && tipo != kTabella) return std::nullopt;
        if (dimensione > lunghezza - posizione) return std::nullopt;
        if (tipo == kCommento) {
            const TagLib::Ogg::XiphComment commento(flusso->readBlock(static_cast<unsigned long>(dimensione)));
            return Mappe{commento.properties()};
        }
        if (ultimo) return Mappe{};
        posizione += dimensione;
        flusso->seek(posizione);
    }
}

std::optional<Mappe> DiFlac(TagLib::IOStream* flusso) {
    if (auto mappe = FlacSemplice(flusso)) return mappe;
    flusso->seek(0);
    TagLib::FLAC::File file(flusso, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid()) return std::nullopt;
    Mappe mappe;
    if (file.hasXiphComment()) mappe.push_back(file.xiphComment()->properties());
    if (file.hasID3v2Tag()) mappe.push_back(file.ID3v2Tag()->properties());
    return mappe;
}

// ASF keeps one artist in its content description; the others a tagger
// wrote (as WMA taggers write several) are "Author" attributes, which
// TagLib's map leaves out: they join the first.
std::optional<Mappe> DiAsf(TagLib::IOStream* flusso) {
    TagLib::ASF::File file(flusso, false);
    if (!file.isValid()) return std::nullopt;
    TagLib::PropertyMap mappa = file.properties();
    if (const TagLib::ASF::Tag* tag = file.tag()) {
        for (const TagLib::ASF::Attribute& autore : tag->attribute("Author"))
            if (autore.type() == TagLib::ASF::Attribute::UnicodeType) mappa["ARTIST"].append(autore.toString());
    }
    return Mappe{mappa};
}

std::optional<Mappe> DiWav(TagLib::IOStream* flusso) {
    TagLib::RIFF::WAV::File file(flusso, false);
    if (!file.isValid()) return std::nullopt;
    Mappe mappe;
    if (file.hasID3v2Tag()) mappe.push_back(file.ID3v2Tag()->properties());
    if (file.hasInfoTag()) mappe.push_back(file.InfoTag()->properties());
    return mappe;
}

// The maps of the file's tags, first the one each text is first taken
// from; none when the bytes are not a file of the format. An Ogg file is
// also taken as the other codecs Ogg holds, as players do.
std::optional<Mappe> MappeDi(TagLib::IOStream* flusso, FormatoAudio formato) {
    using namespace TagLib;
    switch (formato) {
    case FormatoAudio::Flac: return DiFlac(flusso);
    case FormatoAudio::Wav: return DiWav(flusso);
    case FormatoAudio::OggFlac:
    case FormatoAudio::Vorbis:
    case FormatoAudio::Opus:
    case FormatoAudio::Speex: {
        using Lettura = std::optional<Mappe> (*)(IOStream*);
        const Lettura flac = &Sola<Ogg::FLAC::File>, vorbis = &Sola<Ogg::Vorbis::File>,
                      opus = &Sola<Ogg::Opus::File>, speex = &Sola<Ogg::Speex::File>;
        const std::vector<Lettura> ordine = formato == FormatoAudio::OggFlac ? std::vector{flac, vorbis, opus, speex}
                                            : formato == FormatoAudio::Opus  ? std::vector{opus, vorbis, flac, speex}
                                            : formato == FormatoAudio::Speex ? std::vector{speex, vorbis, opus, flac}
                                                                              : std::vector{vorbis, opus, flac, speex};
        for (const Lettura leggi : ordine)
            if (auto mappe = leggi(flusso)) return mappe;
        return std::nullopt;
    }
    case FormatoAudio::Mp4: return Sola<MP4::File>(flusso);
    case FormatoAudio::Asf: return DiAsf(flusso);
    case FormatoAudio::Ape: return Sola<APE::File>(flusso);
    case FormatoAudio::WavPack: return Sola<WavPack::File>(flusso);
    case FormatoAudio::Musepack: return Sola<MPC::File>(flusso);
    case FormatoAudio::Aiff: return Sola<RIFF::AIFF::File>(flusso);
    case FormatoAudio::Mp3:
    case FormatoAudio::Nessuno: break;
    }
    return std::nullopt;
}

// The values of `chiave` in the first map that has a value for it that is
// not empty, joined with " / ", empty ones left out.
std::optional<std::string> Valori(const Mappe& mappe, const char* chiave) {
    for (const TagLib::PropertyMap& mappa : mappe) {
        const auto trovata = mappa.find(chiave);
        if (trovata == mappa.end()) continue;
        std::string unito;
        for (const TagLib::String& valore : trovata->second) {
            if (valore.isEmpty()) continue;
            if (!unito.empty()) unito += " / ";
            unito += InUtf8(valore);
        }
        if (!unito.empty()) return unito;
    }
    return std::nullopt;
}

void Leggi(TagLib::IOStream* flusso, FormatoAudio formato, TestiID3v2& testi) {
    testi = TestiID3v2{};
    const std::optional<Mappe> mappe = MappeDi(flusso, formato);
    if (!mappe) return;
    testi.esito = TestiID3v2::Esito::Letto;
    testi.titolo = Valori(*mappe, "TITLE");
    testi.artista = Valori(*mappe, "ARTIST");
    testi.album = Valori(*mappe, "ALBUM");
    if (const auto data = Valori(*mappe, "DATE")) {
        std::string anno = AnnoDaData(*data);
        if (!anno.empty()) testi.anno = std::move(anno);
    }
    testi.commento = Valori(*mappe, "COMMENT");
}

}  // namespace

void LeggiTagAudio(int fd, std::uint64_t dimensione, const std::string& percorso, FormatoAudio formato,
                   TestiID3v2& testi) {
    testi = TestiID3v2{};
    if (dimensione == 0) return;  // nothing to read: no tag
    std::string errore;
    FlussoFd flusso(fd, dimensione, percorso, errore);
    Leggi(&flusso, formato, testi);
    if (!flusso.Fallito()) return;
    testi = TestiID3v2{};
    testi.esito = TestiID3v2::Esito::Errore;
    testi.errore = std::move(errore);
}

void LeggiTagAudio(std::string_view file, FormatoAudio formato, TestiID3v2& testi) {
    testi = TestiID3v2{};
    if (file.empty()) return;
    TagLib::ByteVectorStream flusso(TagLib::ByteVector(file.data(), static_cast<unsigned int>(file.size())));
    Leggi(&flusso, formato, testi);
}

}  // namespace rubricanto
