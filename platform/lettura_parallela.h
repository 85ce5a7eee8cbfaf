#pragma once

// Threads that list the folders of a walk and read their files ahead of it,
// in the order the walk will take them.

#include "core/ambiente.h"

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

// ---- How many threads -----------------------------------------------------------
// The rule is kept apart from the threads: plain functions of what they look
// at, so that every case can be checked without starting one.

enum class TipoFileSystem { Locale, Rete };

// The kind of file system from its statfs(2) magic number.
TipoFileSystem TipoFileSystemDi(std::uint32_t magico);

// The choice made when the user does not choose. On a warm cache the work
// is the processors' (the system calls and the sorting), so the walk starts
// with one thread per processor, itself included; a cold disk leaves them
// waiting, and then more threads keep more requests outstanding, up to 16
// (twice the processors on a larger machine). On a network file system
// every listing and every file's facts is a round trip, and the round trip,
// not the processors, sets the pace: many threads from the start, and more
// while they are seen waiting, as many as keep a slow link full.
LavoriLettura LavoriPer(unsigned processori, TipoFileSystem tipo);
LavoriLettura LavoriAutomatici(const std::string& radice);
TipoFileSystem TipoFileSystemDelPercorso(const std::string& percorso);

// How many files of a folder one thread reads in one go. On a local disk a
// large piece keeps the bookkeeping small; over a network each file is a
// round trip or more, and a small piece lets several threads share a large
// folder and keeps short every wait of the walk for a piece (a piece of 128
// tagged files at 10 ms of round trip takes seconds, and the stop's rest of
// a folder with it).
std::size_t PezzoPer(TipoFileSystem tipo);

// One look at how busy the processors were since the previous look.
struct SguardoProcessori {
    std::chrono::nanoseconds trascorso{0};  // wall-clock time since the previous look
    std::chrono::nanoseconds usato{0};      // processor time the whole process used meanwhile
    unsigned processori = 1;
    unsigned thread = 1;                    // threads running, the walk's own included
    unsigned aggiungibili = 0;              // threads that may still be added
};

// How long a look is worth taking, and how long it stays worth comparing.
inline constexpr std::chrono::milliseconds kIntervalloSguardi{20};
inline constexpr std::chrono::milliseconds kValiditaSguardo{200};

// How many threads to add after a look: none while the process keeps three
// quarters of the processors busy (the work is theirs), none when the
// previous look is older than `validita` and tells nothing of now; otherwise as many as
// are running, so that their number doubles and a slow device has all it
// takes within a few looks rather than one thread per look.
unsigned ThreadDaAggiungere(const SguardoProcessori& s,
                            std::chrono::nanoseconds validita = kValiditaSguardo);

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
    std::chrono::milliseconds misura = kIntervalloSguardi;
    // A look older than this tells nothing of now: it is only a start.
    std::chrono::milliseconds validita = kValiditaSguardo;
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
