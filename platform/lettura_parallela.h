#pragma once

// Threads that list the folders of a walk and read their files ahead of it,
// in the order the walk will take them.

#include "core/ambiente.h"

#include <chrono>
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
    // closes it. Throws ErroreDirectory.
    virtual int Elenca(const std::string& directory, std::vector<std::string>& file,
                       std::vector<std::string>& sottodirectory, std::vector<char>& buffer) const;

    // Reads what `richiesta` asks of the file `nome` of a folder that
    // Elenca opened.
    virtual void Leggi(int cartella, const std::string& directory, const std::string& nome,
                       const RichiestaFile& richiesta, FattiFile& fatti) const;

    // The processor time the whole process has used so far. While it grows
    // much slower than the clock and the walk waits for its threads, they
    // are waiting for the device.
    virtual std::chrono::nanoseconds TempoUsato() const;
};

// The threads of a walk, the walk's own included: `iniziali` from the
// start, and more, up to `massimo`, while they are seen waiting for the
// device.
struct LavoriLettura {
    unsigned iniziali = 1;
    unsigned massimo = 1;
};

// The choice made when the user does not choose. On a warm cache the work
// is the processors' (the system calls and the sorting), so the walk starts
// with one thread per processor, itself included; a cold disk leaves them
// waiting, and then more threads keep more requests outstanding, up to 16.
// On a network file system every answer is a round trip: many threads from
// the start.
LavoriLettura LavoriAutomatici(const std::string& radice);

// Limits of the window, exposed for the tests of its bounds.
struct LimitiLettura {
    std::size_t cartelle = 256;   // folders listed beyond the walk
    std::size_t file = 16384;     // files read beyond the walk
    std::size_t pezzo = 128;      // files read in one go by one thread
    unsigned rinforzi = 0;        // threads that may be added while the others wait for the device
    // Whether the walk, waiting for a thread, does the threads' next task
    // itself; unset: when the threads, the walk's own included, are no more
    // than the processors.
    std::optional<bool> aiuto;
    // How often, at most, the walk looks at how busy the processors are.
    std::chrono::milliseconds misura{20};
    // A look older than this tells nothing of now: it is only a start.
    std::chrono::milliseconds validita{200};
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
std::unique_ptr<LetturaAnticipata> AvviaLetturaParallela(const PianoLettura& piano, unsigned lavoratori,
                                                         const AccessoCartelle& accesso);
std::unique_ptr<LetturaAnticipata> AvviaLetturaParallela(const PianoLettura& piano, unsigned lavoratori,
                                                         const AccessoCartelle& accesso, const LimitiLettura& limiti);

// Reading ahead as `piano.lavori` asks (0: LavoriAutomatici); null for one
// thread.
std::unique_ptr<LetturaAnticipata> AnticipaLettura(const PianoLettura& piano, const AccessoCartelle& accesso);

}  // namespace rubricanto
