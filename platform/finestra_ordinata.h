#pragma once

// The ordered window of the read-ahead: what its threads and the walk
// share, and the only way to touch it. The folders listed ahead of the walk
// and the work offered are both kept by their place in the walk's order
// (PostoCammino), so the work the walk needs soonest is always taken first
// and the walk takes the folders in its order whatever order the threads
// finished them in. Used by platform/lettura_parallela.cpp only.

#include "core/file_system.h"
#include "core/ordine_cammino.h"
#include "platform/descrittore.h"
#include "platform/regola_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace rubricanto {

// Limits of the window, exposed for the tests of its bounds.
struct LimitiLettura {
    std::size_t cartelle = 256;   // folders listed beyond the walk
    std::size_t file = 16384;     // files read beyond the walk
    std::size_t pezzo = 128;      // files read in one go by one thread
    unsigned rinforzi = 0;        // threads that may be added while the others wait for the device
    // Whether the walk, waiting for a thread, does the threads' next task
    // itself; unset: when the threads, the walk's own included, are no more
    // than the processors.
    std::optional<bool> aiuto;
    // How often, at most, the walk looks at how busy the processors are.
    std::chrono::milliseconds misura = kIntervalloSguardi;
    // A look older than this tells nothing of now: it is only a start.
    std::chrono::milliseconds validita = kValiditaSguardo;
};

enum class StatoPezzo : std::uint8_t { DaLeggere, InLettura, Letto };

struct Pezzo {
    StatoPezzo stato = StatoPezzo::DaLeggere;
    bool contato = false;  // read ahead of the walk: counts in the window
    std::vector<FattiFile> fatti;
};

// A folder in the window. Only the window's methods change it; the threads
// and the walk read it under the lock, except what stays fixed while a
// thread reads one of its chunks (percorso, file, cartella), read with the
// lock released, and a chunk's facts once Letto, which the walk reads
// without it until it releases them.
struct Nodo {
    PostoCammino chiave;
    std::string percorso;
    bool anticipato = false;  // made by a thread ahead of the walk: counts in the window
    bool elencato = false;    // its listing, or the failure to list it, is there
    std::exception_ptr errore;
    std::vector<std::string> file;
    std::vector<std::string> sottodirectory;
    Descrittore cartella;  // open while chunks of its files are still to be read

    std::vector<Pezzo> pezzi;
    std::size_t letti = 0;              // chunks Letto
    std::size_t inLettura = 0;
    std::size_t prossimoPezzo = 0;      // the first chunk neither taken nor offered
    bool pezzoOfferto = false;          // a chunk of this folder waits in the tasks
};

struct Compito {
    enum class Tipo { Cartella, Pezzo } tipo = Tipo::Cartella;
    Nodo* nodo = nullptr;   // Cartella: the parent (null for the start folder); Pezzo: the folder
    std::size_t indice = 0;  // Cartella: the position in the parent's listing; Pezzo: the chunk
};

// What one thread made of a folder with the lock released.
struct Elenco {
    std::vector<std::string> file;
    std::vector<std::string> sottodirectory;
    std::exception_ptr errore;
    Descrittore cartella;  // open while its files are still to be read
    // The facts of all its files, read in the same stretch when they are
    // no more than one chunk.
    std::vector<FattiFile> fatti;
    bool letti = false;
};

using Blocco = std::unique_lock<std::mutex>;

// ---- The ordered window ----------------------------------------------------------
// What the threads and the walk share, and the only way to touch it: the
// folders listed ahead of the walk and the work offered, both by their
// place in the walk's order, their bounds, and the lock and the two
// conditions they wait on. Every method but the constructor, Blocca() and
// Interrompi() is called with the lock that Blocca() gives held; those that
// wait take it as `lock`. No method reads a disk: the threads and the walk list and
// read with the lock released, then hand the result in here.
class FinestraOrdinata {
public:
    FinestraOrdinata(const std::string& radice, bool sottodirectory, const LimitiLettura& limiti)
        : m_radice(radice), m_sottodirectory(sottodirectory), m_limiti(limiti) {
        m_compiti.emplace(PostoCammino{}, Compito{Compito::Tipo::Cartella, nullptr, 0});
    }

    Blocco Blocca() { return Blocco(m_mutex); }

    // Closes the window to new work, the walk being over, interrupted or
    // given up: the threads leave, and their reads stop early, except the
    // reads of the chunks of `salvo` (the folder the walk is in when
    // interrupted, whose rest it still records): those go on, and a thread
    // with nothing else to do takes the next one offered.
    void Chiudi(const Nodo* salvo = nullptr) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_salvo = salvo;
            m_chiusa = true;
        }
        m_cvLavoro.notify_all();
    }
    bool Chiusa() const { return m_chiusa; }
    // For a thread reading `n` with the lock released.
    bool ChiusaPer(const Nodo& n) const {
        return m_chiusa.load(std::memory_order_relaxed) && &n != m_salvo.load(std::memory_order_relaxed);
    }

    // ---- For the threads (and for the walk when it does their work).
    // Takes the first task offered, if the window has room for it.
    bool Prossimo(Compito& c);
    // A thread with nothing to do sleeps until work or room.
    void AttendiLavoro(Blocco& lock) {
        ++m_inAttesa;
        m_cvLavoro.wait(lock);
        --m_inAttesa;
    }
    // The folder that task `c` lists, new in the window; `anticipato`: made
    // by a thread ahead of the walk.
    Nodo& NuovoNodo(const Compito& c, bool anticipato);
    // Chunk `pezzo` of `n` is being taken: it is no longer offered, and the
    // next one is, so another thread can read it meanwhile.
    void TogliOfferta(Nodo& n, std::size_t pezzo);
    // The listing of `n` is there (or its failure); `passo`: the walk
    // listed it for itself, so it does not count ahead.
    void Pubblica(Nodo& n, Elenco e, bool passo);
    // Chunk `p` of `n` was read whole (`finito`), or not: then it is left
    // for the walk. `avanti`: read ahead of the walk. False when not.
    bool PubblicaPezzo(Nodo& n, std::size_t p, std::vector<FattiFile> fatti, bool finito, bool avanti);
    // The walk failed reading chunk `p` of `n` itself: it is to be read again.
    void Restituisci(Nodo& n, std::size_t p) {
        n.pezzi[p].stato = StatoPezzo::DaLeggere;
        --n.inLettura;
    }

    // ---- For the walk.
    // The walk sleeps until news of `n`, or at most `massimo` when given.
    void AttendiNotizie(const Nodo& n, Blocco& lock,
                        std::optional<std::chrono::milliseconds> massimo = std::nullopt) {
        m_atteso = &n;
        if (massimo)
            m_cvPronto.wait_for(lock, *massimo);
        else
            m_cvPronto.wait(lock);
        m_atteso = nullptr;
    }
    Nodo* Trova(const PostoCammino& chiave) {
        const auto trovato = m_nodi.find(chiave);
        return trovato == m_nodi.end() ? nullptr : trovato->second.get();
    }
    // The folder of key `chiave`, which no thread has taken yet: the walk
    // lists it itself.
    Nodo& NuovoNodoDellaVisita(const PostoCammino& chiave, const Compito& c) {
        m_compiti.erase(chiave);
        return NuovoNodo(c, false);
    }
    // The walk reached `n`: it no longer counts ahead.
    void Raggiunto(Nodo& n);
    // The file names of `n` for the walk: moved once no thread needs them.
    void DaiElenco(Nodo& n, std::vector<std::string>& file);
    // The walk is done with the chunks of `n` from `da` to before `a`.
    void Rilascia(Nodo& n, std::size_t da, std::size_t a);
    // The walk left `n` and all below it: out of the window.
    void Libera(Nodo* n, Blocco& lock);

private:
    bool Consentito(const Compito& c) const;
    void Metti(Nodo& n, Elenco& e, bool passo);
    void OffriPezzo(Nodo& n);
    void RilasciaPezzo(Nodo& n, std::size_t pezzo);
    void Pubblicato(const Nodo& n) {
        if (m_atteso == &n) m_cvPronto.notify_one();
    }
    // Adds a task; without memory for it, the walk does that work itself.
    void Offri(PostoCammino chiave, const Compito& compito) noexcept {
        try {
            m_compiti.emplace(std::move(chiave), compito);
        } catch (...) {
            return;
        }
        if (m_inAttesa > 0 && Consentito(compito)) m_cvLavoro.notify_one();
    }
    // Wakes the threads that wait for room once half the window is free,
    // not at every file: they then fill it in one stretch.
    void ForseSveglia() {
        if (m_inAttesa > 0 && m_fileAvanti <= m_limiti.file / 2 && m_cartelleAvanti <= m_limiti.cartelle / 2)
            m_cvLavoro.notify_all();
    }

    const std::string m_radice;        // the start folder's path, the root of every other
    const bool m_sottodirectory;       // the walk goes into subfolders: they are offered as work
    const LimitiLettura m_limiti;      // how far ahead, in chunks of what size

    std::mutex m_mutex;
    std::condition_variable m_cvLavoro;  // the threads wait for work or room
    std::condition_variable m_cvPronto;  // the walk waits for a folder or a chunk
    // Every folder listed and not yet left by the walk, by its place in the
    // walk's order, so the walk takes them in that order whatever order the
    // threads finished them in.
    std::map<PostoCammino, std::unique_ptr<Nodo>> m_nodi;
    // The work offered, by the same key: a thread takes the first allowed,
    // the one the walk will need soonest.
    std::map<PostoCammino, Compito> m_compiti;
    std::size_t m_cartelleAvanti = 0;  // folders listed ahead of the walk: bounded by m_limiti.cartelle
    std::size_t m_fileAvanti = 0;      // files read ahead of the walk: bounded by m_limiti.file
    int m_inAttesa = 0;                // threads asleep on m_cvLavoro, so a new task wakes one only if any
    const Nodo* m_atteso = nullptr;    // the walk sleeps until news of this folder
    std::atomic<bool> m_chiusa{false};  // the walk is over or stopped: threads leave, reads stop early
    // Stopped, but the walk still records this folder: its chunks are still
    // read. Only compared, never followed: no folder is added once stopped.
    std::atomic<const Nodo*> m_salvo{nullptr};
};

}  // namespace rubricanto
