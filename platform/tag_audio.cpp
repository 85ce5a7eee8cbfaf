#include "platform/tag_audio.h"

#include "platform/id3v2.h"
#include "platform/lettura_albero.h"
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

// The packets of the first logical stream of an Ogg file, read a page at a
// time where they are asked for: bytes that are stepped over are not read.
class PacchettiOgg {
public:
    explicit PacchettiOgg(TagLib::IOStream* flusso) : m_flusso(flusso) {}

    // Up to `quanti` bytes more of the current packet (fewer at its end).
    TagLib::ByteVector Leggi(unsigned int quanti) {
        TagLib::ByteVector letti;
        while (letti.size() < quanti) {
            const unsigned int resto = Resto();
            if (resto == 0) break;
            const unsigned int parte = std::min(resto, quanti - letti.size());
            m_flusso->seek(m_segmento + m_scostamento);
            const TagLib::ByteVector blocco = m_flusso->readBlock(parte);
            letti.append(blocco);
            m_scostamento += blocco.size();
            if (blocco.size() < parte) break;
        }
        return letti;
    }
    // Steps over `quanti` bytes of the current packet; false when it ends first.
    bool Salta(std::uint64_t quanti) {
        while (quanti > 0) {
            const unsigned int resto = Resto();
            if (resto == 0) return false;
            const auto parte = static_cast<unsigned int>(std::min<std::uint64_t>(resto, quanti));
            m_scostamento += parte;
            quanti -= parte;
        }
        return true;
    }
    // Moves to the start of the next packet.
    void Prossimo() {
        while (Salta(255)) {
        }
        if (m_indice < m_lacing.size()) {
            m_segmento += m_lacing[m_indice];
            ++m_indice;
            m_scostamento = 0;
        }
    }
    std::uint32_t Numero(const TagLib::ByteVector& quattro) const { return quattro.toUInt(0U, false); }

private:
    // The bytes left in the current segment, moving on to the next segment
    // (and page) while the packet goes on; 0 at the packet's end or the file's.
    unsigned int Resto() {
        for (;;) {
            if (m_indice < m_lacing.size()) {
                const unsigned int lunghezza = m_lacing[m_indice];
                if (m_scostamento < lunghezza) return lunghezza - m_scostamento;
                if (lunghezza < 255) return 0;  // the packet ends with this segment
                m_segmento += lunghezza;
                ++m_indice;
                m_scostamento = 0;
                continue;
            }
            if (!Pagina()) return 0;
        }
    }
    // Reads the next page's header of the stream; false at the end or at bytes that are not a page.
    bool Pagina() {
        for (;;) {
            m_flusso->seek(m_prossima);
            const TagLib::ByteVector testa = m_flusso->readBlock(27);
            if (testa.size() < 27 || !testa.startsWith("OggS")) return false;
            const unsigned int segmenti = static_cast<unsigned char>(testa[26]);
            const TagLib::ByteVector lacing = m_flusso->readBlock(segmenti);
            if (lacing.size() < segmenti) return false;
            const std::uint32_t seriale = testa.toUInt(14U, false);
            long dati = 0;
            for (const char l : lacing) dati += static_cast<unsigned char>(l);
            m_segmento = m_prossima + 27 + segmenti;
            m_prossima = m_segmento + dati;
            if (!m_seriale) m_seriale = seriale;
            if (seriale != *m_seriale || segmenti == 0) continue;
            m_lacing.assign(lacing.begin(), lacing.end());
            m_indice = 0;
            m_scostamento = 0;
            return true;
        }
    }

    TagLib::IOStream* m_flusso;
    std::vector<char> m_lacing;
    std::size_t m_indice = 0;
    unsigned int m_scostamento = 0;  // into the current segment
    long m_segmento = 0;             // where the current segment starts
    long m_prossima = 0;             // where the next page starts
    std::optional<std::uint32_t> m_seriale;
};

// The five keys the texts come from, as a Vorbis comment names them.
bool ChiaveLetta(const std::string& chiave) {
    for (const char* letta : {"TITLE", "ARTIST", "ALBUM", "DATE", "COMMENT"})
        if (chiave == letta) return true;
    return false;
}

// The Vorbis comment of an Ogg Vorbis or Opus file, read field by field:
// only the fields a text comes from are read, the others (a cover of several
// megabytes) stepped over. A field cut short is left out. None when the
// first packets are not those of the codec: TagLib's classes read the file.
std::optional<Mappe> OggSemplice(TagLib::IOStream* flusso, FormatoAudio formato) {
    const bool opus = formato == FormatoAudio::Opus;
    PacchettiOgg pacchetti(flusso);
    const TagLib::ByteVector identita = opus ? TagLib::ByteVector("OpusHead") : TagLib::ByteVector("\x01vorbis", 7);
    const TagLib::ByteVector commento = opus ? TagLib::ByteVector("OpusTags") : TagLib::ByteVector("\x03vorbis", 7);
    if (pacchetti.Leggi(identita.size()) != identita) return std::nullopt;
    pacchetti.Prossimo();
    if (pacchetti.Leggi(commento.size()) != commento) return std::nullopt;
    TagLib::PropertyMap mappa;
    const TagLib::ByteVector venditore = pacchetti.Leggi(4);
    if (venditore.size() < 4 || !pacchetti.Salta(pacchetti.Numero(venditore))) return Mappe{mappa};
    const TagLib::ByteVector quanti = pacchetti.Leggi(4);
    for (std::uint32_t i = 0; quanti.size() == 4 && i < pacchetti.Numero(quanti); ++i) {
        const TagLib::ByteVector lunghezza = pacchetti.Leggi(4);
        if (lunghezza.size() < 4) break;
        const std::uint32_t totale = pacchetti.Numero(lunghezza);
        const TagLib::ByteVector inizio = pacchetti.Leggi(std::min<std::uint32_t>(totale, 16));
        const int uguale = inizio.find('=');
        std::string chiave(inizio.data(), uguale < 0 ? 0U : static_cast<unsigned int>(uguale));
        for (char& c : chiave) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (uguale < 0 || !ChiaveLetta(chiave)) {
            if (!pacchetti.Salta(totale - inizio.size())) break;
            continue;
        }
        TagLib::ByteVector valore = inizio.mid(static_cast<unsigned int>(uguale) + 1);
        const TagLib::ByteVector resto = pacchetti.Leggi(totale - inizio.size());
        if (inizio.size() + resto.size() < totale) break;  // cut short
        valore.append(resto);
        mappa[chiave].append(TagLib::String(valore, TagLib::String::UTF8));
    }
    return Mappe{mappa};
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
        if (formato == FormatoAudio::Vorbis || formato == FormatoAudio::Opus)
            if (auto mappe = OggSemplice(flusso, formato)) return mappe;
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
