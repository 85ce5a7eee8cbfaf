#pragma once

// How the walk gets its folders: one after another in the walk's order
// (core/ordine_cammino.h), each with its files filtered by the masks and
// sorted, and what was read of each file. The walk alone reads them itself,
// one thing after another (LetturaSequenziale); threads may read them ahead
// of it (FileSystem::Anticipa). Either way the walk sees the same folders,
// the same files and the same facts, in the same order.

#include "core/traduzione.h"
#include "core/file_system.h"
#include "core/piano_lettura.h"
#include "core/ordine_cammino.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

// What a walk had to leave out, and why: a folder that could not be opened
// or listed (or lies too deep), or a file whose facts could not be read
// (recorded all the same, with the design's values for them).
struct Omissione {
    enum class Tipo { Cartella, File };
    Tipo tipo = Tipo::Cartella;
    std::string percorso;
    std::string motivo;  // the message, naming it
};

struct CartellaCammino {
    std::string percorso;           // ending with '/'
    std::vector<std::string> file;  // filtered by the masks and sorted
    // What its reading left out: the folder itself when it could not be
    // listed (no file then), its subfolders when they lie too deep.
    std::vector<Omissione> omesse;
};

// What the user reads of one omission: its message and what became of it
// ("lasciata fuori dalla lista", or the values the record was given).
std::string TestoOmissione(const Omissione& omissione);

// The first line of the report of what a walk left out.
inline constexpr std::string_view TESTO_OMISSIONI =
    DA_TRADURRE("Motore", "Alcune cartelle o alcuni file non si sono potuti leggere:");

// The message for a folder deeper than the walk goes.
std::string TestoTroppoProfonda(const std::string& percorso);
// The message for a file whose facts could not be read, when the file
// system gave none.
std::string TestoDatiIlleggibili(const std::string& percorso);

class LetturaCammino {
public:
    virtual ~LetturaCammino() = default;

    // The walk's next folder, the start folder first, valid until the next
    // call; null when the walk is over. A folder that could not be listed
    // comes in its turn, without files, with the failure in its `omesse`
    // (ErroreDirectory's text); the walk goes on after it. Throws
    // CamminoAbbandonato once the plan's `attesa` said so.
    virtual const CartellaCammino* Prossima() = 0;

    // What was read of file `i` of the folder given last, as
    // FileSystem::Leggi gives it. Asked in order of `i`; what is returned
    // stays valid until the next call. Throws CamminoAbbandonato as
    // Prossima does.
    virtual const FattiFile& Fatti(std::size_t i) = 0;

    // The walk was stopped: it asks for no further folder, and reading
    // ahead stops at once but for the files of the folder given last,
    // which the walk still records.
    virtual void Interrompi() = 0;
};

// The walk alone: each folder listed when its turn comes, each file read
// when it is asked for, through the file system's plain calls.
class LetturaSequenziale : public LetturaCammino {
public:
    LetturaSequenziale(FileSystem& fs, const PianoLettura& piano);

    const CartellaCammino* Prossima() override;
    const FattiFile& Fatti(std::size_t i) override;
    void Interrompi() override {}

private:
    struct Cartella {
        std::string percorso;
        std::vector<std::string> sottodirectory;
    };

    FileSystem& m_fs;
    const PianoLettura m_piano;
    CursoreCammino<Cartella> m_cursore;
    // The folders the walk is in, the start folder first.
    std::vector<std::unique_ptr<Cartella>> m_aperte;
    CartellaCammino m_data;  // the folder given last
    std::vector<std::string> m_grezzi;
    // Looked at while a folder is listed: the plan's `attesa`, when it
    // says the walk is given up.
    std::function<bool()> m_abbandonato;
    FattiFile m_fatti;
};

// The subfolders of `percorso` from `entrate` on, which the walk does not
// enter (they lie too deep), as omissions.
void OmettiTroppoProfonde(const std::string& percorso, const std::vector<std::string>& sottodirectory,
                          std::size_t entrate, std::vector<Omissione>& omesse);

// The reading the walk of `piano` takes: the file system's read-ahead when
// it gives one, else the walk alone.
std::unique_ptr<LetturaCammino> ApriLettura(FileSystem& fs, const PianoLettura& piano);

}  // namespace rubricanto
