#pragma once

// Directory listing and file facts from the POSIX system calls.

#include "core/ambiente.h"
#include "platform/descrittore.h"

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace rubricanto {

// Describes a failed system call in the user's language, naming the path.
std::string DescriviErrore(const std::string& azione, const std::string& percorso, int codice);

// Reads what `richiesta` asks of the file `nome` in the open folder
// `cartella` (AT_FDCWD with `nome` a whole path also serves): its facts, its
// tail, its ID3v2 tag (platform/id3v2.h); `directory` is the folder's path
// as messages name it, ending with '/'. Opens the file at most once; a file
// that cannot be opened gives one failure, in the tail's result when a tail
// was asked, else in the tag's. Keeps no state, so any thread may call it.
void LeggiFatti(int cartella, const std::string& directory, const std::string& nome, const RichiestaFile& richiesta,
                FattiFile& fatti);

// Opens and lists the folder `directory` (ending with '/') as
// PosixFileSystem::Elenca does, and returns it open (the caller closes it).
// `buffer` is room to read into. Throws ErroreDirectory. `fermo`, when
// given, is looked at before each entry whose kind must be asked for (a
// round trip on a share that does not tell it) and before each block of
// entries: once it says so, the listing stops and throws CamminoAbbandonato.
// Keeps no state, so any thread may call it.
int ElencaCartella(const std::string& directory, std::vector<std::string>& file,
                   std::vector<std::string>& sottodirectory, std::vector<char>& buffer,
                   const std::function<bool()>& fermo = {});

class PosixFileSystem : public FileSystem {
public:
    PosixFileSystem() = default;
    ~PosixFileSystem() override;
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;

    // Hidden entries are those whose name starts with '.'; system entries are
    // whatever is neither a regular file nor a directory, and a lost+found
    // directory at the root of a mounted volume.
    void Elenca(const std::string& directory, std::vector<std::string>& file,
                std::vector<std::string>& sottodirectory) override;
    void Elenca(const std::string& directory, std::vector<std::string>& file, std::vector<std::string>& sottodirectory,
                const std::function<bool()>& abbandonato) override;
    bool Dati(const std::string& directory, const std::string& nome, DatiFile& dati) override;
    CodaFile LeggiCoda(const std::string& directory, const std::string& nome, std::size_t quanti) override;
    bool EsisteDirectory(const std::string& percorso) override;
    void Leggi(const std::string& directory, const std::string& nome, const RichiestaFile& richiesta,
               FattiFile& fatti) override;
    // Threads list the folders and read their files ahead of the walk
    // (LetturaParallela); none when the plan asks for one thread.
    std::unique_ptr<LetturaCammino> Anticipa(const PianoLettura& piano) override;

private:
    void ChiudiUltima();

    // The last directory listed stays open, so the facts of its files are
    // read relative to it.
    Descrittore m_ultimaFd;
    std::string m_ultima;
    std::vector<char> m_buffer;
};

}  // namespace rubricanto
