#include "platform/scrittura_file.h"

#include "core/traduzione.h"

#include "platform/descrittore.h"
#include "platform/lettura_albero.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace rubricanto {

namespace {

constexpr std::size_t kBuffer = 1u << 16;

[[noreturn]] void ErroreScrittura(const std::string& percorso, int codice) {
    throw ErroreFile(DescriviErrore(DA_TRADURRE("Motore", "Errore di scrittura nel file"), percorso, codice), codice);
}

[[noreturn]] void ErroreCompletamento(const std::string& percorso, int codice) {
    throw ErroreFile(
        DescriviErrore(DA_TRADURRE("Motore", "Impossibile completare la scrittura del file"), percorso, codice),
        codice);
}

void ScriviTutto(int fd, std::string_view byte, const std::string& percorso) {
    while (!byte.empty()) {
        const ssize_t n = write(fd, byte.data(), byte.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ErroreScrittura(percorso, errno);
        }
        if (n == 0) ErroreScrittura(percorso, EIO);
        byte.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Writes out what the buffer holds and empties it.
void SvuotaBuffer(int fd, std::string& buffer, const std::string& percorso) {
    if (buffer.empty()) return;
    std::string dati;
    dati.swap(buffer);
    ScriviTutto(fd, dati, percorso);
}

// Adds `byte` to `buffer`, writing the buffer out first when they would
// fill it; a piece as large as the buffer is written straight through.
void ScriviConBuffer(int fd, std::string& buffer, std::string_view byte, const std::string& percorso) {
    if (fd < 0) ErroreScrittura(percorso, EBADF);
    if (buffer.size() + byte.size() < kBuffer) {
        buffer.append(byte);
        return;
    }
    SvuotaBuffer(fd, buffer, percorso);
    if (byte.size() >= kBuffer)
        ScriviTutto(fd, byte, percorso);
    else
        buffer.append(byte);
}

}  // namespace

bool EsisteFile(const std::string& percorso) {
    struct stat st {};
    return !percorso.empty() && stat(percorso.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace {

// The folder that holds `percorso` ("." for a bare name).
std::string CartellaDi(const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    if (barra == std::string::npos) return ".";
    return barra == 0 ? "/" : percorso.substr(0, barra);
}

// The folder takes a new file: 0, or the reason it does not.
int CartellaScrivibile(const std::string& cartella) {
    struct stat st {};
    if (stat(cartella.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return access(cartella.c_str(), R_OK | W_OK | X_OK) == 0 ? 0 : errno;
}

}  // namespace

std::string MotivoNonScrivibile(const std::string& percorso, bool aggiunta) {
    const auto motivo = [&percorso](int codice) {
        return DescriviErrore(DA_TRADURRE("Motore", "Impossibile creare il file"), percorso, codice);
    };
    struct stat st {};
    const bool esiste = stat(percorso.c_str(), &st) == 0;
    const int codice = errno;
    if (esiste && S_ISDIR(st.st_mode))
        return DescriviErrore(aggiunta ? DA_TRADURRE("Motore", "Impossibile aprire il file")
                                       : DA_TRADURRE("Motore", "Impossibile creare il file"),
                              percorso, EISDIR);
    if (aggiunta) {
        std::string errore;
        return FileAggiunta::Apri(percorso, errore) ? std::string() : errore;
    }
    // Written as it is, through its descriptor.
    if (percorso.rfind("/dev/", 0) == 0 || percorso.rfind("/proc/", 0) == 0) return {};
    if (!esiste) {
        struct stat collegamento {};
        // A dangling link makes the file it names, wherever that is.
        if (codice == ENOENT && lstat(percorso.c_str(), &collegamento) == 0) return {};
        if (codice != ENOENT) return motivo(codice);
        const int cartella = CartellaScrivibile(CartellaDi(percorso));
        return cartella == 0 ? std::string() : motivo(cartella);
    }
    if (access(percorso.c_str(), W_OK) == 0) return {};
    const int scritto = errno;
    // Not writable itself, it may still be replaced through its folder.
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) return motivo(scritto);
    char* vero = realpath(percorso.c_str(), nullptr);
    const std::string cartella = CartellaDi(vero != nullptr ? std::string(vero) : percorso);
    std::free(vero);
    const int inCartella = CartellaScrivibile(cartella);
    return inCartella == 0 ? std::string() : motivo(inCartella);
}

// ---- Append ----------------------------------------------------------------------

std::unique_ptr<FileAggiunta> FileAggiunta::Apri(const std::string& percorso, std::string& errore) {
    const int fd = open(percorso.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        errore = DescriviErrore(DA_TRADURRE("Motore", "Impossibile aprire il file"), percorso, errno);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        errore = DescriviErrore(DA_TRADURRE("Motore", "Impossibile aprire il file"), percorso, EINVAL);
        close(fd);
        return nullptr;
    }
    // Writes may block normally from here on.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::unique_ptr<FileAggiunta>(new FileAggiunta(fd, percorso));
}

FileAggiunta::~FileAggiunta() {
    if (m_fd >= 0) close(m_fd);
}

std::uint64_t FileAggiunta::Dimensione() {
    struct stat st {};
    if (fstat(m_fd, &st) != 0)
        throw ErroreFile(DescriviErrore(DA_TRADURRE("Motore", "Impossibile leggere il file"), m_percorso, errno),
                         errno);
    return S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::string FileAggiunta::Leggi(std::uint64_t posizione, std::size_t quanti) {
    std::string r(quanti, '\0');
    const std::ptrdiff_t letti = LeggiInPosizione(m_fd, r.data(), quanti, posizione);
    if (letti < 0)
        throw ErroreFile(DescriviErrore(DA_TRADURRE("Motore", "Impossibile leggere il file"), m_percorso, errno),
                         errno);
    r.resize(static_cast<std::size_t>(letti));
    return r;
}

void FileAggiunta::ScriviA(std::uint64_t posizione, std::string_view byte) {
    while (!byte.empty()) {
        const ssize_t n = pwrite(m_fd, byte.data(), byte.size(), static_cast<off_t>(posizione));
        if (n < 0) {
            if (errno == EINTR) continue;
            ErroreScrittura(m_percorso, errno);
        }
        if (n == 0) ErroreScrittura(m_percorso, EIO);
        byte.remove_prefix(static_cast<std::size_t>(n));
        posizione += static_cast<std::uint64_t>(n);
    }
}

void FileAggiunta::Tronca(std::uint64_t dimensione) {
    if (ftruncate(m_fd, static_cast<off_t>(dimensione)) != 0) ErroreScrittura(m_percorso, errno);
}

void FileAggiunta::Completa() {
    struct stat st {};
    if (fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode) && fsync(m_fd) != 0) ErroreCompletamento(m_percorso, errno);
}

void FileAggiunta::Chiudi() {
    if (m_fd < 0) return;
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 && errno != EINTR) ErroreScrittura(m_percorso, errno);
}

// ---- Replacing a list ------------------------------------------------------------

namespace {

// A regular file written in place is kept in memory up to this size, to be
// put back when the save fails.
constexpr std::uint64_t kMassimoRipristino = 256u << 20;

class FileSostituto : public FileDestinazione {
public:
    FileSostituto(std::string percorso, bool sostituibile, bool anonimo)
        : m_percorso(std::move(percorso)), m_sostituibile(sostituibile), m_anonimo(anonimo) {}
    ~FileSostituto() override;
    FileSostituto(const FileSostituto&) = delete;
    FileSostituto& operator=(const FileSostituto&) = delete;

    // Chooses how the target is written and opens it; throws ErroreApertura.
    void Apri();
    void Scrivi(std::string_view byte) override;
    void Completa() override;
    std::string Abbandona() override;

private:
    enum class Modo { Anonimo, Nascosto, InPosto };

    int ApriAccanto(const std::string& vero, const struct stat* vecchio);
    int ApriNascosto();
    int Collega(const std::string& nome) const;
    int RinominaSenzaSostituire();
    void Sostituisci();
    void ApriInPosto();
    void Svuota();
    void ChiudiFd();

    std::string m_percorso;  // as the user named it: the messages say it
    bool m_sostituibile;     // a file found at the target's name may be replaced
    bool m_anonimo;          // an unnamed new file where the file system allows it
    std::string m_nome;      // the name replaced, in its folder
    std::string m_nascosto;  // the hidden name, while there is one
    int m_cartella = -1;
    int m_fd = -1;
    Modo m_modo = Modo::InPosto;
    bool m_esisteva = false;
    bool m_regolare = false;
    bool m_finito = false;
    std::optional<std::string> m_vecchio;  // in place: the old bytes
    std::string m_buffer;
};

FileSostituto::~FileSostituto() {
    if (!m_finito) Abbandona();
    ChiudiFd();
    if (m_cartella >= 0) close(m_cartella);
}

void FileSostituto::ChiudiFd() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

[[noreturn]] void ErroreEsistente(const std::string& percorso) {
    throw ErroreFileEsistente(DescriviErrore(DA_TRADURRE("Motore", "Impossibile creare il file"), percorso, EEXIST),
                              EEXIST);
}

void FileSostituto::Apri() {
    // A file that was not there when the user was asked is not replaced unasked.
    if (!m_sostituibile && rubricanto::EsisteFile(m_percorso)) ErroreEsistente(m_percorso);
    // /dev/stdout and its kin name a descriptor, which is written as it is.
    if (m_percorso.rfind("/dev/", 0) == 0 || m_percorso.rfind("/proc/", 0) == 0) return ApriInPosto();
    std::string vero = m_percorso;
    struct stat st {};
    if (lstat(m_percorso.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // The link stays; the file it points to is the one replaced.
        char* risolto = realpath(m_percorso.c_str(), nullptr);
        if (risolto == nullptr) return ApriInPosto();
        vero = risolto;
        std::free(risolto);
    }
    m_esisteva = stat(vero.c_str(), &st) == 0;
    if (m_esisteva && (!S_ISREG(st.st_mode) || st.st_nlink > 1)) return ApriInPosto();
    const int codice = ApriAccanto(vero, m_esisteva ? &st : nullptr);
    if (codice == 0) return;
    if (m_esisteva) return ApriInPosto();
    throw ErroreApertura(DescriviErrore(DA_TRADURRE("Motore", "Impossibile creare il file"), m_percorso, codice),
                         codice);
}

// Opens the new file in the target's folder; 0, or the reason it cannot.
int FileSostituto::ApriAccanto(const std::string& vero, const struct stat* vecchio) {
    const auto barra = vero.rfind('/');
    const std::string cartella = barra == std::string::npos ? "." : barra == 0 ? "/" : vero.substr(0, barra);
    m_nome = barra == std::string::npos ? vero : vero.substr(barra + 1);
    if (m_nome.empty()) return EISDIR;
    m_cartella = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_cartella < 0) return errno;
    // A file that replaces another is readable by its owner only until it
    // has the old one's bits; a new list gets what the umask leaves.
    const mode_t modo = vecchio != nullptr ? 0600 : 0666;
    m_fd = m_anonimo ? openat(m_cartella, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, modo) : -1;
    m_modo = Modo::Anonimo;
    if (m_fd < 0) {
        m_modo = Modo::Nascosto;
        if (const int codice = ApriNascosto(); codice != 0) return codice;
    }
    if (vecchio != nullptr) {
        if (fchown(m_fd, vecchio->st_uid, vecchio->st_gid) != 0) static_cast<void>(fchown(m_fd, static_cast<uid_t>(-1), vecchio->st_gid));
        if (fchmod(m_fd, vecchio->st_mode & 07777) != 0) {
            const int codice = errno;
            ChiudiFd();
            if (!m_nascosto.empty()) unlinkat(m_cartella, m_nascosto.c_str(), 0);
            m_nascosto.clear();
            return codice;
        }
    }
    return 0;
}

// A hidden name beside the target that says what it is.
std::string NomeNascosto(const std::string& nome) {
    static std::atomic<unsigned> contatore{0};
    return "." + nome.substr(0, 180) + ".rubricanto-" + std::to_string(getpid()) + "-" +
           std::to_string(contatore.fetch_add(1)) + ".tmp";
}

int FileSostituto::ApriNascosto() {
    for (;;) {
        m_nascosto = NomeNascosto(m_nome);
        m_fd = openat(m_cartella, m_nascosto.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                      m_esisteva ? 0600 : 0666);
        if (m_fd >= 0) return 0;
        const int codice = errno;
        if (codice != EEXIST) {
            m_nascosto.clear();
            return codice;
        }
    }
}

// Gives the unnamed file the name `nome`; 0 or the reason it cannot.
int FileSostituto::Collega(const std::string& nome) const {
    const std::string proc = "/proc/self/fd/" + std::to_string(m_fd);
    if (linkat(AT_FDCWD, proc.c_str(), m_cartella, nome.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    const int codice = errno;
    if (codice != ENOENT) return codice;
    // No /proc here: the same by the descriptor, where this process may.
    return linkat(m_fd, "", m_cartella, nome.c_str(), AT_EMPTY_PATH) == 0 ? 0 : codice;
}

void FileSostituto::ApriInPosto() {
    m_modo = Modo::InPosto;
    m_fd = open(m_percorso.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (m_fd < 0)
        throw ErroreApertura(DescriviErrore(DA_TRADURRE("Motore", "Impossibile creare il file"), m_percorso, errno),
                             errno);
    struct stat st {};
    m_regolare = fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!m_regolare) return;
    if (static_cast<std::uint64_t>(st.st_size) <= kMassimoRipristino) {
        const Descrittore lettura(open(m_percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
        if (lettura.Aperto()) {
            std::string vecchio(static_cast<std::size_t>(st.st_size), '\0');
            const std::ptrdiff_t letti = LeggiInPosizione(lettura.fd(), vecchio.data(), vecchio.size(), 0);
            if (letti >= 0 && static_cast<std::size_t>(letti) == vecchio.size()) m_vecchio = std::move(vecchio);
        }
    }
    if (ftruncate(m_fd, 0) != 0)
        throw ErroreApertura(DescriviErrore(DA_TRADURRE("Motore", "Impossibile creare il file"), m_percorso, errno),
                             errno);
}

void FileSostituto::Svuota() { SvuotaBuffer(m_fd, m_buffer, m_percorso); }

void FileSostituto::Scrivi(std::string_view byte) { ScriviConBuffer(m_fd, m_buffer, byte, m_percorso); }

// Gives the hidden file the target's name unless a file has that name:
// 0, or the reason (EEXIST when a file has it).
int FileSostituto::RinominaSenzaSostituire() {
    if (renameat2(m_cartella, m_nascosto.c_str(), m_cartella, m_nome.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // A file system without RENAME_NOREPLACE (NFS, many FUSE shares): a
    // second name, which is never made over a file, then the hidden one goes.
    if (linkat(m_cartella, m_nascosto.c_str(), m_cartella, m_nome.c_str(), 0) == 0) {
        unlinkat(m_cartella, m_nascosto.c_str(), 0);
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // Nor hard links (a FAT disk): looked for just before the rename.
    struct stat st {};
    if (fstatat(m_cartella, m_nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return renameat(m_cartella, m_nascosto.c_str(), m_cartella, m_nome.c_str()) == 0 ? 0 : errno;
}

// Puts the complete new file in the target's place.
void FileSostituto::Sostituisci() {
    if (!m_esisteva) {
        // A target that did not exist is made at once, whole; a file that
        // took its name meanwhile is replaced only when that was allowed.
        const int codice = m_modo == Modo::Anonimo ? Collega(m_nome) : RinominaSenzaSostituire();
        if (codice == 0) {
            m_nascosto.clear();
            return;
        }
        if (codice != EEXIST) ErroreCompletamento(m_percorso, codice);
        if (!m_sostituibile) ErroreEsistente(m_percorso);
    }
    if (m_modo == Modo::Anonimo) {
        for (int codice = EEXIST; codice == EEXIST;) {
            m_nascosto = NomeNascosto(m_nome);
            codice = Collega(m_nascosto);
            if (codice != 0 && codice != EEXIST) {
                m_nascosto.clear();
                ErroreCompletamento(m_percorso, codice);
            }
        }
    }
    if (renameat(m_cartella, m_nascosto.c_str(), m_cartella, m_nome.c_str()) != 0)
        throw ErroreFile(DescriviErrore(DA_TRADURRE("Motore", "Impossibile sostituire il file"), m_percorso, errno),
                         errno);
    m_nascosto.clear();
}

void FileSostituto::Completa() {
    Svuota();
    if (m_modo == Modo::InPosto) {
        if (m_regolare && fsync(m_fd) != 0) ErroreCompletamento(m_percorso, errno);
    } else {
        if (fsync(m_fd) != 0) ErroreCompletamento(m_percorso, errno);
        Sostituisci();
        m_finito = true;
        // The new name on the disk too; some file systems cannot flush a folder.
        if (fsync(m_cartella) != 0 && errno != EINVAL && errno != EROFS) ErroreCompletamento(m_percorso, errno);
    }
    m_finito = true;
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 && errno != EINTR) ErroreCompletamento(m_percorso, errno);
}

std::string FileSostituto::Abbandona() {
    if (m_finito) return {};
    m_finito = true;
    m_buffer.clear();
    if (m_modo != Modo::InPosto) {
        // An unnamed file goes with its descriptor; a named one is removed.
        ChiudiFd();
        if (!m_nascosto.empty()) unlinkat(m_cartella, m_nascosto.c_str(), 0);
        return {};
    }
    if (!m_regolare || m_fd < 0) return {};
    if (m_vecchio && ftruncate(m_fd, 0) == 0 && lseek(m_fd, 0, SEEK_SET) == 0) {
        try {
            ScriviTutto(m_fd, *m_vecchio, m_percorso);
            if (fsync(m_fd) == 0) return {};
        } catch (const ErroreFile&) {
        }
    }
    return Componi(Traduci("Motore", "Il file \"%1\" è stato scritto solo in parte."), {m_percorso});
}

}  // namespace

std::unique_ptr<FileDestinazione> ServiziFilePosix::Sostituisci(const std::string& percorso, bool sostituibile) {
    auto file = std::make_unique<FileSostituto>(percorso, sostituibile, !m_senzaAnonimi);
    file->Apri();
    return file;
}

std::unique_ptr<FileAccodato> ServiziFilePosix::Accoda(const std::string& percorso) {
    std::string errore;
    auto file = FileAggiunta::Apri(percorso, errore);
    if (!file) throw ErroreApertura(errore);
    return file;
}

}  // namespace rubricanto
