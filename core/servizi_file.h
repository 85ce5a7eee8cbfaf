#pragma once

// Where the lists are saved: the file a writer writes to, and the services
// that open it. The platform gives the real files; tests give strings.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rubricanto {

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

}  // namespace rubricanto
