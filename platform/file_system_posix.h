#pragma once

// The file system the programs walk: the POSIX listing and facts
// (platform/lettura_albero.h), the last folder listed kept open, and the
// read-ahead's threads when the plan asks for them.

#include "core/file_system.h"
#include "platform/descrittore.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rubricanto {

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
