#pragma once

// The file system as the walk sees it: what is read of each file (its
// facts, its tail, its tags) and the listing of a folder.

#include "core/errori.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rubricanto {

struct PianoLettura;
class LetturaCammino;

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
struct TestiTag {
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
    // The full tag to read, by the file's format: Mp3 the ID3v2 tag at the
    // start of the file, any other its format's own (into FattiFile::tag);
    // Nessuno: none.
    FormatoAudio tag = FormatoAudio::Nessuno;
};

// What was read of one file.
struct FattiFile {
    bool letti = false;  // `dati` holds the file's size and time
    DatiFile dati;
    // When not `letti`: why, naming the file ("Impossibile leggere i dati
    // del file ..."); empty when the file system does not say.
    std::string erroreDati;
    CodaFile coda;  // when a tail was asked
    TestiTag tag;   // when a full tag was asked
};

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

}  // namespace rubricanto
