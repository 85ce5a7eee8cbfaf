#include "platform/id3v2.h"

#include "core/traduzione.h"

#include "platform/descrittore.h"
#include "platform/testo_taglib.h"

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
#include <cerrno>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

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

// What a frame of a version 2.3 or 2.4 tag gives.
enum class DatoFrame {
    Titolo,
    Artista,
    Album,
    Anno,      // TDRC (TagLib names 2.3's TYER and 2.2's TYE so), or TYER also in 2.4, where some taggers still write it
    Commento,
    PerAnno,   // a date piece TagLib joins to the year (TDAT, TIME); no text of its own
};

struct FrameDiTesti {
    std::string_view nome;
    DatoFrame dato;
};

// The frames the texts come from, in versions 2.3 and 2.4: the one list
// the frame factory, the walk and the record read.
constexpr std::array<FrameDiTesti, 8> kFrameDiTesti = {{{"TIT2", DatoFrame::Titolo},
                                                        {"TPE1", DatoFrame::Artista},
                                                        {"TALB", DatoFrame::Album},
                                                        {"TDRC", DatoFrame::Anno},
                                                        {"TYER", DatoFrame::Anno},
                                                        {"COMM", DatoFrame::Commento},
                                                        {"TDAT", DatoFrame::PerAnno},
                                                        {"TIME", DatoFrame::PerAnno}}};

// What the frame named `nome` gives; empty when it is none of the table's.
std::optional<DatoFrame> DatoDi(std::string_view nome) {
    for (const FrameDiTesti& f : kFrameDiTesti)
        if (f.nome == nome) return f.dato;
    return std::nullopt;
}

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
        // Version 2.2 names (those of the table, three letters long), also
        // met inside version 2.3 tags written by some players.
        static constexpr std::array<std::string_view, 7> k22 = {"TT2", "TP1", "TAL", "TYE", "TDA", "TIM", "COM"};
        const TagLib::ByteVector id = intestazione->frameID();
        const std::string_view nome(id.data(), id.size());
        const bool letto = intestazione->version() < 3 ? std::find(k22.begin(), k22.end(), nome) != k22.end()
                                                       : DatoDi(nome).has_value();
        if (!letto) return false;
        return TagLib::ID3v2::FrameFactory::updateFrame(intestazione);
    }
};

// A text as the record holds it, absent when empty. Its UTF-8 comes from
// InUtf8, well-formed by construction, so it is not checked again here.
std::optional<std::string> Testo(std::string t) {
    if (t.empty()) return std::nullopt;
    return t;
}

// The values of a text frame joined with " / ", empty ones left out.
std::optional<std::string> Valori(const TagLib::ID3v2::TextIdentificationFrame& frame) {
    // fieldList() hands back a copy sharing the frame's list; walked const,
    // it stays shared (a non-const walk would copy every value first).
    const TagLib::StringList valori = frame.fieldList();
    std::string unito;
    for (const TagLib::String& valore : valori) {
        if (valore.isEmpty()) continue;
        if (unito.empty()) {
            unito = InUtf8(valore);
            continue;
        }
        unito += " / ";
        unito += InUtf8(valore);
    }
    return Testo(std::move(unito));
}

std::optional<std::string> Anno(const std::optional<std::string>& data) {
    if (!data) return std::nullopt;
    std::string anno = AnnoDaData(*data);
    if (anno.empty()) return std::nullopt;
    return anno;
}

// The texts of the frames they come from, taken in the tag's order: the
// first decoded frame of each text, and the first COMM frame with an empty
// description, else the first one. Each text is taken as its frame is
// met, so that no frame outlives its turn.
class FrameLetti {
public:
    // Takes the frame's text when it gives one not found yet.
    void Considera(const TagLib::ID3v2::Frame* frame) {
        const TagLib::ByteVector id = frame->frameID();
        Considera(frame, std::string_view(id.data(), id.size()));
    }
    // The same for a frame whose name, `nome`, is known.
    void Considera(const TagLib::ID3v2::Frame* frame, std::string_view nome) {
        const std::optional<DatoFrame> dato = DatoDi(nome);
        if (!dato || *dato == DatoFrame::PerAnno) return;
        if (*dato == DatoFrame::Commento) return Commento(dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(frame));
        const auto* testo = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame);
        if (testo == nullptr) return;  // encrypted, or not decoded
        Campo& campo = CampoDi(*dato);
        if (campo.preso) return;
        campo.preso = true;
        campo.testo = Valori(*testo);
    }

    // Nothing further on in the tag could change what was taken.
    bool Completi() const {
        return m_titolo.preso && m_artista.preso && m_album.preso && m_data.preso && m_commentoPreferito;
    }

    // Hands the texts to the record. Returns true when nothing more could be
    // found further on: all five fields are there, the comment the preferred one.
    bool Trascrivi(TestiTag& testi) {
        testi.titolo = std::move(m_titolo.testo);
        testi.artista = std::move(m_artista.testo);
        testi.album = std::move(m_album.testo);
        testi.anno = Anno(m_data.testo);
        testi.commento = std::move(m_commento);
        return testi.Completi() && m_commentoPreferito;
    }

private:
    struct Campo {
        bool preso = false;
        std::optional<std::string> testo;
    };

    // The text a frame of the table gives (neither the comment nor a date piece).
    Campo& CampoDi(DatoFrame dato) {
        switch (dato) {
        case DatoFrame::Titolo: return m_titolo;
        case DatoFrame::Artista: return m_artista;
        case DatoFrame::Album: return m_album;
        default: return m_data;
        }
    }

    void Commento(const TagLib::ID3v2::CommentsFrame* frame) {
        if (frame == nullptr || m_commentoPreferito) return;
        const bool preferito = frame->description().isEmpty();
        if (!preferito && m_commentoPreso) return;
        m_commentoPreso = true;
        m_commentoPreferito = preferito;
        m_commento = Testo(InUtf8(frame->text()));
    }

    Campo m_titolo, m_artista, m_album, m_data;
    std::optional<std::string> m_commento;
    bool m_commentoPreso = false;
    bool m_commentoPreferito = false;  // its description is empty
};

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

// A tag whose header sets none of its flags (no unsynchronisation of the
// whole tag, no extended header, no footer), in version 2.3 or 2.4, is
// nothing but frames and padding: its frames can be taken one at a time,
// as TagLib's tag class reads them, without building the whole tag.
bool SoloFrame(const TagLib::ID3v2::Header& intestazione) {
    const unsigned int versione = intestazione.majorVersion();
    return (versione == 3 || versione == 4) && !intestazione.unsynchronisation() &&
           !intestazione.extendedHeader() && !intestazione.experimentalIndicator() && !intestazione.footerPresent();
}

constexpr unsigned int kIntestazioneFrame = 10;  // a frame header's bytes in versions 2.3 and 2.4

// Four bytes that name a frame, as TagLib's frame header checks them.
bool NomeDiFrame(std::string_view nome) {
    const auto valido = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    return nome.size() == 4 && std::all_of(nome.begin(), nome.end(), valido);
}

// The ten bytes of a frame header, copied out of the bytes read (which
// move when more are read).
using TestaFrame = std::array<char, kIntestazioneFrame>;

std::string_view Nome(const TestaFrame& testa) { return {testa.data(), 4}; }

// The size TagLib's frame header reads from a frame header of a version 2.3
// or 2.4 tag taken alone (with nothing after it, so never as iTunes writes it).
std::uint64_t DimensioneFrame(const TestaFrame& testa, unsigned int versione) {
    return DimensioneFrameID3v2(testa.data() + 4, versione);
}

// The size of the frame whose header is `testa` (and whose size TagLib
// reads as `dimensione`), with `disponibili` bytes of the tag from its start
// on, when it is one no text comes from and the frame factory would surely
// make a frame of it (a name of capitals and digits, a size that fits): such
// a frame is stepped over without being made. Zero for every other frame:
// the factory decides.
unsigned int DaSaltare(const TestaFrame& testa, unsigned int dimensione, std::uint64_t disponibili) {
    const std::string_view nome = Nome(testa);
    const std::optional<DatoFrame> dato = DatoDi(nome);
    if ((dato && *dato != DatoFrame::PerAnno) || !NomeDiFrame(nome)) return 0;
    return dimensione > 4 && dimensione + std::uint64_t{kIntestazioneFrame} <= disponibili ? dimensione : 0;
}

// A text frame made as the frame factory makes it, for the frames whose
// making needs nothing of the factory's own steps.
class FrameDiTesto : public TagLib::ID3v2::TextIdentificationFrame {
public:
    FrameDiTesto(const TagLib::ByteVector& dati, AccessoFrame::Intestazione* intestazione)
        : TagLib::ID3v2::TextIdentificationFrame(dati, intestazione) {}
};

// The frame at the start of `resto` (its header's bytes `testa`, its size
// `dimensione`, in a tag of version `versione`), when it is one the factory
// would make with no step of its own: a title, artist, album, year or
// comment frame with no flag set and a size that fits. Null for every
// other frame: the factory makes it. A comment frame is made by its own
// constructor, which reads its header as 2.4 does: the same as 2.3 for the
// sizes below 128 it is taken with.
std::unique_ptr<TagLib::ID3v2::Frame> FrameSemplice(const TagLib::ByteVector& resto, const TestaFrame& testa,
                                                    unsigned int versione, std::uint64_t dimensione) {
    if (resto.size() < kIntestazioneFrame || testa[8] != 0 || testa[9] != 0) return nullptr;
    if (dimensione == 0 || dimensione > resto.size()) return nullptr;
    const std::optional<DatoFrame> dato = DatoDi(Nome(testa));
    if (!dato || *dato == DatoFrame::PerAnno) return nullptr;
    if (*dato == DatoFrame::Commento)
        return dimensione < 128 ? std::make_unique<TagLib::ID3v2::CommentsFrame>(resto) : nullptr;
    // The header from its own ten bytes: given more, TagLib's header would look past the frame.
    return std::make_unique<FrameDiTesto>(resto,
                                          new AccessoFrame::Intestazione(resto.mid(0, kIntestazioneFrame), versione));
}

// Reads, with TagLib's tag class, the texts of the tag whose bytes, from
// its header on, are `dati` (in whole or the beginning of it). Returns what
// FrameLetti::Trascrivi returns.
bool Analizza(const TagLib::ID3v2::Header& intestazione, const TagLib::ByteVector& dati, TestiTag& testi) {
    TagLib::ByteVectorStream flusso(PerTagLib(intestazione, dati));
    FileInMemoria file(&flusso);
    const TagLib::ID3v2::Tag tag(&file, 0, &SoloTesti::Istanza());
    FrameLetti frame;
    for (const TagLib::ID3v2::Frame* letto : tag.frameList()) frame.Considera(letto);
    return frame.Trascrivi(testi);
}

// The bytes read of a tag, in a space each thread keeps from one file to
// the next: a new block of a few kilobytes for every file, zeroed and then
// read into, costs more than the reading once TagLib has freed its hundreds
// of small ones. A large space is let go.
class Letti {
public:
    Letti() : m_spazio(SpazioDelThread()) {}
    ~Letti() {
        if (m_spazio.size() > kTenuto) m_spazio = TagLib::ByteVector();
    }
    Letti(const Letti&) = delete;
    Letti& operator=(const Letti&) = delete;

    std::size_t Quanti() const { return m_lunghezza; }
    // Where `quanti` more bytes go, after those read.
    char* Posto(std::size_t quanti) {
        if (m_spazio.size() < m_lunghezza + quanti) m_spazio.resize(static_cast<unsigned int>(m_lunghezza + quanti));
        return m_spazio.data() + m_lunghezza;
    }
    void Aggiunti(std::size_t n) { m_lunghezza += n; }
    void Taglia(std::uint64_t n) { m_lunghezza = static_cast<std::size_t>(std::min<std::uint64_t>(m_lunghezza, n)); }
    // The bytes read, in place; valid until more are read.
    const char* Dati(std::size_t da = 0) const { return std::as_const(m_spazio).data() + da; }
    // The bytes read, shared with the space (no copy). A view must not be
    // kept while more are read: the space, shared, would be copied whole.
    TagLib::ByteVector Vista() const { return m_spazio.mid(0, static_cast<unsigned int>(m_lunghezza)); }
    TagLib::ByteVector Vista(std::size_t da, std::size_t quanti) const {
        return m_spazio.mid(static_cast<unsigned int>(da), static_cast<unsigned int>(quanti));
    }

private:
    static TagLib::ByteVector& SpazioDelThread() {
        thread_local TagLib::ByteVector spazio;
        return spazio;
    }

    TagLib::ByteVector& m_spazio;
    std::size_t m_lunghezza = 0;
};

// The bytes of a tag read where the walk over its frames needs them, one
// stretch at a time, so that a frame no text comes from (a cover) is stepped
// over without being read. Offsets are from the start of the file.
template <typename Lettore>
class TrattoTag {
public:
    // `letti` holds the first `letti.Quanti()` bytes of the file; `fine` is
    // where the bytes the walk may use end.
    TrattoTag(Lettore& leggi, Letti& letti, std::uint64_t fine, std::size_t passo, std::string& errore)
        : m_leggi(leggi), m_letti(letti), m_fine(fine), m_passo(passo), m_errore(errore),
          m_fineTratto(letti.Quanti()) {}

    bool Fallita() const { return m_fallita; }

    // Makes bytes [da, a) available, reading a stretch from `da` when they are
    // not; false when the file ended before them or could not be read.
    bool Assicura(std::uint64_t da, std::uint64_t a) {
        if (da >= m_inizio && a <= m_fineTratto) return true;
        const std::uint64_t fino = std::min(m_fine, std::max(a, da + m_passo));
        const auto quanti = static_cast<std::size_t>(fino - da);
        m_letti.Taglia(0);
        const std::ptrdiff_t n = m_leggi(da, m_letti.Posto(quanti), quanti, m_errore);
        m_fallita = n < 0;
        m_letti.Aggiunti(n < 0 ? 0 : static_cast<std::size_t>(n));
        m_inizio = da;
        m_fineTratto = da + m_letti.Quanti();
        return !m_fallita && a <= m_fineTratto;
    }

    // The bytes from `da` on, made available by Assicura; valid until the next Assicura.
    const char* Dati(std::uint64_t da) const { return m_letti.Dati(static_cast<std::size_t>(da - m_inizio)); }
    // Bytes [da, da + quanti), made available by Assicura.
    TagLib::ByteVector Vista(std::uint64_t da, std::uint64_t quanti) const {
        return m_letti.Vista(static_cast<std::size_t>(da - m_inizio), static_cast<std::size_t>(quanti));
    }

private:
    Lettore& m_leggi;
    Letti& m_letti;
    std::uint64_t m_fine;
    std::size_t m_passo;
    std::string& m_errore;
    std::uint64_t m_inizio = 0;
    std::uint64_t m_fineTratto;
    bool m_fallita = false;
};

enum class Passi { Finiti, Rinuncia, Errore };

// Whether TagLib could take the size of the 2.4 frame at `posizione` (over
// 127 as a sync-safe number, `dimensione`) as iTunes writes it, a plain
// number: it does when no frame name follows the frame at the sync-safe
// size and one follows it at the plain size. Finiti when it could not (the
// sync-safe size holds), Rinuncia when it could.
template <typename Lettore>
Passi DimensioneComeiTunes(const TestaFrame& testa, std::uint64_t posizione, std::uint64_t dimensione,
                           std::uint64_t corpo, TrattoTag<Lettore>& tratto) {
    const auto nomeA = [&](std::uint64_t dove, bool& nome) {
        nome = false;
        if (dove + 4 > corpo) return true;  // past the tag: no name
        if (!tratto.Assicura(kIntestazione + dove, kIntestazione + dove + 4)) return false;
        nome = NomeDiFrame(std::string_view(tratto.Dati(kIntestazione + dove), 4));
        return true;
    };
    const auto esito = [&] { return tratto.Fallita() ? Passi::Errore : Passi::Rinuncia; };
    bool nome = false;
    if (!nomeA(posizione + kIntestazioneFrame + dimensione, nome)) return esito();
    if (nome) return Passi::Finiti;
    if (!nomeA(posizione + kIntestazioneFrame + DimensioneFrame(testa, 3), nome)) return esito();
    return nome ? Passi::Rinuncia : Passi::Finiti;
}

// Walks the frames of a tag with no flags set, as TagLib's tag class does
// (up to the padding, the end, or a frame the factory refuses; here also
// until every text has its frame), reading only the frame headers and the
// frames a text may come from. TagLib takes a 2.4 frame's size from the
// frame's own bytes, except when it is over 127 and no frame name follows it
// (then it may take the size as iTunes writes it); a frame is made from its
// own bytes, except when it has a flag (a data length, compression) that
// lets TagLib read past it.
// In those cases the walk gives up (Rinuncia) and the whole tag is read.
// `fine`: the offset in the file where the bytes the walk may use end.
template <typename Lettore>
Passi LeggiAPezzi(const TagLib::ID3v2::Header& intestazione, TrattoTag<Lettore>& tratto, std::uint64_t fine,
                  FrameLetti& letti) {
    const unsigned int versione = intestazione.majorVersion();
    const std::uint64_t corpo = fine > kIntestazione ? fine - kIntestazione : 0;
    std::uint64_t posizione = 0;
    const auto inFile = [](std::uint64_t p) { return kIntestazione + p; };
    while (corpo > kIntestazioneFrame && posizione < corpo - kIntestazioneFrame && !letti.Completi()) {
        if (!tratto.Assicura(inFile(posizione), inFile(posizione + kIntestazioneFrame)))
            return tratto.Fallita() ? Passi::Errore : Passi::Rinuncia;
        TestaFrame testa;
        std::copy_n(tratto.Dati(inFile(posizione)), testa.size(), testa.begin());
        if (testa[0] == 0) return Passi::Finiti;  // the padding
        const std::uint64_t dimensione = DimensioneFrame(testa, versione);
        if (versione == 4 && dimensione > 127) {
            const Passi passo = DimensioneComeiTunes(testa, posizione, dimensione, corpo, tratto);
            if (passo != Passi::Finiti) return passo;
        }
        const std::uint64_t disponibili = corpo - posizione;
        if (const unsigned int salto = DaSaltare(testa, static_cast<unsigned int>(dimensione), disponibili)) {
            posizione += salto + kIntestazioneFrame;
            continue;
        }
        if (testa[8] != 0 || testa[9] != 0) return Passi::Rinuncia;
        const std::uint64_t quanti = std::min(disponibili, kIntestazioneFrame + dimensione + 4);
        if (!tratto.Assicura(inFile(posizione), inFile(posizione + quanti)))
            return tratto.Fallita() ? Passi::Errore : Passi::Rinuncia;
        const TagLib::ByteVector resto = tratto.Vista(inFile(posizione), quanti);
        std::unique_ptr<TagLib::ID3v2::Frame> frame = FrameSemplice(resto, testa, versione, dimensione);
        const bool semplice = frame != nullptr;  // made under the name it has here
        if (!semplice) frame.reset(SoloTesti::Istanza().createFrame(resto, &intestazione));
        if (!frame || frame->size() == 0) return Passi::Finiti;
        posizione += frame->size() + kIntestazioneFrame;
        if (semplice)
            letti.Considera(frame.get(), Nome(testa));
        else
            letti.Considera(frame.get());
    }
    return Passi::Finiti;
}

// Where the bytes come from: `leggi(posizione, dove, quanti, errore)` reads
// at most `quanti` bytes at `posizione` into `dove` and returns how many
// (fewer at the end of the file), or -1 with the reason in `errore`. The tag
// is read in stages, each parsed before the next is read, so that what a
// tag holds after its texts (a cover) is read only when a field is still missing.
template <typename Lettore>
void LeggiDa(std::uint64_t dimensione, Lettore&& leggi, const LimitiID3v2& limiti, StradaID3v2 strada,
             TestiTag& testi) {
    testi = TestiTag{};
    Letti letti;
    const auto fino = [&](std::uint64_t fine) {
        if (fine <= letti.Quanti()) return true;
        const auto quanti = static_cast<std::size_t>(fine - letti.Quanti());
        const std::ptrdiff_t n = leggi(letti.Quanti(), letti.Posto(quanti), quanti, testi.errore);
        if (n < 0) return false;
        letti.Aggiunti(static_cast<std::size_t>(n));
        return true;
    };
    const auto fallita = [&] {
        std::string errore = std::move(testi.errore);
        testi = TestiTag{};
        testi.esito = TestiTag::Esito::Errore;
        testi.errore = std::move(errore);
    };

    if (!fino(std::min<std::uint64_t>(dimensione, std::max(limiti.primaLettura, kIntestazione)))) return fallita();
    if (letti.Quanti() < kIntestazione) return;
    if (std::string_view(letti.Dati(), 3) != "ID3") return;  // TagLib's Header::fileIdentifier()
    const TagLib::ID3v2::Header intestazione(letti.Vista(0, kIntestazione));
    if (intestazione.tagSize() == 0) return;  // not a valid header
    testi.esito = TestiTag::Esito::Letto;

    // A size that runs past the end of the file is cut there.
    const std::uint64_t totale = std::min<std::uint64_t>(intestazione.completeTagSize(), dimensione);
    letti.Taglia(totale);
    if (strada == StradaID3v2::Migliore && SoloFrame(intestazione)) {
        const std::uint64_t fine = std::min<std::uint64_t>(totale, limiti.massimo);
        letti.Taglia(fine);
        TrattoTag<std::remove_reference_t<Lettore>> tratto(leggi, letti, fine,
                                                            std::max(limiti.primaLettura, kIntestazione), testi.errore);
        FrameLetti frame;
        switch (LeggiAPezzi(intestazione, tratto, fine, frame)) {
        case Passi::Finiti:
            frame.Trascrivi(testi);
            return;
        case Passi::Errore:
            return fallita();
        case Passi::Rinuncia:  // the whole tag is read from its start, in stages, by TagLib's tag class
            letti.Taglia(0);
            if (!fino(std::min<std::uint64_t>(totale, std::max(limiti.primaLettura, kIntestazione)))) return fallita();
            break;
        }
    }
    for (const std::size_t limite : {limiti.tratto, limiti.massimo}) {
        if (Analizza(intestazione, letti.Vista(), testi) || letti.Quanti() >= totale ||
            letti.Quanti() >= limiti.massimo)
            return;
        if (!fino(std::min<std::uint64_t>(totale, std::min(limite, limiti.massimo)))) return fallita();
    }
    Analizza(intestazione, letti.Vista(), testi);
}

}  // namespace

std::uint32_t DimensioneFrameID3v2(const char* quattro, unsigned int versione) {
    const auto byte = [quattro](int i) { return std::uint32_t{static_cast<unsigned char>(quattro[i])}; };
    const std::uint32_t semplice = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if (versione != 4 || (semplice & 0x80808080U) != 0) return semplice;
    return byte(0) << 21 | byte(1) << 14 | byte(2) << 7 | byte(3);
}

std::string AnnoDaData(std::string_view data) {
    std::size_t cifre = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        cifre = (data[i] >= '0' && data[i] <= '9') ? cifre + 1 : 0;
        if (cifre == 4) return std::string(data.substr(i - 3, 4));
    }
    return {};
}

void LeggiID3v2(int fd, std::uint64_t dimensione, const std::string& percorso, TestiTag& testi,
                const LimitiID3v2& limiti) {
    const auto leggi = [fd, &percorso](std::uint64_t posizione, char* dove, std::size_t quanti,
                                        std::string& errore) -> std::ptrdiff_t {
        // A file that got shorter gives what is there.
        const std::ptrdiff_t letti = LeggiInPosizione(fd, dove, quanti, posizione);
        if (letti < 0) errore = DescriviErrore(DA_TRADURRE("Motore", "Impossibile leggere il file"), percorso, errno);
        return letti;
    };
    LeggiDa(dimensione, leggi, limiti, StradaID3v2::Migliore, testi);
}

void LeggiID3v2(std::string_view file, TestiTag& testi, const LimitiID3v2& limiti, StradaID3v2 strada) {
    const auto leggi = [file](std::uint64_t posizione, char* dove, std::size_t quanti, std::string&) -> std::ptrdiff_t {
        if (posizione >= file.size()) return 0;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(quanti, file.size() - posizione));
        std::copy_n(file.data() + posizione, n, dove);
        return static_cast<std::ptrdiff_t>(n);
    };
    LeggiDa(file.size(), leggi, limiti, strada, testi);
}

}  // namespace rubricanto
