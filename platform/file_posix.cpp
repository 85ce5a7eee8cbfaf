#include "platform/file_posix.h"

#include "platform/posix_file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rubricanto {

namespace {

constexpr std::size_t kBuffer = 1u << 16;

[[noreturn]] void ErroreScrittura(const std::string& percorso, int codice) {
    throw ErroreFile(DescriviErrore("Errore di scrittura nel file", percorso, codice), codice);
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

}  // namespace

bool EsisteFile(const std::string& percorso) {
    struct stat st {};
    return !percorso.empty() && stat(percorso.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// ---- New file ------------------------------------------------------------------

std::unique_ptr<FileNuovo> FileNuovo::Crea(const std::string& percorso, std::string& errore) {
    const int fd = open(percorso.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        errore = DescriviErrore("Impossibile creare il file", percorso, errno);
        return nullptr;
    }
    return std::unique_ptr<FileNuovo>(new FileNuovo(fd, percorso));
}

FileNuovo::~FileNuovo() {
    if (m_fd >= 0) close(m_fd);
}

void FileNuovo::Svuota() {
    if (m_buffer.empty()) return;
    std::string dati;
    dati.swap(m_buffer);
    ScriviTutto(m_fd, dati, m_percorso);
}

void FileNuovo::Scrivi(std::string_view byte) {
    if (m_fd < 0) ErroreScrittura(m_percorso, EBADF);
    if (m_buffer.size() + byte.size() < kBuffer) {
        m_buffer.append(byte);
        return;
    }
    Svuota();
    if (byte.size() >= kBuffer)
        ScriviTutto(m_fd, byte, m_percorso);
    else
        m_buffer.append(byte);
}

void FileNuovo::Chiudi() {
    if (m_fd < 0) return;
    Svuota();
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 && errno != EINTR) ErroreScrittura(m_percorso, errno);
}

// ---- Append ----------------------------------------------------------------------

std::unique_ptr<FileAggiunta> FileAggiunta::Apri(const std::string& percorso, std::string& errore) {
    const int fd = open(percorso.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        errore = DescriviErrore("Impossibile aprire il file", percorso, errno);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        errore = DescriviErrore("Impossibile aprire il file", percorso, EINVAL);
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
    if (fstat(m_fd, &st) != 0) throw ErroreFile(DescriviErrore("Impossibile leggere il file", m_percorso, errno), errno);
    return S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::string FileAggiunta::Leggi(std::uint64_t posizione, std::size_t quanti) {
    std::string r(quanti, '\0');
    std::size_t letti = 0;
    while (letti < quanti) {
        const ssize_t n = pread(m_fd, r.data() + letti, quanti - letti, static_cast<off_t>(posizione + letti));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ErroreFile(DescriviErrore("Impossibile leggere il file", m_percorso, errno), errno);
        if (n == 0) break;
        letti += static_cast<std::size_t>(n);
    }
    r.resize(letti);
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

void FileAggiunta::Chiudi() {
    if (m_fd < 0) return;
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 && errno != EINTR) ErroreScrittura(m_percorso, errno);
}

}  // namespace rubricanto
