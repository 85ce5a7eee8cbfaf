#include "platform/tag_audio.h"

#include "core/traduzione.h"

#include "platform/descrittore.h"
#include "platform/id3v2.h"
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
#include <array>
#include <cerrno>
#include <climits>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace rubricanto {

namespace {

// An open file read where TagLib asks, with pread: nothing is ever written.
// TagLib asks for a few bytes at a time (an atom's or object's header, then
// its content), dozens of reads a file; a small read fills a window of
// kFinestra bytes from where it starts, and the next reads inside the window
// cost no system call. A read larger than the window (a cover) goes to the
// file directly. A failing read is kept, its description in `errore`, and
// reads as the end of the file.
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
    static constexpr unsigned int kFinestra = 16 * 1024;

    // Up to `quanti` bytes from `da` into `dove`; the bytes read.
    unsigned int Pread(char* dove, unsigned int quanti, std::uint64_t da);

    int m_fd;
    std::uint64_t m_dimensione;
    const std::string& m_percorso;
    std::string& m_errore;
    std::uint64_t m_posizione = 0;
    bool m_fallito = false;
    std::unique_ptr<char[]> m_finestra;  // kFinestra bytes, allocated at the first small read
    std::size_t m_inFinestra = 0;        // the bytes in it, read last from m_inizioFinestra
    std::uint64_t m_inizioFinestra = 0;
};

unsigned int FlussoFd::Pread(char* dove, unsigned int quanti, std::uint64_t da) {
    unsigned int letti = 0;
    while (letti < quanti) {
        const ssize_t n = pread(m_fd, dove + letti, quanti - letti, static_cast<off_t>(da + letti));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            m_fallito = true;
            m_errore = DescriviErrore(DA_TRADURRE("Motore", "Impossibile leggere il file"), m_percorso, errno);
            break;
        }
        if (n == 0) break;  // the file got shorter: what is there is read
        letti += static_cast<unsigned int>(n);
    }
    return letti;
}

TagLib::ByteVector FlussoFd::readBlock(unsigned long quanti) {
    if (m_fallito || m_posizione >= m_dimensione) return {};
    // A size read from a damaged file may ask for more than there is.
    const auto voluti = static_cast<unsigned int>(std::min<std::uint64_t>(quanti, m_dimensione - m_posizione));
    const bool dentro = m_posizione >= m_inizioFinestra &&
                        m_posizione + voluti <= m_inizioFinestra + m_inFinestra;
    if (!dentro && voluti < kFinestra) {
        if (!m_finestra) m_finestra.reset(new char[kFinestra]);  // not zeroed: only read bytes are used
        const auto pieni = static_cast<unsigned int>(std::min<std::uint64_t>(kFinestra, m_dimensione - m_posizione));
        m_inizioFinestra = m_posizione;
        m_inFinestra = Pread(m_finestra.get(), pieni, m_posizione);
        if (m_fallito) return {};
    }
    if (m_posizione >= m_inizioFinestra && m_posizione < m_inizioFinestra + m_inFinestra) {
        const auto da = static_cast<std::size_t>(m_posizione - m_inizioFinestra);
        const auto n = static_cast<unsigned int>(std::min<std::size_t>(voluti, m_inFinestra - da));
        if (n == voluti || voluti < kFinestra) {
            m_posizione += n;
            return TagLib::ByteVector(m_finestra.get() + da, n);
        }
    }
    TagLib::ByteVector dati(voluti, '\0');
    const unsigned int letti = Pread(dati.data(), voluti, m_posizione);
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

// An MP4 atom as TagLib's MP4 class takes it, with the children of the
// atoms it walks into.
struct AtomoMp4 {
    long inizio = 0;
    long lunghezza = 0;
    std::string nome;
    std::vector<AtomoMp4> figli;
};

// Reads the heads of the atom at the stream's position and of its children
// where TagLib walks into them, checked as TagLib checks them. False when
// TagLib would find the file damaged, and in the rarer cases this reading
// leaves to TagLib (a 64-bit size, a QuickTime "meta" without its version,
// nesting deeper than any real file).
bool AtomoLetto(TagLib::IOStream* flusso, long fineFile, int profondita, AtomoMp4& atomo) {
    static const std::array<std::string, 11> kContenitori = {"moov", "udta", "mdia", "meta", "ilst", "stbl",
                                                             "minf", "moof", "traf", "trak", "stsd"};
    atomo.inizio = flusso->tell();
    const TagLib::ByteVector testa = flusso->readBlock(8);
    if (testa.size() != 8) return false;
    long lunghezza = static_cast<long>(testa.toUInt(0U, true));
    if (lunghezza == 1) return false;
    if (lunghezza == 0) lunghezza = fineFile - atomo.inizio;
    if (lunghezza < 8 || lunghezza > fineFile - atomo.inizio) return false;
    atomo.lunghezza = lunghezza;
    atomo.nome.assign(testa.data() + 4, 4);
    const long fine = atomo.inizio + lunghezza;
    if (std::find(kContenitori.begin(), kContenitori.end(), atomo.nome) == kContenitori.end()) {
        flusso->seek(fine);
        return true;
    }
    if (profondita > 16) return false;
    if (atomo.nome == "meta") {
        const TagLib::ByteVector dopo = flusso->readBlock(8);
        if (dopo.size() < 8) return false;
        for (const char* figlio : {"hdlr", "ilst", "mhdr", "ctry", "lang"})
            if (dopo.mid(4, 4) == figlio) return false;
        flusso->seek(atomo.inizio + 12);
    } else if (atomo.nome == "stsd") {
        flusso->seek(8, TagLib::IOStream::Current);
    }
    while (flusso->tell() < fine) {
        atomo.figli.emplace_back();
        if (!AtomoLetto(flusso, fineFile, profondita + 1, atomo.figli.back())) return false;
    }
    return true;
}

// The first child named `nome`, as TagLib looks for it.
const AtomoMp4* Figlio(const std::vector<AtomoMp4>& atomi, const char* nome) {
    for (const AtomoMp4& atomo : atomi)
        if (atomo.nome == nome) return &atomo;
    return nullptr;
}

// The texts of one item of "ilst": every "data" atom in it marked UTF-8.
// False for anything else in it (TagLib reads that item).
bool TestiElemento(TagLib::IOStream* flusso, const AtomoMp4& elemento, TagLib::StringList& testi) {
    flusso->seek(elemento.inizio + 8);
    const TagLib::ByteVector dati = flusso->readBlock(static_cast<unsigned long>(elemento.lunghezza - 8));
    for (unsigned int pos = 0; pos < dati.size();) {
        if (dati.size() - pos < 16) return false;
        const unsigned int lunghezza = dati.toUInt(pos, true);
        if (lunghezza < 16 || lunghezza > dati.size() - pos || dati.mid(pos + 4, 4) != "data" ||
            dati.toUInt(pos + 8, true) != 1)
            return false;
        testi.append(TagLib::String(dati.mid(pos + 16, lunghezza - 16), TagLib::String::UTF8));
        pos += lunghezza;
    }
    return true;
}

// True for a free-form item ("----") whose name is none of the five keys
// the texts come from (a tagger's own data, say): TagLib's map would not
// take a text from it. False when its name is such a key or is not found
// in its first kilobyte.
bool LiberoEstraneo(TagLib::IOStream* flusso, const AtomoMp4& elemento) {
    flusso->seek(elemento.inizio + 8);
    const TagLib::ByteVector dati = flusso->readBlock(static_cast<unsigned long>(std::min(elemento.lunghezza - 8, 1024L)));
    for (unsigned int pos = 0; dati.size() - pos >= 12;) {
        const unsigned int lunghezza = dati.toUInt(pos, true);
        if (lunghezza < 12 || lunghezza > dati.size() - pos) return false;
        if (dati.mid(pos + 4, 4) == "name") {
            std::string nome(dati.data() + pos + 12, lunghezza - 12);
            for (char& c : nome) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            return !ChiaveLetta(nome);
        }
        pos += lunghezza;
    }
    return false;
}

// The texts of an MP4 file read from the five items they come from
// (moov/udta/meta/ilst), the others (a cover of several megabytes) stepped
// over unread, after the heads of the atoms TagLib walks are checked as it
// checks them. None when the file is not so plain (no "moov", an item twice,
// a free-form item that may name one of the texts, a value not marked
// UTF-8): TagLib's MP4 class reads it.
std::optional<Mappe> Mp4Semplice(TagLib::IOStream* flusso) {
    static const std::array<std::pair<const char*, const char*>, 5> kChiavi = {
        {{"\xA9nam", "TITLE"}, {"\xA9" "ART", "ARTIST"}, {"\xA9" "alb", "ALBUM"}, {"\xA9" "day", "DATE"},
         {"\xA9" "cmt", "COMMENT"}}};
    const long fineFile = flusso->length();
    std::vector<AtomoMp4> atomi;
    for (flusso->seek(0); flusso->tell() < fineFile;) {
        atomi.emplace_back();
        if (fineFile - flusso->tell() < 8 || !AtomoLetto(flusso, fineFile, 0, atomi.back())) return std::nullopt;
    }
    const AtomoMp4* ilst = Figlio(atomi, "moov");
    if (ilst == nullptr) return std::nullopt;
    for (const char* nome : {"udta", "meta", "ilst"})
        if (ilst != nullptr) ilst = Figlio(ilst->figli, nome);
    TagLib::PropertyMap mappa;
    for (const AtomoMp4& elemento : ilst != nullptr ? ilst->figli : std::vector<AtomoMp4>{}) {
        if (elemento.nome == "----" && !LiberoEstraneo(flusso, elemento)) return std::nullopt;
        for (const auto& [nome, chiave] : kChiavi) {
            if (elemento.nome != nome) continue;
            TagLib::StringList testi;
            if (mappa.contains(chiave) || !TestiElemento(flusso, elemento, testi)) return std::nullopt;
            if (!testi.isEmpty()) mappa[chiave] = testi;
        }
    }
    return Mappe{mappa};
}

std::optional<Mappe> DiFlac(TagLib::IOStream* flusso, bool snelli) {
    if (snelli)
        if (auto mappe = FlacSemplice(flusso)) return mappe;
    flusso->seek(0);
    TagLib::FLAC::File file(flusso, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid()) return std::nullopt;
    Mappe mappe;
    if (file.hasXiphComment()) mappe.push_back(file.xiphComment()->properties());
    if (file.hasID3v2Tag()) mappe.push_back(file.ID3v2Tag()->properties());
    return mappe;
}

// The GUIDs of the ASF objects that hold lists of attributes, with the
// least bytes each record of theirs takes.
const std::array<std::pair<TagLib::ByteVector, long>, 3>& AsfListe() {
    static const std::array<std::pair<TagLib::ByteVector, long>, 3> liste = {
        {{TagLib::ByteVector("\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16), 6},
         {TagLib::ByteVector("\xEA\xCB\xF8\xC5\xAF[wH\204g\xAA\214D\xFAL\xCA", 16), 12},
         {TagLib::ByteVector("\224\034#D\230\224\321I\241A\x1d\x13NEpT", 16), 12}}};
    return liste;
}

// After an object whose size runs past the file's end TagLib reads on from
// its head, wherever that falls: every list of attributes in the rest of
// the file (up to 16 MiB of it) must have a count that fits in the bytes
// after it.
bool AsfRestoSano(TagLib::IOStream* flusso, long da) {
    flusso->seek(da);
    const TagLib::ByteVector resto = flusso->readBlock(static_cast<unsigned long>(std::min(flusso->length() - da, 16L << 20)));
    for (const auto& [guid, minimo] : AsfListe()) {
        for (int p = resto.find(guid); p >= 0; p = resto.find(guid, static_cast<unsigned int>(p) + 1)) {
            const auto dopo = static_cast<long>(resto.size()) - p - 26;
            if (dopo >= 0 && resto.toUShort(static_cast<unsigned int>(p) + 24, false) * minimo > dopo) return false;
        }
    }
    return true;
}

// The objects of an ASF header (and of its extension) from `da` to the
// end its head declares, `a`, each checked: a size under the 24 bytes of
// its own head or past the end declared for it, or a list of attributes
// whose count cannot fit in the bytes the object has in the file (each
// record takes at least `minimo` bytes beside its count). TagLib takes such
// a size or count as it is and reads on from where it stands, up to 65,535
// empty attributes at a time: seconds and tens of megabytes for a file of a
// few kilobytes, found damaged all the same. False at the first such object;
// from an object cut short by the file's end (a truncated file, or a size
// that is nonsense) the rest of the file is searched instead.
bool AsfOggetti(TagLib::IOStream* flusso, long da, long a, int profondita) {
    static const TagLib::ByteVector estensione("\xb5\x03\xbf_.\xa9\xcf\x11\x8e\xe3\x00\xc0\x0c Se", 16);
    const long file = flusso->length();
    while (std::min(a, file) - da >= 24) {
        flusso->seek(da);
        const TagLib::ByteVector testa = flusso->readBlock(26);
        if (testa.size() < 24) return true;
        const unsigned long long dimensione = testa.toLongLong(16U, false);
        if (dimensione < 24 || dimensione > static_cast<unsigned long long>(a - da)) return false;
        const long dichiarata = da + static_cast<long>(dimensione);
        if (dichiarata > file) return AsfRestoSano(flusso, da + 24);
        const long fine = dichiarata;
        const TagLib::ByteVector guid = testa.mid(0, 16);
        long minimo = 0;
        for (const auto& [lista, minimoLista] : AsfListe())
            if (guid == lista) minimo = minimoLista;
        if (minimo > 0 && testa.size() == 26 && testa.toUShort(24U, false) * minimo > fine - da - 26) return false;
        if (guid == estensione && profondita == 0 && !AsfOggetti(flusso, da + 46, dichiarata, 1)) return false;
        da = dichiarata;
    }
    return true;
}

// ASF keeps one artist in its content description; the others a tagger
// wrote (as WMA taggers write several) are "Author" attributes, which
// TagLib's map leaves out: they join the first.
std::optional<Mappe> DiAsf(TagLib::IOStream* flusso) {
    flusso->seek(0);
    const TagLib::ByteVector testa = flusso->readBlock(30);
    const unsigned long long intestazione = testa.size() == 30 ? testa.toLongLong(16U, false) : 0;
    const long fine = static_cast<long>(std::min<unsigned long long>(intestazione, LONG_MAX));
    if (testa.size() == 30 && !AsfOggetti(flusso, 30, fine, 0)) return std::nullopt;
    flusso->seek(0);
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
std::optional<Mappe> MappeDi(TagLib::IOStream* flusso, FormatoAudio formato, bool snelli) {
    using namespace TagLib;
    switch (formato) {
    case FormatoAudio::Flac: return DiFlac(flusso, snelli);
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
        if (snelli && (formato == FormatoAudio::Vorbis || formato == FormatoAudio::Opus))
            if (auto mappe = OggSemplice(flusso, formato)) return mappe;
        for (const Lettura leggi : ordine)
            if (auto mappe = leggi(flusso)) return mappe;
        return std::nullopt;
    }
    case FormatoAudio::Mp4:
        if (snelli)
            if (auto mappe = Mp4Semplice(flusso)) return mappe;
        return Sola<MP4::File>(flusso);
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

void Leggi(TagLib::IOStream* flusso, FormatoAudio formato, TestiTag& testi, bool snelli = true) {
    testi = TestiTag{};
    const std::optional<Mappe> mappe = MappeDi(flusso, formato, snelli);
    if (!mappe) return;
    testi.esito = TestiTag::Esito::Letto;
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
                   TestiTag& testi) {
    testi = TestiTag{};
    if (dimensione == 0) return;  // nothing to read: no tag
    std::string errore;
    FlussoFd flusso(fd, dimensione, percorso, errore);
    Leggi(&flusso, formato, testi);
    if (!flusso.Fallito()) return;
    testi = TestiTag{};
    testi.esito = TestiTag::Esito::Errore;
    testi.errore = std::move(errore);
}

void LeggiTagAudio(std::string_view file, FormatoAudio formato, TestiTag& testi) {
    testi = TestiTag{};
    if (file.empty()) return;
    TagLib::ByteVectorStream flusso(TagLib::ByteVector(file.data(), static_cast<unsigned int>(file.size())));
    Leggi(&flusso, formato, testi);
}

void LeggiTagAudioConTagLib(std::string_view file, FormatoAudio formato, TestiTag& testi) {
    testi = TestiTag{};
    if (file.empty()) return;
    TagLib::ByteVectorStream flusso(TagLib::ByteVector(file.data(), static_cast<unsigned int>(file.size())));
    Leggi(&flusso, formato, testi, false);
}

}  // namespace rubricanto
