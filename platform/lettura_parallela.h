#pragma once

// Threads that list the folders of a walk and read their files ahead of it,
// in the order the walk will take them.

#include "core/ambiente.h"

#include <memory>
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
};

// The threads in all, the walk's own included, chosen when the user does
// not choose: twice the processors (while one thread waits for the device
// another one works), and more on a network file system, where every
// answer keeps a thread waiting for a round trip.
unsigned LavoriAutomatici(const std::string& radice);

// Starts `lavoratori` threads reading ahead of the walk that `piano`
// describes. Null when no thread could be started: the walk then goes on
// alone. `accesso` must outlive the result.
//
// The read-ahead keeps a bounded window: at most a few hundred folders
// listed and a few thousand files read beyond the walk, and it takes the
// work in the walk's order, so the folder the walk needs next is always the
// first to be done. When the walk reaches a folder or a file no thread has
// taken yet, it reads it itself, so no shape of tree can stall it.
std::unique_ptr<LetturaAnticipata> AvviaLetturaParallela(const PianoLettura& piano, unsigned lavoratori,
                                                         const AccessoCartelle& accesso);

// Limits of the window, exposed for the tests of its bounds.
struct LimitiLettura {
    std::size_t cartelle = 256;   // folders listed beyond the walk
    std::size_t file = 16384;     // files read beyond the walk
    std::size_t pezzo = 128;      // files read in one go by one thread
};
std::unique_ptr<LetturaAnticipata> AvviaLetturaParallela(const PianoLettura& piano, unsigned lavoratori,
                                                         const AccessoCartelle& accesso, const LimitiLettura& limiti);

}  // namespace rubricanto
