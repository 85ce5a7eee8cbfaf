#pragma once

// A hostile tree made on the fly in a temporary folder: names that break
// lines, markup and links, names that are not UTF-8, very long names and
// deep folders, link loops, dangling links, fifos and sockets, huge sparse
// files, odd dates, tags full of control bytes, and (on request) entries
// that cannot be read.

#include "core/ambiente.h"
#include "platform/lettura_parallela.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rubricanto::test {

// A temporary folder removed, with everything in it, when it goes out of
// scope (permissions taken away by a test are given back first).
class CartellaTemporanea {
public:
    // A new folder under `dove` (an existing folder ending with '/').
    explicit CartellaTemporanea(const std::string& dove = "/tmp/");
    ~CartellaTemporanea();
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;

    // The folder, ending with '/'.
    const std::string& Percorso() const { return m_percorso; }

private:
    std::string m_percorso;
};

struct OpzioniAlbero {
    // Entries whose permissions bite only for a user without privileges:
    // a folder that cannot be opened (it stops the walk), a folder that can
    // be listed but not entered (the facts of its files cannot be read) and
    // a file that cannot be read (its tag cannot be read).
    bool senzaPermessi = false;
    // The 5 GiB sparse file.
    bool fileEnorme = true;
};

// One file the walk must record.
struct FileAtteso {
    std::string directory;  // ending with '/'
    std::string nome;       // the name's bytes
    // How the name reads in a list line (control characters as blanks).
    std::string mostrato;
    bool mp3 = false;  // matches "*.mp3"
};

struct AlberoOstile {
    std::string radice;  // the start folder, ending with '/'

    // Every regular file (and link to one) the walk may record, whatever
    // its permissions: the entries under `cartellaChiusa` are left out.
    std::vector<FileAtteso> file;

    // The files the walk records for a mask list ("*.mp3;" or "*.*;").
    std::vector<FileAtteso> Attesi(bool soloMp3) const;
    const FileAtteso* Trova(const std::string& directory, const std::string& nome) const;

    std::string profonda;   // the deepest folder, ending with '/'
    std::string enorme;     // full path of the 5 GiB file, empty when not made
    std::string vuoto;      // full path of the empty file

    // With OpzioniAlbero::senzaPermessi:
    std::string cartellaChiusa;     // mode 000; the walk stops there
    std::string cartellaSenzaX;     // mode 444: listed, facts unreadable
    std::string fileChiuso;         // mode 000, with a tag
    // What the walk records before it reaches `cartellaChiusa`.
    std::vector<FileAtteso> primaDellaChiusa;

    // Files dated at the ends of the 64-bit range live on a tmpfs (most
    // disk file systems clamp such stamps); the tree links to them.
    std::shared_ptr<CartellaTemporanea> fuoriAlbero;

    // What could not be made here, and why.
    std::vector<std::string> note;
};

// Builds the tree in `dove` (an existing folder ending with '/') under the
// folder "Ostile".
AlberoOstile CreaAlberoOstile(const std::string& dove, const OpzioniAlbero& opzioni);

// A 128-byte ID3v1 block: "TAG" then the given bytes (cut or padded with
// zero bytes).
std::string BloccoTag(std::string_view slot);

// Runs `corpo` in a child process without privileges: when this process
// runs as root, the child drops to nobody/nogroup (65534) first; otherwise
// it runs as this user. The text `corpo` returns comes back. Returns no
// value, with the reason in `motivo`, when the child could not drop its
// privileges.
std::optional<std::string> SenzaPrivilegi(const std::function<std::string()>& corpo, std::string& motivo);

// Makes `percorso` (and, when root, everything below) usable by the user
// SenzaPrivilegi runs as.
void ConsegnaANessuno(const std::string& percorso);

// Runs `corpo` in a child process with a mount namespace of its own (in a
// user namespace of its own when not root), on a fresh tmpfs of `byte`
// bytes mounted at `dove` (which must exist). No value, with the reason in
// `motivo`, when mounting is not permitted here.
std::optional<std::string> SuTmpfsPiccolo(const std::string& dove, std::size_t byte,
                                          const std::function<std::string()>& corpo, std::string& motivo);

// Runs `corpo` in a child process whose files may not grow beyond `byte`
// bytes (RLIMIT_FSIZE): writes past that fail as on a full disk.
std::string ConLimiteFile(std::uint64_t byte, const std::function<std::string()>& corpo);

// Wraps a file system and deletes chosen files right after their folder
// is listed, so they vanish between the listing and the facts. Reading
// ahead (the real one, on the real file system) meets them the same way:
// its threads list through the same deletions.
class FileSystemSvanente : public FileSystem {
public:
    explicit FileSystemSvanente(FileSystem& vero) : m_vero(vero), m_accesso(*this) {}
    // `percorso`: the full path of a file to delete once its folder is listed.
    void FaiSvanire(const std::string& percorso) { m_vittime.insert(percorso); }
    // ...or to replace by a fifo once its folder is listed.
    void SostituisciConFifo(const std::string& percorso) { m_fifo.insert(percorso); }

    void Elenca(const std::string& directory, std::vector<std::string>& file,
                std::vector<std::string>& sottodirectory) override;
    bool Dati(const std::string& directory, const std::string& nome, DatiFile& dati) override {
        return m_vero.Dati(directory, nome, dati);
    }
    CodaFile LeggiCoda(const std::string& directory, const std::string& nome, std::size_t quanti) override {
        return m_vero.LeggiCoda(directory, nome, quanti);
    }
    bool EsisteDirectory(const std::string& percorso) override { return m_vero.EsisteDirectory(percorso); }
    void Leggi(const std::string& directory, const std::string& nome, const RichiestaFile& richiesta,
               FattiFile& fatti) override {
        m_vero.Leggi(directory, nome, richiesta, fatti);
    }
    std::unique_ptr<LetturaCammino> Anticipa(const PianoLettura& piano) override;

    std::vector<std::string> svaniti;

private:
    class Accesso : public AccessoCartelle {
    public:
        explicit Accesso(FileSystemSvanente& madre) : m_madre(madre) {}
        int Elenca(const std::string& directory, std::vector<std::string>& file,
                   std::vector<std::string>& sottodirectory, std::vector<char>& buffer,
               const std::function<bool()>& fermo) const override;

    private:
        FileSystemSvanente& m_madre;
    };

    void Svanisci(const std::string& directory, const std::vector<std::string>& file);

    FileSystem& m_vero;
    Accesso m_accesso;
    std::mutex m_mutex;
    std::set<std::string> m_vittime;
    std::set<std::string> m_fifo;
};

}  // namespace rubricanto::test
