#include "batch/segnali.h"

#include <csignal>
#include <pthread.h>

namespace rubricanto::batch {

namespace {

std::atomic<int> g_segnale{0};
static_assert(std::atomic<int>::is_always_lock_free, "the flag is set from a signal handler");

constexpr int kSegnali[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void SegnaleRicevuto(int numero) { g_segnale.store(numero, std::memory_order_relaxed); }

void Installa(int numero, bool riavvia) {
    struct sigaction azione {};
    azione.sa_handler = SegnaleRicevuto;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESETHAND | (riavvia ? SA_RESTART : 0);
    sigaction(numero, &azione, nullptr);
}

// Whether the handler of `numero` is still ours (not reset by a first signal).
bool Nostro(int numero) {
    struct sigaction attuale {};
    return sigaction(numero, nullptr, &attuale) == 0 && attuale.sa_handler == SegnaleRicevuto;
}

// Runs `cambia` with the three signals held back on this thread, so that
// none is handled between looking at a handler and changing it.
template <typename F>
void SenzaSegnali(F cambia) {
    sigset_t tenuti;
    sigset_t prima;
    sigemptyset(&tenuti);
    for (const int numero : kSegnali) sigaddset(&tenuti, numero);
    pthread_sigmask(SIG_BLOCK, &tenuti, &prima);
    cambia();
    pthread_sigmask(SIG_SETMASK, &prima, nullptr);
}

}  // namespace

const std::atomic<int>& SegnaliDiArresto() {
    for (const int numero : kSegnali) Installa(numero, true);
    std::signal(SIGXFSZ, SIG_IGN);
    return g_segnale;
}

ChiamateInterrompibili::ChiamateInterrompibili() {
    SenzaSegnali([this] {
        for (int i = 0; i < 3; ++i) {
            m_cambiati[i] = Nostro(kSegnali[i]);
            if (m_cambiati[i]) Installa(kSegnali[i], false);
        }
    });
}

ChiamateInterrompibili::~ChiamateInterrompibili() {
    SenzaSegnali([this] {
        for (int i = 0; i < 3; ++i)
            if (m_cambiati[i] && Nostro(kSegnali[i])) Installa(kSegnali[i], true);
    });
}

}  // namespace rubricanto::batch
