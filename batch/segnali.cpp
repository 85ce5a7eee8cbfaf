#include "batch/segnali.h"

#include <csignal>

namespace rubricanto::batch {

namespace {

std::atomic<int> g_segnale{0};
static_assert(std::atomic<int>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void SegnaleRicevuto(int numero) { g_segnale.store(numero, std::memory_order_relaxed); }

}  // namespace

const std::atomic<int>& SegnaliDiArresto() {
    struct sigaction azione {};
    azione.sa_handler = SegnaleRicevuto;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int numero : {SIGINT, SIGTERM, SIGHUP}) sigaction(numero, &azione, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
    return g_segnale;
}

}  // namespace rubricanto::batch
