#pragma once

// How the walk gets its folders: one after another in the walk's order
// (core/ordine_cammino.h), each with its files filtered by the masks and
// sorted, and what was read of each file. The walk alone reads them itself,
// one thing after another (LetturaSequenziale); threads may read them ahead
// of it (FileSystem::Anticipa). Either way the walk sees the same folders,
// the same files and the same facts, in the same order.

#include "core/ambiente.h"
#include "core/ordine_cammino.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace rubricanto {

struct CartellaCammino {
    std::string percorso;           // ending with '/'
    std::vector<std::string> file;  // filtered by the masks and sorted
};

class LetturaCammino {
public:
    virtual ~LetturaCammino() = default;

    // The walk's next folder, the start folder first, valid until the next
    // call; null when the walk is over. Throws what listing it threw
    // (ErroreDirectory when it cannot be opened) for that folder, when it
    // is the folder's turn, never before; CamminoAbbandonato once the
    // plan's `attesa` said so.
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
    FattiFile m_fatti;
};

// The reading the walk of `piano` takes: the file system's read-ahead when
// it gives one, else the walk alone.
std::unique_ptr<LetturaCammino> ApriLettura(FileSystem& fs, const PianoLettura& piano);

}  // namespace rubricanto
