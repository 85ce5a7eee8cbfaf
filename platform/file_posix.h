#pragma once

// Files the writers create or append to.

#include "core/scrittori.h"

#include <memory>
#include <string>

namespace rubricanto {

bool EsisteFile(const std::string& percorso);

// A new file (an existing one is emptied), written through a buffer.
class FileNuovo : public Uscita {
public:
    // Creates the file; nullptr and the reason in `errore` when it cannot.
    static std::unique_ptr<FileNuovo> Crea(const std::string& percorso, std::string& errore);
    ~FileNuovo() override;
    FileNuovo(const FileNuovo&) = delete;
    FileNuovo& operator=(const FileNuovo&) = delete;

    void Scrivi(std::string_view byte) override;  // throws ErroreFile
    void Chiudi();                                 // flushes; throws ErroreFile

private:
    FileNuovo(int fd, std::string percorso) : m_fd(fd), m_percorso(std::move(percorso)) {}
    void Svuota();

    int m_fd;
    std::string m_percorso;
    std::string m_buffer;
};

// An existing file opened for writing in place (for the append).
class FileAggiunta : public FileEsistente {
public:
    static std::unique_ptr<FileAggiunta> Apri(const std::string& percorso, std::string& errore);
    ~FileAggiunta() override;
    FileAggiunta(const FileAggiunta&) = delete;
    FileAggiunta& operator=(const FileAggiunta&) = delete;

    std::uint64_t Dimensione() override;
    std::string Leggi(std::uint64_t posizione, std::size_t quanti) override;
    void ScriviA(std::uint64_t posizione, std::string_view byte) override;
    void Tronca(std::uint64_t dimensione) override;
    void Chiudi();

private:
    FileAggiunta(int fd, std::string percorso) : m_fd(fd), m_percorso(std::move(percorso)) {}

    int m_fd;
    std::string m_percorso;
};

}  // namespace rubricanto
