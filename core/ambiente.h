#pragma once

// The small interfaces through which the core reaches the outside world.
// The windows, the command line and the tests each give their own.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

// A directory that cannot be opened or read. Its text describes the failure.
class ErroreDirectory : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be created, opened or written. Its text describes the
// failure (the file's name and the system's reason).
class ErroreFile : public std::runtime_error {
public:
    explicit ErroreFile(const std::string& testo, int codice = 0)
        : std::runtime_error(testo), m_codice(codice) {}
    int Codice() const { return m_codice; }

private:
    int m_codice;
};

// A save's target that could not be opened or created: nothing was written
// and the target is as it was. Its text is the system's reason.
class ErroreApertura : public ErroreFile {
public:
    using ErroreFile::ErroreFile;
};

// A save that was to make a new file, not to replace one, found a file of
// the target's name there (it appeared while the list was being made or
// written): nothing was replaced and that file is as it was.
class ErroreFileEsistente : public ErroreFile {
public:
    using ErroreFile::ErroreFile;
};

// ---- File services: where the lists are saved ----------------------------

// Where a writer puts its bytes.
class Uscita {
public:
    virtual ~Uscita() = default;
    // Throws ErroreFile when the bytes cannot be written.
    virtual void Scrivi(std::string_view byte) = 0;
};

// A file that is appended to in place.
class FileEsistente {
public:
    virtual ~FileEsistente() = default;
    virtual std::uint64_t Dimensione() = 0;
    virtual std::string Leggi(std::uint64_t posizione, std::size_t quanti) = 0;
    virtual void ScriviA(std::uint64_t posizione, std::string_view byte) = 0;
    virtual void Tronca(std::uint64_t dimensione) = 0;
    // Puts what was written on the disk; throws ErroreFile when it cannot.
    virtual void Completa() {}
};

// The file a new list goes to. Where it can, the list is written to a new
// file beside the target, which takes the target's place only once whole:
// until Completa returns, the target is the old file, whole.
class FileDestinazione : public Uscita {
public:
    // Everything is written: puts it on the disk and in the target's place.
    // Throws ErroreFile when any step fails (ErroreFileEsistente when a file
    // that was not to be replaced took the target's name meanwhile); the
    // target is then as it was.
    virtual void Completa() = 0;
    // Gives up the save before Completa: the target is left (or put back)
    // as it was. Returns a sentence for the failure's message when the
    // target could not be kept whole; empty otherwise.
    virtual std::string Abbandona() = 0;
};

// The file an append goes to: appended bytes reach the disk in Completa.
class FileAccodato : public FileEsistente {
public:
    // Closes the file; throws ErroreFile when closing reports a failure.
    virtual void Chiudi() = 0;
};

class ServiziFile {
public:
    virtual ~ServiziFile() = default;
    // A file (anything but a folder) of that name exists.
    virtual bool EsisteFile(const std::string& percorso) = 0;
    // The target of a new list. `sostituibile`: a file of that name may be
    // replaced (the user said so); otherwise the target did not exist when
    // the user was asked, and a file of that name found there, when the
    // target is opened or when the new list takes its place, is left as it
    // is: ErroreFileEsistente. Throws ErroreApertura.
    virtual std::unique_ptr<FileDestinazione> Sostituisci(const std::string& percorso, bool sostituibile) = 0;
    // An existing file opened for an append. Throws ErroreApertura.
    virtual std::unique_ptr<FileAccodato> Accoda(const std::string& percorso) = 0;
};

struct DatiFile {
    std::uint64_t dimensione = 0;
    std::int64_t modifica = 0;  // seconds since the epoch (UTC)
};

// The result of reading the end of a file.
struct CodaFile {
    // Superflua: not read, as the ID3v2 tag read with it gave all five texts
    // the end's ID3v1 block could have given.
    enum class Esito { Letta, TroppoCorto, Errore, Superflua };
    Esito esito = Esito::Errore;
    std::string byte;    // the bytes read when Letta
    std::string errore;  // the failure's description when Errore (names the file)
};

// The five texts of a file's full tag, as UTF-8: the ID3v2 tag at the start
// of an MP3 file, or the tag of another audio format (FormatoAudio). Each is
// absent when the tag has no such field (or one that gives no text).
struct TestiID3v2 {
    enum class Esito {
        Nessuno,  // no tag in the file (or none was asked)
        Letto,    // a tag was read, in whole or in part
        Errore,   // the file could not be read
    };
    Esito esito = Esito::Nessuno;
    std::optional<std::string> titolo;
    std::optional<std::string> artista;
    std::optional<std::string> album;
    std::optional<std::string> anno;
    std::optional<std::string> commento;
    std::string errore;  // the failure's description when Errore (names the file)

    // Every text is there: an ID3v1 block has nothing to add.
    bool Completi() const { return titolo && artista && album && anno && commento; }
};

// The audio formats whose tags are read, chosen by a file's extension.
enum class FormatoAudio {
    Nessuno,
    Mp3,
    Flac,      // .flac: Vorbis comments, and an ID3v2 tag when there is one
    OggFlac,   // .oga: FLAC in Ogg (or else Vorbis)
    Vorbis,    // .ogg
    Opus,      // .opus
    Speex,     // .spx
    Mp4,       // .m4a, .m4b, .mp4, .aac: the ilst items
    Asf,       // .wma, .asf: the ASF attributes
    Ape,       // .ape: APEv2
    WavPack,   // .wv: APEv2
    Musepack,  // .mpc: APEv2
    Aiff,      // .aif, .aiff: the ID3v2 chunk
    Wav,       // .wav: the ID3v2 chunk, then the INFO list
};

// What the walk asks of each file it records.
struct RichiestaFile {
    std::size_t coda = 0;  // bytes of the file's end to read (the ID3v1 block); 0: none
    bool id3v2 = false;    // the ID3v2 tag at the start of the file
    // The tag of a file of this format other than MP3 (into FattiFile::id3v2).
    FormatoAudio tag = FormatoAudio::Nessuno;
};

// What was read of one file.
struct FattiFile {
    bool letti = false;  // `dati` holds the file's size and time
    DatiFile dati;
    // When not `letti`: why, naming the file ("Impossibile leggere i dati
    // del file ..."); empty when the file system does not say.
    std::string erroreDati;
    CodaFile coda;      // when a tail was asked
    TestiID3v2 id3v2;   // when the ID3v2 tag, or another format's tag, was asked
};

class Collazione;
class LetturaCammino;

// What the walk makes of a stretch spent waiting for the disk or share.
enum class EsitoAttesa {
    Continua,     // it waits on
    Interrotta,   // stopped: it still records the rest of its folder, nothing after it
    Abbandonata,  // given up: it ends at once
};

// What a walk will want, told before it starts, so that a file system may
// read ahead of it.
struct PianoLettura {
    std::string radice;           // the start folder, ending with '/'
    bool sottodirectory = false;  // the subfolders are walked too
    std::string maschere;         // the mask list that filters the files
    RichiestaFile richiesta;      // what is read of each file
    const Collazione* collazione = nullptr;  // filters and sorts the listings
    unsigned lavori = 0;          // threads in all, the walk's own included; 0: automatic
    // Called on the walk's thread, with nothing locked, every
    // `kRitmoAttesa` or so while the walk waits for the threads or reads
    // files itself. Interrotta: reading ahead stops but for the folder the
    // walk is in; Abbandonata: the reading throws CamminoAbbandonato.
    // Unset: the walk waits as long as it takes.
    std::function<EsitoAttesa()> attesa;
};

// How often a walk waiting for a slow disk or share looks whether it was
// stopped or given up.
inline constexpr std::chrono::milliseconds kRitmoAttesa{20};

// Thrown through the walk once it is given up (Avanzamento::Abbandonato):
// what it found so far will not be used.
struct CamminoAbbandonato {};

// Directory listing and file facts.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Lists `directory` (a path ending with '/'): the names of the regular
    // files and of the subdirectories the walk may see, hidden and system
    // entries left out, symbolic links to files counted as files, links to
    // directories and dangling links left out. Order is not significant.
    // Throws ErroreDirectory when the directory cannot be opened or read.
    virtual void Elenca(const std::string& directory, std::vector<std::string>& file,
                        std::vector<std::string>& sottodirectory) = 0;

    // The same, looking at `abbandonato` as it goes through the entries
    // (on a share, each entry whose kind the listing does not tell is a
    // round trip): once it says so, throws CamminoAbbandonato. The default
    // lists without looking.
    virtual void Elenca(const std::string& directory, std::vector<std::string>& file,
                        std::vector<std::string>& sottodirectory, const std::function<bool()>& abbandonato) {
        static_cast<void>(abbandonato);
        Elenca(directory, file, sottodirectory);
    }

    // Size and last-write time of `directory` + `nome`; false when they
    // cannot be read.
    virtual bool Dati(const std::string& directory, const std::string& nome, DatiFile& dati) = 0;

    // Reads the last `quanti` bytes of the file `directory` + `nome`
    // (`directory` ends with '/').
    virtual CodaFile LeggiCoda(const std::string& directory, const std::string& nome, std::size_t quanti) = 0;

    virtual bool EsisteDirectory(const std::string& percorso) = 0;

    // Everything the walk wants of one file, in one call: its facts and,
    // when asked, its tail and its full tag. A real file system opens the
    // file once for all; this one reads no full tag.
    virtual void Leggi(const std::string& directory, const std::string& nome, const RichiestaFile& richiesta,
                       FattiFile& fatti) {
        fatti = FattiFile{};
        fatti.letti = Dati(directory, nome, fatti.dati);
        if (richiesta.coda > 0) fatti.coda = LeggiCoda(directory, nome, richiesta.coda);
    }

    // Reads ahead of a walk, in parallel, in the walk's order. Null (the
    // default): the walk lists and reads through the calls above, one thing
    // after another (LetturaSequenziale).
    virtual std::unique_ptr<LetturaCammino> Anticipa(const PianoLettura& piano);
};

struct DataOra {
    std::int64_t anno = 1970;  // any year a 64-bit stamp can name
    int mese = 1;
    int giorno = 1;
    int ora = 0;
    int minuti = 0;
    int secondi = 0;
};

class Orologio {
public:
    virtual ~Orologio() = default;
    virtual std::int64_t Adesso() const = 0;                  // seconds since the epoch
    virtual DataOra OraLocale(std::int64_t istante) const = 0;  // local broken-down time
    // A clock that only moves forward, whatever is done to the date, for
    // the time a walk has taken so far.
    virtual std::chrono::milliseconds Monotono() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};

// The user's locale: separators used when printing numbers and dates.
class Locale {
public:
    virtual ~Locale() = default;
    virtual std::string SeparatoreMigliaia() const = 0;
    virtual std::string SeparatoreData() const = 0;
    virtual std::string SeparatoreOra() const = 0;
};

// Case-insensitive, locale-aware ordering of texts.
class Collazione {
public:
    virtual ~Collazione() = default;

    // Puts in `chiave` at most `massimo` bytes of the binary sort key of
    // `testo`; comparing two keys byte by byte (a proper prefix is smaller)
    // orders the texts as Confronta does. Returns true when the key is
    // complete, false when it was cut at `massimo` bytes.
    virtual bool Chiave(std::string_view testo, std::size_t massimo, std::string& chiave) const = 0;

    // Three-way comparison; 0 means equal apart from letter case.
    virtual int Confronta(std::string_view a, std::string_view b) const = 0;

    // Simple case folding of one character, used by wildcard matching.
    virtual char32_t Ripiega(char32_t c) const;

    // A copy for another thread, to be used there while this one is used
    // here; null when this object may itself be used by several threads at
    // once (the default: a collation that keeps no state).
    virtual std::unique_ptr<Collazione> PerAltroThread() const { return nullptr; }
};

// Messages the core shows to the user (a plain box with one OK button in
// the wizard). The call returns once the user has read the message.
class Messaggi {
public:
    virtual ~Messaggi() = default;
    virtual void Mostra(const std::string& testo) = 0;
};

// What the directory walk tells while it runs, and the two ways it is
// stopped. The walk may run on a thread of its own: what a face gives here
// must allow calls from that thread while its own thread reads.
class Avanzamento {
public:
    virtual ~Avanzamento() = default;
    // The caption that shows the progress: "Estrazione dati in corso..."
    // when the walk starts, then the folder whose files are being recorded.
    virtual void Didascalia(const std::string& testo) = 0;
    // Puts back the caption that was shown before the walk.
    virtual void RipristinaDidascalia() = 0;
    // The walk entered a folder (its listing is there).
    virtual void CartellaVisitata(const std::string& percorso) { static_cast<void>(percorso); }
    // One more file was recorded.
    virtual void FileRegistrato() {}
    // The stop flag: once set, the walk enters no further directory (it
    // still records the rest of the folder it is in).
    virtual bool Interrotto() const = 0;
    // Nothing the walk finds will be used any more (the program is
    // ending): it stops at once, even in the middle of a folder or of a
    // wait for the disk.
    virtual bool Abbandonato() const { return false; }
};

// Pieces of one job run on several threads at once.
class Squadra {
public:
    virtual ~Squadra() = default;
    // Calls `lavoro(pezzo, collazione)` once for every piece from 0 to
    // `pezzi` - 1, several at once, this thread included; each call gets a
    // collation no other call uses meanwhile. Returns when every piece is
    // done; a piece's failure is thrown here.
    virtual void Esegui(std::size_t pezzi, const std::function<void(std::size_t, const Collazione&)>& lavoro) = 0;
};

// Everything the engine needs from the outside, in one place.
struct Ambiente {
    FileSystem& fs;
    Orologio& orologio;
    Locale& locale;
    Collazione& collazione;
    Messaggi& messaggi;
    Avanzamento& avanzamento;
};

}  // namespace rubricanto
