#pragma once

// Threads that list the folders of a walk and read their files ahead of it,
// in the order the walk will take them.

#include "core/file_system.h"
#include "core/piano_lettura.h"
#include "core/lettura_cammino.h"
#include "platform/finestra_ordinata.h"
#include "platform/regola_thread.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rubricanto {

// How the threads reach a folder and its files. Any thread may call it at
// any time; the default is the POSIX one (ElencaCartella, LeggiFatti).
class AccessoCartelle {
public:
    virtual ~AccessoCartelle() = default;

    // Lists `directory` (ending with '/') and returns it open; the caller
    // closes it. Throws ErroreDirectory; CamminoAbbandonato once `abbandonato`
    // says so (it is looked at as the listing goes, ElencaCartella).
    virtual int Elenca(const std::string& directory, std::vector<std::string>& file,
                       std::vector<std::string>& sottodirectory, std::vector<char>& buffer,
                       const std::function<bool()>& abbandonato) const;

    // Reads what `richiesta` asks of the file `nome` of a folder that
    // Elenca opened.
    virtual void Leggi(int cartella, const std::string& directory, const std::string& nome,
                       const RichiestaFile& richiesta, FattiFile& fatti) const;

    // The processor time the whole process has used so far. While it grows
    // much slower than the clock and the walk waits for its threads, they
    // are waiting for the device.
    virtual std::chrono::nanoseconds TempoUsato() const;
};

// Starts `lavoratori` threads reading ahead of the walk that `piano`
// describes. Null when no thread could be started: the walk then goes on
// alone. `accesso` must outlive the result.
//
// The read-ahead keeps a bounded window: at most a few hundred folders
// listed and a few thousand files read beyond the walk, and it takes the
// work in the walk's order, so the folder the walk needs next is always the
// first to be done. When the walk reaches a folder or a file no thread has
// taken yet, it reads it itself, so no shape of tree can stall it; while it
// waits for a thread, and the threads are no more than the processors, it
// takes the next piece of work itself.
std::unique_ptr<LetturaCammino> AvviaLetturaParallela(const PianoLettura& piano, unsigned lavoratori,
                                                         const AccessoCartelle& accesso);
std::unique_ptr<LetturaCammino> AvviaLetturaParallela(const PianoLettura& piano, unsigned lavoratori,
                                                         const AccessoCartelle& accesso, const LimitiLettura& limiti);

// Reading ahead as `piano.lavori` asks (0: LavoriAutomatici); null for one
// thread.
std::unique_ptr<LetturaCammino> AnticipaLettura(const PianoLettura& piano, const AccessoCartelle& accesso);

}  // namespace rubricanto
