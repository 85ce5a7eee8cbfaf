#pragma once

// What a walk tells a file system before it starts, so that the file
// system may read ahead of it, and how the walk is stopped meanwhile.

#include "core/file_system.h"

#include <chrono>
#include <functional>
#include <string>

namespace rubricanto {

class Collazione;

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

}  // namespace rubricanto
