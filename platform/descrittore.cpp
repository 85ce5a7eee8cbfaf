#include "platform/descrittore.h"

#include "core/traduzione.h"
#include "platform/lingua.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace rubricanto {

Descrittore::~Descrittore() {
    if (m_fd >= 0) close(m_fd);
}

Descrittore& Descrittore::operator=(Descrittore&& altro) noexcept {
    if (this != &altro) {
        if (m_fd >= 0) close(m_fd);
        m_fd = altro.Rilascia();
    }
    return *this;
}

std::ptrdiff_t LeggiInPosizione(int fd, char* dove, std::size_t quanti, std::uint64_t posizione) {
    std::size_t letti = 0;
    while (letti < quanti) {
        const ssize_t n = pread(fd, dove + letti, quanti - letti, static_cast<off_t>(posizione + letti));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        letti += static_cast<std::size_t>(n);
    }
    return static_cast<std::ptrdiff_t>(letti);
}

std::string TestoErrore(int codice) {
    char buffer[256];
    // In English, the C library's own words, never translated; else as
    // the locale says them. GNU strerror_r may return a static text
    // instead of filling the buffer.
    const char* t =
        LinguaSistema() == Lingua::Inglese ? strerrordesc_np(codice) : strerror_r(codice, buffer, sizeof buffer);
    return t != nullptr ? std::string(t) : Componi(Traduci("Motore", "errore %1"), {std::to_string(codice)});
}

std::string DescriviErrore(std::string_view azione, const std::string& percorso, int codice) {
    return Traduci(CONTESTO_MOTORE, azione) + " \"" + percorso + "\": " + TestoErrore(codice);
}

}  // namespace rubricanto
