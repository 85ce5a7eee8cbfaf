#pragma once

// An open file descriptor held for its scope, the reading of a stretch of a
// file at a given offset, and the words for a system call that failed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace rubricanto {

// Closes the descriptor it holds when it goes out of scope; -1 holds none.
class Descrittore {
public:
    explicit Descrittore(int fd = -1) : m_fd(fd) {}
    ~Descrittore();
    Descrittore(Descrittore&& altro) noexcept : m_fd(altro.Rilascia()) {}
    Descrittore& operator=(Descrittore&& altro) noexcept;
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;

    int fd() const { return m_fd; }
    bool Aperto() const { return m_fd >= 0; }
    // Gives the descriptor up to the caller, who closes it.
    int Rilascia() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Reads `quanti` bytes at `posizione` of the open file `fd` into `dove`,
// with pread, again after an interruption and until they are all read or
// the file ends. Returns how many were read (fewer at the end of the file),
// or -1 with errno set.
std::ptrdiff_t LeggiInPosizione(int fd, char* dove, std::size_t quanti, std::uint64_t posizione);

// The system's words for `codice` (an errno), in the language of the
// system's texts (ImpostaLinguaSistema, platform/lingua.h).
std::string TestoErrore(int codice);

// Describes a failed system call in the user's language, naming the path:
// `azione` "path": the system's text for `codice`. `azione` is a text
// marked with DA_TRADURRE("Motore", ...), translated here.
std::string DescriviErrore(std::string_view azione, const std::string& percorso, int codice);

}  // namespace rubricanto
