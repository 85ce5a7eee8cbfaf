#pragma once

// What the walk tells while it runs, and the two ways it is stopped.
//
// Stopping has two words throughout the sources. Interrupted (Interrompi,
// Interrotto): the user stopped the walk, and what it found so far becomes
// the list. Given up (Abbandona, Abbandonato): nothing the work makes will
// be used any more (a window closed, the program ended by a signal, a save
// stopped), so it ends at once and keeps nothing.

#include <string>

namespace rubricanto {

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

}  // namespace rubricanto
