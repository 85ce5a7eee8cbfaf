#include "platform/lettura_parallela.h"

#include "core/scansione.h"
#include "platform/descrittore.h"
#include "platform/lettura_albero.h"
#include "platform/squadra.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace rubricanto {

int AccessoCartelle::Elenca(const std::string& directory, std::vector<std::string>& file,
                            std::vector<std::string>& sottodirectory, std::vector<char>& buffer) const {
    return ElencaCartella(directory, file, sottodirectory, buffer);
}

void AccessoCartelle::Leggi(int cartella, const std::string& directory, const std::string& nome,
                            const RichiestaFile& richiesta, FattiFile& fatti) const {
    LeggiFatti(cartella, directory, nome, richiesta, fatti);
}

std::chrono::nanoseconds AccessoCartelle::TempoUsato() const {
    struct rusage r {};
    getrusage(RUSAGE_SELF, &r);
    const auto tempo = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return tempo(r.ru_utime) + tempo(r.ru_stime);
}

namespace {

// The walk's order as a key: a folder's key is the list of the positions
// (from 1) of the folders that lead to it in their parents' listings; the
// chunks of a folder's files come right after the folder ([.., 0, chunk])
// and before its subfolders ([.., 1 + position]).
using Chiave = std::vector<std::uint32_t>;

Chiave Figlia(const Chiave& madre, std::size_t indice) {
    Chiave k;
    k.reserve(madre.size() + 1);
    k = madre;
    k.push_back(static_cast<std::uint32_t>(1 + indice));
    return k;
}

Chiave DelPezzo(const Chiave& cartella, std::size_t pezzo) {
    Chiave k;
    k.reserve(cartella.size() + 2);
    k = cartella;
    k.push_back(0);
    k.push_back(static_cast<std::uint32_t>(pezzo));
    return k;
}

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
    Chiave chiave;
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
// Ferma() is called with the lock that Blocca() gives held; those that
// wait take it as `lock`. No method reads a disk: the threads and the walk list and
// read with the lock released, then hand the result in here.
class Finestra {
public:
    Finestra(const std::string& radice, bool sottodirectory, const LimitiLettura& limiti)
        : m_radice(radice), m_sottodirectory(sottodirectory), m_limiti(limiti) {
        m_compiti.emplace(Chiave{}, Compito{Compito::Tipo::Cartella, nullptr, 0});
    }

    Blocco Blocca() { return Blocco(m_mutex); }

    // The walk is over or stopped: the threads leave, and their reads stop
    // early, except the reads of the chunks of `salvo` (the folder the
    // walk is in when stopped, whose rest it still records): those go on,
    // and a thread with nothing else to do takes the next one offered.
    // Ferma() takes the lock itself; Ferma(lock) is for who holds it.
    void Ferma(const Nodo* salvo = nullptr) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_salvo = salvo;
            m_fermo = true;
        }
        m_cvLavoro.notify_all();
    }
    void Ferma(const Blocco&) {
        m_salvo = nullptr;
        m_fermo = true;
        m_cvLavoro.notify_all();
    }
    bool Fermata() const { return m_fermo; }
    // For a thread reading `n` with the lock released.
    bool FermataPer(const Nodo& n) const {
        return m_fermo.load(std::memory_order_relaxed) && &n != m_salvo.load(std::memory_order_relaxed);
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
    void Abbandona(Nodo& n, std::size_t p) {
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
    Nodo* Trova(const Chiave& chiave) {
        const auto trovato = m_nodi.find(chiave);
        return trovato == m_nodi.end() ? nullptr : trovato->second.get();
    }
    // The folder of key `chiave`, which no thread has taken yet: the walk
    // lists it itself.
    Nodo& NuovoNodoDellaVisita(const Chiave& chiave, const Compito& c) {
        m_compiti.erase(chiave);
        return NuovoNodo(c, false);
    }
    // The walk reached `n`: it no longer counts ahead.
    void Raggiunto(Nodo& n);
    // The names of `n` for the walk: moved once no thread needs them.
    void DaiElenco(Nodo& n, std::vector<std::string>& file, std::vector<std::string>& sottodirectory);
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
    void Offri(Chiave chiave, const Compito& compito) noexcept {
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
    std::map<Chiave, std::unique_ptr<Nodo>> m_nodi;
    // The work offered, by the same key: a thread takes the first allowed,
    // the one the walk will need soonest.
    std::map<Chiave, Compito> m_compiti;
    std::size_t m_cartelleAvanti = 0;  // folders listed ahead of the walk: bounded by m_limiti.cartelle
    std::size_t m_fileAvanti = 0;      // files read ahead of the walk: bounded by m_limiti.file
    int m_inAttesa = 0;                // threads asleep on m_cvLavoro, so a new task wakes one only if any
    const Nodo* m_atteso = nullptr;    // the walk sleeps until news of this folder
    std::atomic<bool> m_fermo{false};  // the walk is over or stopped: threads leave, reads stop early
    // Stopped, but the walk still records this folder: its chunks are still
    // read. Only compared, never followed: no folder is added once stopped.
    std::atomic<const Nodo*> m_salvo{nullptr};
};

bool Finestra::Consentito(const Compito& c) const {
    if (m_fileAvanti >= m_limiti.file) return false;
    return c.tipo == Compito::Tipo::Pezzo || m_cartelleAvanti < m_limiti.cartelle;
}

bool Finestra::Prossimo(Compito& c) {
    const auto primo = m_compiti.begin();
    if (primo == m_compiti.end() || !Consentito(primo->second)) return false;
    // Once stopped, only the chunks of the folder the walk still records;
    // first in the walk's order, its chunk is the first task if offered.
    if (m_fermo && (primo->second.tipo != Compito::Tipo::Pezzo || primo->second.nodo != m_salvo)) return false;
    c = primo->second;
    m_compiti.erase(primo);
    return true;
}

Nodo& Finestra::NuovoNodo(const Compito& c, bool anticipato) {
    auto n = std::make_unique<Nodo>();
    if (c.nodo == nullptr) {
        n->percorso = m_radice;
    } else {
        Nodo& madre = *c.nodo;
        n->chiave = Figlia(madre.chiave, c.indice);
        const std::string& nome = madre.sottodirectory[c.indice];
        n->percorso.reserve(madre.percorso.size() + nome.size() + 1);
        n->percorso = madre.percorso;
        n->percorso += nome;
        n->percorso += '/';
        // The next subfolder of the same parent becomes the next task.
        if (c.indice + 1 < madre.sottodirectory.size())
            Offri(Figlia(madre.chiave, c.indice + 1), {Compito::Tipo::Cartella, &madre, c.indice + 1});
    }
    n->anticipato = anticipato;
    if (anticipato) ++m_cartelleAvanti;
    Nodo& r = *n;
    m_nodi.emplace(r.chiave, std::move(n));
    return r;
}

void Finestra::OffriPezzo(Nodo& n) {
    if (n.pezzoOfferto || n.prossimoPezzo >= n.pezzi.size()) return;
    try {
        m_compiti.emplace(DelPezzo(n.chiave, n.prossimoPezzo), Compito{Compito::Tipo::Pezzo, &n, n.prossimoPezzo});
    } catch (...) {
        return;  // the walk reads it itself
    }
    ++n.prossimoPezzo;
    n.pezzoOfferto = true;
    if (m_inAttesa > 0 && m_fileAvanti < m_limiti.file) m_cvLavoro.notify_one();
}

void Finestra::TogliOfferta(Nodo& n, std::size_t pezzo) {
    if (n.pezzoOfferto && n.prossimoPezzo == pezzo + 1) {
        m_compiti.erase(DelPezzo(n.chiave, pezzo));
        n.pezzoOfferto = false;
    }
    n.prossimoPezzo = std::max(n.prossimoPezzo, pezzo + 1);
    n.pezzi[pezzo].stato = StatoPezzo::InLettura;
    ++n.inLettura;
    OffriPezzo(n);
}

void Finestra::Pubblica(Nodo& n, Elenco e, bool passo) {
    try {
        Metti(n, e, passo);
    } catch (...) {
        // No memory left to keep the listing: the walk meets the failure here.
        n.cartella = Descrittore();
        n.errore = std::current_exception();
        n.file.clear();
        n.sottodirectory.clear();
        n.pezzi.clear();
        n.elencato = true;
    }
    Pubblicato(n);
}

void Finestra::Metti(Nodo& n, Elenco& e, bool passo) {
    const std::size_t pezzi = (e.file.size() + m_limiti.pezzo - 1) / m_limiti.pezzo;
    n.pezzi.resize(pezzi);
    n.errore = e.errore;
    n.cartella = std::move(e.cartella);
    n.file = std::move(e.file);
    n.sottodirectory = std::move(e.sottodirectory);
    n.elencato = true;
    if (e.letti) {
        Pezzo& primo = n.pezzi[0];
        primo.fatti = std::move(e.fatti);
        primo.stato = StatoPezzo::Letto;
        n.letti = 1;
        n.prossimoPezzo = 1;
        if (!passo) {
            primo.contato = true;
            m_fileAvanti += primo.fatti.size();
        }
    } else if (!passo && pezzi > 1 && !m_fermo) {
        TogliOfferta(n, 0);  // this thread reads it next
    } else {
        OffriPezzo(n);
    }
    if (!n.errore && m_sottodirectory && !n.sottodirectory.empty())
        Offri(Figlia(n.chiave, 0), {Compito::Tipo::Cartella, &n, 0});
}

bool Finestra::PubblicaPezzo(Nodo& n, std::size_t p, std::vector<FattiFile> fatti, bool finito, bool avanti) {
    --n.inLettura;
    Pezzo& pezzo = n.pezzi[p];
    if (!finito) {
        pezzo.stato = StatoPezzo::DaLeggere;
        Pubblicato(n);
        return false;
    }
    pezzo.fatti = std::move(fatti);
    pezzo.stato = StatoPezzo::Letto;
    if (avanti) {
        pezzo.contato = true;
        m_fileAvanti += pezzo.fatti.size();
    }
    if (++n.letti == n.pezzi.size()) n.cartella = Descrittore();
    Pubblicato(n);
    return true;
}

void Finestra::Raggiunto(Nodo& n) {
    if (n.anticipato) {
        n.anticipato = false;
        --m_cartelleAvanti;
        ForseSveglia();
    }
}

void Finestra::DaiElenco(Nodo& n, std::vector<std::string>& file, std::vector<std::string>& sottodirectory) {
    // Once every file is read no thread needs the names any more.
    if (n.letti == n.pezzi.size())
        file = std::move(n.file);
    else
        file = n.file;
    sottodirectory = n.sottodirectory;
}

void Finestra::RilasciaPezzo(Nodo& n, std::size_t pezzo) {
    Pezzo& p = n.pezzi[pezzo];
    if (p.contato) {
        p.contato = false;
        m_fileAvanti -= p.fatti.size();
        ForseSveglia();
    }
    std::vector<FattiFile>().swap(p.fatti);
}

void Finestra::Rilascia(Nodo& n, std::size_t da, std::size_t a) {
    for (std::size_t p = da; p < a; ++p)
        if (n.pezzi[p].stato == StatoPezzo::Letto) RilasciaPezzo(n, p);
}

void Finestra::Libera(Nodo* n, Blocco& lock) {
    // A chunk still being read keeps its folder alive until it is done.
    while (n->inLettura > 0) AttendiNotizie(*n, lock);
    if (n->pezzoOfferto) m_compiti.erase(DelPezzo(n->chiave, n->prossimoPezzo - 1));
    Rilascia(*n, 0, n->pezzi.size());
    m_nodi.erase(n->chiave);  // closes its folder
}

// ---- The threads and the walk ------------------------------------------------------

// What each thread keeps from one folder to the next.
struct Spazio {
    std::vector<char> buffer;
    std::vector<std::string> grezzi;
};

using Orologio = std::chrono::steady_clock;

LimitiLettura Corretti(LimitiLettura limiti) {
    limiti.pezzo = std::max<std::size_t>(limiti.pezzo, 1);
    return limiti;
}

// The threads that fill the window and the walk that empties it, in the
// walk's order. Both list and read with the lock released and hand what
// they made to the window.
class LetturaParallela : public LetturaAnticipata {
public:
    LetturaParallela(const PianoLettura& piano, const AccessoCartelle& accesso, const LimitiLettura& limiti)
        : m_piano(piano), m_accesso(accesso), m_limiti(Corretti(limiti)), m_processori(ProcessoriDisponibili()),
          m_finestra(m_piano.radice, m_piano.sottodirectory, m_limiti) {}

    ~LetturaParallela() override {
        m_finestra.Ferma();
        for (auto& t : m_thread) t.join();
    }

    LetturaParallela(const LetturaParallela&) = delete;
    LetturaParallela& operator=(const LetturaParallela&) = delete;

    // Starts up to `quanti` threads; false when none could start.
    bool Avvia(unsigned quanti) {
        for (unsigned i = 0; i < quanti; ++i)
            if (!NuovoThread()) break;  // the walk does the rest itself
        AggiornaAiuto();
        return !m_thread.empty();
    }

    bool Prendi(const std::string& directory, std::vector<std::string>& file,
                std::vector<std::string>& sottodirectory) override;
    const FattiFile& Fatti(std::size_t i) override;
    // The threads reading the folder the walk is in read on: the walk
    // still records its files. Once is enough: the walk asks at every file
    // that is left, and that folder stays the same.
    void Ferma() override {
        if (m_fermata) return;
        m_fermata = true;
        m_finestra.Ferma(m_corrente);
    }

private:
    // Each thread gets its own copy of the collation, made here on the
    // walk's thread.
    bool NuovoThread() {
        try {
            std::shared_ptr<Collazione> propria = m_piano.collazione->PerAltroThread();
            m_thread.emplace_back([this, propria] { Lavora(propria ? *propria : *m_piano.collazione); });
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // The walk does work itself while it waits only when that takes no
    // processor from a thread.
    void AggiornaAiuto() { m_aiuta = m_limiti.aiuto.value_or(m_thread.size() + 1 <= m_processori); }

    // The threads' side (and the walk's, when it does their work).
    void Lavora(const Collazione& collazione);
    void Svolgi(const Compito& c, const Collazione& collazione, Spazio& spazio, Blocco& lock);
    // Lists `n` with the lock released, and reads its files too when they
    // fit in one chunk, then publishes it. `passo`: the walk lists it for
    // itself (it is not ahead, and the stop does not cut it short).
    void Elenca(Nodo& n, const Collazione& collazione, Spazio& spazio, Blocco& lock, bool passo);
    bool LeggiTutti(const Nodo& n, const Elenco& e, std::vector<FattiFile>& fatti, bool interrompibile);
    // Reads chunk `p` of `n` with the lock released, then publishes it.
    // False when the stop came first: the chunk is left for the walk. Not
    // `interrompibile` (the walk's own read): throws CamminoAbbandonato
    // once the walk is given up.
    bool LeggiPezzo(Nodo& n, std::size_t p, Blocco& lock, bool interrompibile);
    // Whether a read stops before its next file: a thread's read at the
    // stop, the walk's own once the walk is given up.
    bool Smetti(const Nodo& n, bool interrompibile) {
        return interrompibile ? m_finestra.FermataPer(n) : ChiediAttesa();
    }

    // The walk's side.
    bool ProssimaAttesa(Nodo*& madre, std::size_t& indice, Chiave& attesa, Blocco& lock);
    void FinisciCorrente();
    // Waits until `pronto()`, doing the threads' next task meanwhile when
    // it may; `n` is the folder whose news it waits for. With the plan's
    // `attesa`, asks it every kRitmoAttesa, and throws CamminoAbbandonato
    // once it says the walk is given up.
    template <class Condizione>
    void Attendi(const Nodo& n, Condizione pronto, Blocco& lock);
    // On the walk's thread, with the lock released: asks the plan's
    // `attesa` when it is due; true once the walk is given up (the threads
    // are then stopped). Stopped meanwhile, reading ahead stops at once but
    // for the folder the walk is in, rather than at its next file.
    bool ChiediAttesa();
    void ForseRinforza();

    const PianoLettura m_piano;         // the walk's start, masks and what to read of each file
    const AccessoCartelle& m_accesso;   // how folders are listed and files read (a test's fake, or POSIX)
    LimitiLettura m_limiti;             // how far ahead, in pieces of what size, with how many threads
    const unsigned m_processori;        // whether the walk helps, and how many threads a look may add

    Finestra m_finestra;                // shared by the threads and the walk
    std::vector<std::thread> m_thread;  // started and joined by the walk's thread

    // Only the walk's thread touches these.
    bool m_iniziata = false;  // the start folder was asked for: the next ones come from m_pila
    bool m_aiuta = false;     // while it waits, the walk does the threads' next task (no more threads than processors)
    std::vector<std::pair<Nodo*, std::size_t>> m_pila;  // the folders the walk is in, and their next subfolder
    Nodo* m_corrente = nullptr;           // the folder whose files the walk is handing out, or whose listing it awaits
    std::size_t m_pezzoCorrente = 0;      // and the chunk of it the walk is in
    bool m_pezzoPronto = false;           // that chunk's facts are there: no lock to take for the next file
    Spazio m_spazio;                      // the walk's own room when it does a thread's task
    bool m_abbandonata = false;           // the plan's `attesa` said so: every wait and read of the walk ends
    bool m_fermata = false;               // stopped: reading ahead was stopped but for the folder in progress
    Orologio::time_point m_ultimaAttesa{};  // when `attesa` was last asked
    // The last look at how busy the processors were, for adding threads.
    Orologio::time_point m_ultimaMisura{};
    std::chrono::nanoseconds m_cpuMisura{0};
};

// ---- The threads ---------------------------------------------------------------

void LetturaParallela::Lavora(const Collazione& collazione) {
    Spazio spazio;
    Blocco lock = m_finestra.Blocca();
    // A failure here (no memory) ends this thread only: whatever it had not
    // taken, the walk takes itself.
    try {
        while (true) {
            Compito c;
            if (m_finestra.Prossimo(c)) {
                Svolgi(c, collazione, spazio, lock);
                continue;
            }
            if (m_finestra.Fermata()) break;
            m_finestra.AttendiLavoro(lock);
        }
    } catch (...) {
    }
}

void LetturaParallela::Svolgi(const Compito& c, const Collazione& collazione, Spazio& spazio, Blocco& lock) {
    if (c.tipo == Compito::Tipo::Cartella) {
        Nodo& n = m_finestra.NuovoNodo(c, true);
        Elenca(n, collazione, spazio, lock, false);
        if (!n.pezzi.empty() && n.pezzi[0].stato == StatoPezzo::InLettura) LeggiPezzo(n, 0, lock, true);
    } else {
        m_finestra.TogliOfferta(*c.nodo, c.indice);
        LeggiPezzo(*c.nodo, c.indice, lock, true);
    }
}

bool LetturaParallela::LeggiTutti(const Nodo& n, const Elenco& e, std::vector<FattiFile>& fatti,
                                  bool interrompibile) {
    try {
        fatti.resize(e.file.size());
        for (std::size_t i = 0; i < e.file.size(); ++i) {
            if (Smetti(n, interrompibile)) return false;
            m_accesso.Leggi(e.cartella.fd(), n.percorso, e.file[i], m_piano.richiesta, fatti[i]);
        }
        return true;
    } catch (...) {
        // Left for the walk, which meets the same failure at the same file.
        return false;
    }
}

void LetturaParallela::Elenca(Nodo& n, const Collazione& collazione, Spazio& spazio, Blocco& lock, bool passo) {
    Elenco e;
    lock.unlock();
    try {
        spazio.grezzi.clear();
        e.cartella = Descrittore(m_accesso.Elenca(n.percorso, spazio.grezzi, e.sottodirectory, spazio.buffer));
        e.file = FiltraFile(std::move(spazio.grezzi), m_piano.maschere, collazione);
        OrdinaSottodirectory(e.sottodirectory, collazione);
    } catch (...) {
        e.errore = std::current_exception();
        e.file.clear();
        e.sottodirectory.clear();
    }
    if (!e.errore && !e.file.empty() && e.file.size() <= m_limiti.pezzo)
        e.letti = LeggiTutti(n, e, e.fatti, !passo);
    if (e.errore || e.file.empty() || e.letti) e.cartella = Descrittore();
    lock.lock();
    m_finestra.Pubblica(n, std::move(e), passo);
}

bool LetturaParallela::LeggiPezzo(Nodo& n, std::size_t p, Blocco& lock, bool interrompibile) {
    const std::size_t inizio = p * m_limiti.pezzo;
    const std::size_t fine = std::min(inizio + m_limiti.pezzo, n.file.size());
    std::vector<FattiFile> fatti;
    bool finito = false;
    lock.unlock();
    try {
        fatti.resize(fine - inizio);
        std::size_t i = inizio;
        for (; i < fine; ++i) {
            if (Smetti(n, interrompibile)) {
                if (interrompibile) break;
                throw CamminoAbbandonato();
            }
            m_accesso.Leggi(n.cartella.fd(), n.percorso, n.file[i], m_piano.richiesta, fatti[i - inizio]);
        }
        finito = i == fine;
    } catch (...) {
        // Left for the walk, which meets the same failure at the same file.
        if (!interrompibile) {
            lock.lock();
            m_finestra.Abbandona(n, p);
            throw;
        }
    }
    lock.lock();
    return m_finestra.PubblicaPezzo(n, p, std::move(fatti), finito, interrompibile);
}

// ---- The walk's side -----------------------------------------------------------

template <class Condizione>
void LetturaParallela::Attendi(const Nodo& n, Condizione pronto, Blocco& lock) {
    while (!pronto()) {
        ForseRinforza();
        Compito c;
        if (m_aiuta && m_finestra.Prossimo(c)) {
            Svolgi(c, *m_piano.collazione, m_spazio, lock);
            continue;
        }
        if (!m_piano.attesa) {
            m_finestra.AttendiNotizie(n, lock);
            continue;
        }
        m_finestra.AttendiNotizie(n, lock, kRitmoAttesa);
        lock.unlock();
        const bool abbandonata = ChiediAttesa();
        lock.lock();
        if (abbandonata) throw CamminoAbbandonato();
    }
}

bool LetturaParallela::ChiediAttesa() {
    if (m_abbandonata || !m_piano.attesa) return m_abbandonata;
    const auto ora = Orologio::now();
    if (ora - m_ultimaAttesa < kRitmoAttesa) return false;
    m_ultimaAttesa = ora;
    const EsitoAttesa esito = m_piano.attesa();
    if (esito == EsitoAttesa::Abbandonata) {
        m_abbandonata = true;
        m_finestra.Ferma();
    } else if (esito == EsitoAttesa::Fermata) {
        Ferma();
    }
    return m_abbandonata;
}

// While the walk waits for the threads, a look now and then at the
// processors: when the process used much less time than they could give,
// the threads are waiting for the device, and more threads keep more
// requests outstanding. Their number doubles at each such look, so that a
// cold disk has all it takes within a few looks rather than one thread per
// look.
void LetturaParallela::ForseRinforza() {
    if (m_limiti.rinforzi == 0) return;
    const auto ora = Orologio::now();
    if (ora - m_ultimaMisura < m_limiti.misura) return;
    const std::chrono::nanoseconds cpu = m_accesso.TempoUsato();
    const bool primaMisura = m_ultimaMisura == Orologio::time_point{};
    SguardoProcessori s;
    s.trascorso = std::chrono::duration_cast<std::chrono::nanoseconds>(ora - m_ultimaMisura);
    s.usato = cpu - m_cpuMisura;
    s.processori = m_processori;
    s.thread = static_cast<unsigned>(m_thread.size() + 1);
    s.aggiungibili = m_limiti.rinforzi;
    m_ultimaMisura = ora;
    m_cpuMisura = cpu;
    // The first look is only a start.
    const unsigned quanti = primaMisura ? 0 : ThreadDaAggiungere(s, m_limiti.validita);
    for (unsigned i = 0; i < quanti; ++i) {
        if (!NuovoThread()) {
            m_limiti.rinforzi = 0;
            break;
        }
        --m_limiti.rinforzi;
    }
    if (quanti > 0) AggiornaAiuto();
}

bool LetturaParallela::ProssimaAttesa(Nodo*& madre, std::size_t& indice, Chiave& attesa, Blocco& lock) {
    if (!m_iniziata) {
        m_iniziata = true;
        madre = nullptr;
        indice = 0;
        attesa.clear();
        return true;
    }
    while (!m_pila.empty()) {
        auto& [n, prossima] = m_pila.back();
        if (m_piano.sottodirectory && prossima < n->sottodirectory.size()) {
            madre = n;
            indice = prossima++;
            attesa = Figlia(n->chiave, indice);
            return true;
        }
        Nodo* finita = n;
        m_pila.pop_back();
        m_finestra.Libera(finita, lock);
    }
    return false;
}

void LetturaParallela::FinisciCorrente() {
    if (m_corrente == nullptr) return;
    m_finestra.Rilascia(*m_corrente, 0, m_corrente->pezzi.size());
    m_corrente = nullptr;
}

bool LetturaParallela::Prendi(const std::string& directory, std::vector<std::string>& file,
                              std::vector<std::string>& sottodirectory) {
    Blocco lock = m_finestra.Blocca();
    FinisciCorrente();
    if (m_finestra.Fermata()) return false;
    Nodo* madre = nullptr;
    std::size_t indice = 0;
    Chiave attesa;
    if (!ProssimaAttesa(madre, indice, attesa, lock)) return false;

    Nodo* n = m_finestra.Trova(attesa);
    const bool daElencare = n == nullptr;
    if (daElencare) n = &m_finestra.NuovoNodoDellaVisita(attesa, Compito{Compito::Tipo::Cartella, madre, indice});
    // Stopped while it waits for this listing, the walk still records this
    // folder: its files are read on.
    m_corrente = n;
    m_pezzoCorrente = 0;
    m_pezzoPronto = false;
    // No thread has taken it yet: the walk lists it itself.
    if (daElencare) Elenca(*n, *m_piano.collazione, m_spazio, lock, true);
    Attendi(*n, [n] { return n->elencato; }, lock);
    m_finestra.Raggiunto(*n);
    m_pila.emplace_back(n, 0);
    if (n->percorso != directory) {
        // Not the walk this plan foresaw: it goes on alone.
        m_finestra.Ferma(lock);
        return false;
    }
    if (n->errore) std::rethrow_exception(n->errore);
    m_finestra.DaiElenco(*n, file, sottodirectory);
    m_pezzoPronto = n->pezzi.empty() || n->pezzi[0].stato == StatoPezzo::Letto;
    return true;
}

const FattiFile& LetturaParallela::Fatti(std::size_t i) {
    Nodo& n = *m_corrente;
    const std::size_t p = i / m_limiti.pezzo;
    if (p != m_pezzoCorrente || !m_pezzoPronto) {
        Blocco lock = m_finestra.Blocca();
        if (p != m_pezzoCorrente) {
            // The chunks before this one are done with.
            m_finestra.Rilascia(n, m_pezzoCorrente, p);
            m_pezzoCorrente = p;
        }
        while (n.pezzi[p].stato != StatoPezzo::Letto) {
            if (n.pezzi[p].stato == StatoPezzo::DaLeggere) {
                m_finestra.TogliOfferta(n, p);
                LeggiPezzo(n, p, lock, false);
                continue;
            }
            Attendi(n, [&n, p] { return n.pezzi[p].stato != StatoPezzo::InLettura; }, lock);
        }
        m_pezzoPronto = true;
    }
    return n.pezzi[p].fatti[i - p * m_limiti.pezzo];
}

}  // namespace

namespace {

// statfs(2) magic numbers of the file systems where every answer crosses
// a network.
constexpr std::uint32_t kMagicoNfs = 0x6969u;
constexpr std::uint32_t kMagicoSmb = 0x517Bu;
constexpr std::uint32_t kMagicoSmb2 = 0xFE534D42u;
constexpr std::uint32_t kMagicoCifs = 0xFF534D42u;
constexpr std::uint32_t kMagicoFuse = 0x65735546u;  // sshfs, the desktop's gvfs and kio-fuse, rclone
constexpr std::uint32_t kMagicoCeph = 0x00C36400u;
constexpr std::uint32_t kMagicoAfs = 0x5346414Fu;
constexpr std::uint32_t kMagicoV9fs = 0x01021997u;
constexpr std::uint32_t kMagicoCoda = 0x73757245u;
constexpr std::uint32_t kMagicoNcp = 0x564Cu;

// Local: threads to start with, per processor and in all, and the most the
// walk may reach while they wait for a cold disk.
constexpr unsigned kLocaleMinimo = 2;
constexpr unsigned kLocaleMassimoIniziale = 8;
constexpr unsigned kLocaleRinforzoMinimo = 16;
constexpr unsigned kLocaleRinforzoMassimo = 64;
// Network: threads per processor to start with, within these bounds, and
// the most the walk may reach. The start keeps a LAN share busy at once;
// the growth follows a slower link, where each thread spends most of its
// time waiting for the round trip. Over SFTP, at 2 and at 10 ms of round
// trip, more than 32 to 64 gained nothing more (bench/README.md).
constexpr unsigned kReteIniziali = 8;
constexpr unsigned kReteInizialiMinimo = 16;
constexpr unsigned kReteInizialiMassimo = 32;
constexpr unsigned kReteMassimo = 64;

// Files read in one go by one thread.
constexpr std::size_t kPezzoLocale = 128;
constexpr std::size_t kPezzoRete = 8;

}  // namespace

TipoFileSystem TipoFileSystemDi(std::uint32_t magico) {
    switch (magico) {
        case kMagicoNfs: case kMagicoSmb: case kMagicoSmb2: case kMagicoCifs: case kMagicoFuse:
        case kMagicoCeph: case kMagicoAfs: case kMagicoV9fs: case kMagicoCoda: case kMagicoNcp:
            return TipoFileSystem::Rete;
        default:
            return TipoFileSystem::Locale;
    }
}

LavoriLettura LavoriPer(unsigned processori, TipoFileSystem tipo) {
    processori = std::max(processori, 1u);
    if (tipo == TipoFileSystem::Rete)
        return {std::clamp(kReteIniziali * processori, kReteInizialiMinimo, kReteInizialiMassimo), kReteMassimo};
    return {std::clamp(processori, kLocaleMinimo, kLocaleMassimoIniziale),
            std::max(kLocaleRinforzoMinimo, std::min(2 * processori, kLocaleRinforzoMassimo))};
}

TipoFileSystem TipoFileSystemDelPercorso(const std::string& percorso) {
    struct statfs s {};
    if (statfs(percorso.c_str(), &s) != 0) return TipoFileSystem::Locale;
    return TipoFileSystemDi(static_cast<std::uint32_t>(s.f_type));
}

LavoriLettura LavoriAutomatici(const std::string& radice) {
    return LavoriPer(ProcessoriDisponibili(), TipoFileSystemDelPercorso(radice));
}

std::size_t PezzoPer(TipoFileSystem tipo) { return tipo == TipoFileSystem::Rete ? kPezzoRete : kPezzoLocale; }

unsigned ThreadDaAggiungere(const SguardoProcessori& s, std::chrono::nanoseconds validita) {
    if (s.aggiungibili == 0 || s.trascorso <= std::chrono::nanoseconds::zero() || s.trascorso > validita)
        return 0;
    // Three quarters of the processors busy: the work is theirs.
    if (4 * s.usato >= 3 * s.trascorso * std::max(s.processori, 1u)) return 0;
    return std::min(s.aggiungibili, std::max(s.thread, 1u));
}

std::unique_ptr<LetturaAnticipata> AvviaLetturaParallela(const PianoLettura& piano, unsigned lavoratori,
                                                         const AccessoCartelle& accesso) {
    return AvviaLetturaParallela(piano, lavoratori, accesso, LimitiLettura{});
}

std::unique_ptr<LetturaAnticipata> AvviaLetturaParallela(const PianoLettura& piano, unsigned lavoratori,
                                                         const AccessoCartelle& accesso,
                                                         const LimitiLettura& limiti) {
    if (lavoratori == 0 || piano.collazione == nullptr) return nullptr;
    auto lettura = std::make_unique<LetturaParallela>(piano, accesso, limiti);
    if (!lettura->Avvia(lavoratori)) return nullptr;
    return lettura;
}

std::unique_ptr<LetturaAnticipata> AnticipaLettura(const PianoLettura& piano, const AccessoCartelle& accesso) {
    if (piano.lavori == 1) return nullptr;
    const TipoFileSystem tipo = TipoFileSystemDelPercorso(piano.radice);
    LavoriLettura lavori{piano.lavori, piano.lavori};
    if (piano.lavori == 0) lavori = LavoriPer(ProcessoriDisponibili(), tipo);
    if (lavori.iniziali <= 1) return nullptr;
    LimitiLettura limiti;
    limiti.pezzo = PezzoPer(tipo);
    limiti.rinforzi = lavori.massimo > lavori.iniziali ? lavori.massimo - lavori.iniziali : 0;
    return AvviaLetturaParallela(piano, lavori.iniziali - 1, accesso, limiti);
}

}  // namespace rubricanto
