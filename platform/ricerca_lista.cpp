/*
 * Worker threads claim blocks of lines from an atomic counter, fold and test each line, and store
 * a block's matches in that block's own slot. Raccogli empties the slots strictly in block order,
 * so one slow block holds back later ones already read. The mutex covers the slots, not the list,
 * which is read without a lock.
 */
#include "platform/ricerca_lista.h"

#include "platform/piegatura.h"

#include <algorithm>
#include <cstring>

namespace rubricanto {

namespace {

unsigned Thread(unsigned richiesti, std::size_t blocchi) {
    unsigned n = richiesti;
    if (n == 0) n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // 20000 lines make 3 blocks, so 8 threads become 3; with no blocks one thread still starts and
    // returns at once.
    return static_cast<unsigned>(std::clamp<std::size_t>(blocchi, 1, n));
}

}  // namespace

// Clamping the start to the line count keeps the unsigned subtraction for the blocks from
// wrapping.
RicercaLista::RicercaLista(const ListaCreata& lista, std::string_view testo, std::size_t inizio, unsigned thread)
    : m_lista(lista),
      m_cercato(Piegatura::Comune().Piega(testo)),
      m_inizio(std::min(inizio, lista.Conta())),
      m_blocchi((lista.Conta() - m_inizio + RigheBlocco - 1) / RigheBlocco),
      m_trovate(m_blocchi),
      m_letto(m_blocchi, 0) {
    const unsigned n = Thread(thread, m_blocchi);
    m_thread.reserve(n);
    for (unsigned t = 0; t < n; ++t) m_thread.emplace_back([this] { Lavora(); });
}

RicercaLista::~RicercaLista() {
    // Seen only between blocks, so each thread first finishes the block it is on.
    m_fermo.store(true);
    Attendi();
}

void RicercaLista::Attendi() {
    for (std::thread& t : m_thread)
        if (t.joinable()) t.join();
}

bool RicercaLista::Contiene(std::string_view riga, std::string_view cercato, std::string& appoggio) {
    if (cercato.empty()) return true;
    Piegatura::Comune().Piega(riga, appoggio);
    if (appoggio.size() < cercato.size()) return false;
    return memmem(appoggio.data(), appoggio.size(), cercato.data(), cercato.size()) != nullptr;
}

void RicercaLista::Lavora() {
    std::string appoggio;
    std::vector<std::size_t> trovate;
    for (;;) {
        const std::size_t b = m_prossimo.fetch_add(1);
        if (b >= m_blocchi || m_fermo.load(std::memory_order_relaxed)) return;
        const std::size_t da = m_inizio + b * RigheBlocco;
        const std::size_t a = std::min(da + RigheBlocco, m_lista.Conta());
        trovate.clear();
        for (std::size_t i = da; i < a; ++i)
            if (Contiene(m_lista[i], m_cercato, appoggio)) trovate.push_back(i);
        const std::lock_guard<std::mutex> blocco(m_mutex);
        // Copied, not moved, so the thread's vector keeps its capacity for the next block.
        m_trovate[b] = trovate;
        m_letto[b] = 1;
    }
}

bool RicercaLista::Raccogli(std::vector<std::size_t>& trovate) {
    const std::lock_guard<std::mutex> blocco(m_mutex);
    while (m_consegnati < m_blocchi && m_letto[m_consegnati] != 0) {
        std::vector<std::size_t>& parte = m_trovate[m_consegnati];
        trovate.insert(trovate.end(), parte.begin(), parte.end());
        // The swap releases the slot's memory, which clear() would keep.
        std::vector<std::size_t>().swap(parte);
        ++m_consegnati;
    }
    return m_consegnati == m_blocchi;
}

}  // namespace rubricanto
