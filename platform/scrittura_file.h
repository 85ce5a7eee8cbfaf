#pragma once

// Files the writers create, replace or append to.

#include "core/scrittori.h"

#include <memory>
#include <string>

namespace rubricanto {

bool EsisteFile(const std::string& percorso);

// Why a save to `percorso` could not even start, looked at before any work
// is done, in the words the save itself would use ("Impossibile creare il
// file ..." with the system's reason); empty when it may start. An append
// (`aggiunta`) needs a file this process may open for writing. A new list
// needs a folder that takes a new file (it must exist, and be readable,
// writable and searchable) or, over an existing file, that file writable
// (it is then written in place). A folder named as the file is refused.
std::string MotivoNonScrivibile(const std::string& percorso, bool aggiunta);

// An existing file opened for writing in place (for the append).
class FileAggiunta : public FileAccodato {
public:
    static std::unique_ptr<FileAggiunta> Apri(const std::string& percorso, std::string& errore);
    ~FileAggiunta() override;
    FileAggiunta(const FileAggiunta&) = delete;
    FileAggiunta& operator=(const FileAggiunta&) = delete;

    std::uint64_t Dimensione() override;
    std::string Leggi(std::uint64_t posizione, std::size_t quanti) override;
    void ScriviA(std::uint64_t posizione, std::string_view byte) override;
    void Tronca(std::uint64_t dimensione) override;
    void Completa() override;  // fsync for a regular file
    void Chiudi() override;

private:
    FileAggiunta(int fd, std::string percorso) : m_fd(fd), m_percorso(std::move(percorso)) {}

    int m_fd;
    std::string m_percorso;
};

// The file services of the saves, on this system's files. A new list goes
// to an unnamed file in the target's folder (O_TMPFILE) or, where the file
// system has none, to a hidden file there named after the target; once
// complete it is flushed (fsync), put in the target's place (rename) and the
// folder is flushed, so the target is at every instant the old file whole
// or the new one whole. The new file takes the old one's permission bits,
// and its owner and group when this process may give them. A symbolic
// link stays and the file it points to is replaced. Written in place, as
// there is no other way: a file with more than one name (hard links), what
// is not a regular file (a device, a FIFO, a terminal), anything under
// /dev/ or /proc/ (/dev/stdout is the descriptor's own file), a dangling link,
// and a file in a folder where no new file can be made; a regular file
// written in place is put back as it was when the save fails (kept in
// memory up to 256 MiB).
//
// A new file that is not to replace another (`sostituibile` false) takes
// the target's name only where no file has it: the unnamed file is linked
// there (linkat fails on an existing name), the hidden one renamed with
// RENAME_NOREPLACE or, where the file system has no such rename, linked and
// then removed; only on a file system without either (FAT) is the name
// looked for just before a plain rename.
class ServiziFilePosix : public ServiziFile {
public:
    // `senzaAnonimi`: always the hidden named file, even where the file
    // system gives unnamed ones (that road is then tried on any disk).
    explicit ServiziFilePosix(bool senzaAnonimi = false) : m_senzaAnonimi(senzaAnonimi) {}

    bool EsisteFile(const std::string& percorso) override { return rubricanto::EsisteFile(percorso); }
    std::unique_ptr<FileDestinazione> Sostituisci(const std::string& percorso, bool sostituibile) override;
    std::unique_ptr<FileAccodato> Accoda(const std::string& percorso) override;

private:
    bool m_senzaAnonimi;
};

}  // namespace rubricanto
