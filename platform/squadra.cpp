#include "platform/squadra.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace rubricanto {

unsigned ProcessoriDisponibili() {
    cpu_set_t insieme;
    CPU_ZERO(&insieme);
    if (sched_getaffinity(0, sizeof insieme, &insieme) == 0) {
        const int n = CPU_COUNT(&insieme);
        if (n > 0) return static_cast<unsigned>(n);
    }
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<unsigned>(n) : 1u;
}

SquadraThread::SquadraThread(const Collazione& collazione, unsigned thread) : m_collazione(collazione) {
    const unsigned tutti = thread == 0 ? ProcessoriDisponibili() : thread;
    for (unsigned i = 1; i < tutti; ++i) {
        std::shared_ptr<const Collazione> copia = collazione.PerAltroThread();
        m_copie.push_back(copia ? copia : std::shared_ptr<const Collazione>(std::shared_ptr<void>(), &collazione));
    }
}

void SquadraThread::Esegui(std::size_t pezzi, const std::function<void(std::size_t, const Collazione&)>& lavoro) {
    std::atomic<std::size_t> prossimo{0};
    std::mutex mutex;
    std::exception_ptr errore;
    const auto lavora = [&](const Collazione& collazione) {
        try {
            for (std::size_t p = prossimo++; p < pezzi; p = prossimo++) lavoro(p, collazione);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!errore) errore = std::current_exception();
            prossimo = pezzi;  // the others stop after their piece
        }
    };
    std::vector<std::thread> thread;
    for (const auto& copia : m_copie) {
        if (pezzi <= thread.size() + 1) break;
        try {
            thread.emplace_back(lavora, std::cref(*copia));
        } catch (const std::system_error&) {
            break;  // fewer threads: this one does the rest
        }
    }
    lavora(m_collazione);
    for (auto& t : thread) t.join();
    if (errore) std::rethrow_exception(errore);
}

}  // namespace rubricanto
