#include "platform/lettura_parallela.h"

#include "core/scansione.h"
#include "platform/posix_file_system.h"
#include "platform/squadra.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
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

namespace {

bool DiRete(const std::string& radice) {
    struct statfs s {};
    if (statfs(radice.c_str(), &s) != 0) return false;
    // NFS, SMB and CIFS, FUSE (sshfs and the like), Ceph, AFS, 9P, Coda, NCP.
    switch (static_cast<std::uint32_t>(s.f_type)) {
        case 0x6969u: case 0x517Bu: case 0xFE534D42u: case 0xFF534D42u: case 0x65735546u:
        case 0x00C36400u: case 0x5346414Fu: case 0x01021997u: case 0x73757245u: case 0x564Cu:
            return true;
        default:
            return false;
    }
}

// The walk's order as a key: a folder's key is the list of the positions
// (from 1) of the folders that lead to it in their parents' listings; the
// chunks of a folder's files come right after the folder ([.., 0, chunk])
// and before its subfolders ([.., 1 + position]).
using Chiave = std::vector<std::uint32_t>;

Chiave Figlia(const Chiave& madre, std::size_t indice) {
    Chiave k = madre;
    k.push_back(static_cast<std::uint32_t>(1 + indice));
    return k;
}

Chiave DelPezzo(const Chiave& cartella, std::size_t pezzo) {
    Chiave k = cartella;
    k.push_back(0);
    k.push_back(static_cast<std::uint32_t>(pezzo));
    return k;
}

enum class StatoPezzo : std::uint8_t { DaLeggere, InLettura, Letto };

struct Nodo {
    Chiave chiave;
    std::string percorso;
    bool anticipato = false;  // made by a thread ahead of the walk: counts in the window
    bool elencato = false;    // its listing, or the failure to list it, is there
    std::exception_ptr errore;
    std::vector<std::string> file;
    std::vector<std::string> sottodirectory;
    int fd = -1;

    std::vector<StatoPezzo> stato;
    std::vector<std::vector<FattiFile>> pezzi;
    std::vector<std::uint8_t> contato;  // read ahead, still counted in the window
    std::size_t letti = 0;              // chunks Letto
    std::size_t inLettura = 0;
    std::size_t prossimoPezzo = 0;      // the first chunk neither taken nor offered
    bool pezzoOfferto = false;          // a chunk of this folder waits in the tasks
};

struct Compito {
    enum class Tipo { Cartella, Pezzo } tipo;
    Nodo* nodo;          // Cartella: the parent (null for the start folder); Pezzo: the folder
    std::size_t indice;  // Cartella: the position in the parent's listing; Pezzo: the chunk
};

class LetturaParallela : public LetturaAnticipata {
public:
    LetturaParallela(const PianoLettura& piano, const AccessoCartelle& accesso, const LimitiLettura& limiti)
        : m_piano(piano), m_accesso(accesso), m_limiti(limiti) {
        m_limiti.pezzo = std::max<std::size_t>(m_limiti.pezzo, 1);
        m_compiti.emplace(Chiave{}, Compito{Compito::Tipo::Cartella, nullptr, 0});
    }

    ~LetturaParallela() override {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_fermo = true;
        }
        m_cvLavoro.notify_all();
        for (auto& t : m_thread) t.join();
        for (auto& [chiave, nodo] : m_nodi)
            if (nodo->fd >= 0) close(nodo->fd);
    }

    LetturaParallela(const LetturaParallela&) = delete;
    LetturaParallela& operator=(const LetturaParallela&) = delete;

    // Starts up to `quanti` threads; false when none could start. Each
    // gets its own copy of the collation, made here on the walk's thread.
    bool Avvia(unsigned quanti) {
        for (unsigned i = 0; i < quanti; ++i) {
            try {
                std::shared_ptr<Collazione> propria = m_piano.collazione->PerAltroThread();
                m_thread.emplace_back([this, propria] { Lavora(propria ? *propria : *m_piano.collazione); });
            } catch (const std::exception&) {
                break;  // the walk does the rest itself
            }
        }
        return !m_thread.empty();
    }

    bool Prendi(const std::string& directory, std::vector<std::string>& file,
                std::vector<std::string>& sottodirectory) override;
    void Fatti(std::size_t i, FattiFile& fatti) override;
    void Ferma() override {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_fermo = true;
        }
        m_cvLavoro.notify_all();
    }

private:
    using Blocco = std::unique_lock<std::mutex>;

    void Lavora(const Collazione& collazione);
    void Lavori(const Collazione& collazione, std::vector<char>& buffer, Blocco& lock);
    bool Consentito(const Compito& c) const;
    Nodo& NuovoNodo(const Compito& c, bool anticipato);
    void OffriPezzo(Nodo& n);
    void TogliOfferta(Nodo& n, std::size_t pezzo);

    // Lists `n` with the lock released, then publishes it. `pezzoSubito`:
    // the caller takes the first chunk of files for itself.
    void Elenca(Nodo& n, const Collazione& collazione, std::vector<char>& buffer, Blocco& lock, bool pezzoSubito);
    // Reads chunk `p` of `n` with the lock released, then publishes it.
    // False when the stop came first: the chunk is left for the walk.
    bool LeggiPezzo(Nodo& n, std::size_t p, Blocco& lock, bool interrompibile);
    void Pubblicato();
    void Pubblica(Nodo& n, std::vector<std::string> file, std::vector<std::string> sottodirectory,
                  std::exception_ptr errore, int fd, bool pezzoSubito);
    // Adds a task; without memory for it, the walk does that work itself.
    void Offri(Chiave chiave, const Compito& compito) noexcept {
        try {
            m_compiti.emplace(std::move(chiave), compito);
        } catch (...) {
            return;
        }
        if (m_inAttesa > 0) m_cvLavoro.notify_one();
    }

    // The walk's side.
    bool ProssimaAttesa(Nodo*& madre, std::size_t& indice, Chiave& attesa, Blocco& lock);
    void FinisciCorrente(Blocco& lock);
    void Rilascia(Nodo& n, std::size_t pezzo);
    void Libera(Nodo* n, Blocco& lock);

    const PianoLettura m_piano;
    const AccessoCartelle& m_accesso;
    LimitiLettura m_limiti;

    std::mutex m_mutex;
    std::condition_variable m_cvLavoro;  // the threads wait for work or room
    std::condition_variable m_cvPronto;  // the walk waits for a folder or a chunk
    std::map<Chiave, std::unique_ptr<Nodo>> m_nodi;
    std::map<Chiave, Compito> m_compiti;
    std::size_t m_cartelleAvanti = 0;
    std::size_t m_fileAvanti = 0;
    int m_inAttesa = 0;
    bool m_attesaPasso = false;
    std::atomic<bool> m_fermo{false};
    std::vector<std::thread> m_thread;

    // Only the walk's thread touches these.
    bool m_iniziata = false;
    std::vector<std::pair<Nodo*, std::size_t>> m_pila;  // the folders the walk is in, and their next subfolder
    Nodo* m_corrente = nullptr;
    std::size_t m_pezzoCorrente = 0;
    bool m_pezzoPronto = false;
    std::vector<char> m_buffer;
};

// ---- The threads ---------------------------------------------------------------

bool LetturaParallela::Consentito(const Compito& c) const {
    if (m_fileAvanti >= m_limiti.file) return false;
    return c.tipo == Compito::Tipo::Pezzo || m_cartelleAvanti < m_limiti.cartelle;
}

void LetturaParallela::Lavora(const Collazione& collazione) {
    std::vector<char> buffer;

    Blocco lock(m_mutex);
    // A failure here (no memory) ends this thread only: whatever it had not
    // taken, the walk takes itself.
    try {
        Lavori(collazione, buffer, lock);
    } catch (...) {
    }
}

void LetturaParallela::Lavori(const Collazione& collazione, std::vector<char>& buffer, Blocco& lock) {
    while (!m_fermo) {
        const auto primo = m_compiti.begin();
        if (primo == m_compiti.end() || !Consentito(primo->second)) {
            ++m_inAttesa;
            m_cvLavoro.wait(lock);
            --m_inAttesa;
            continue;
        }
        const Compito c = primo->second;
        m_compiti.erase(primo);
        if (c.tipo == Compito::Tipo::Cartella) {
            Nodo& n = NuovoNodo(c, true);
            Elenca(n, collazione, buffer, lock, true);
            if (!n.stato.empty() && n.stato[0] == StatoPezzo::InLettura) LeggiPezzo(n, 0, lock, true);
        } else {
            TogliOfferta(*c.nodo, c.indice);
            LeggiPezzo(*c.nodo, c.indice, lock, true);
        }
    }
}

Nodo& LetturaParallela::NuovoNodo(const Compito& c, bool anticipato) {
    auto n = std::make_unique<Nodo>();
    if (c.nodo == nullptr) {
        n->percorso = m_piano.radice;
    } else {
        Nodo& madre = *c.nodo;
        n->chiave = Figlia(madre.chiave, c.indice);
        n->percorso = madre.percorso + madre.sottodirectory[c.indice] + '/';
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

void LetturaParallela::OffriPezzo(Nodo& n) {
    if (n.pezzoOfferto || n.prossimoPezzo >= n.stato.size()) return;
    try {
        m_compiti.emplace(DelPezzo(n.chiave, n.prossimoPezzo), Compito{Compito::Tipo::Pezzo, &n, n.prossimoPezzo});
    } catch (...) {
        return;  // the walk reads it itself
    }
    ++n.prossimoPezzo;
    n.pezzoOfferto = true;
    if (m_inAttesa > 0) m_cvLavoro.notify_one();
}

// Chunk `pezzo` of `n` is being taken: it is no longer offered, and the
// next one is, so another thread can read it meanwhile.
void LetturaParallela::TogliOfferta(Nodo& n, std::size_t pezzo) {
    if (n.pezzoOfferto && n.prossimoPezzo == pezzo + 1) {
        m_compiti.erase(DelPezzo(n.chiave, pezzo));
        n.pezzoOfferto = false;
    }
    n.prossimoPezzo = std::max(n.prossimoPezzo, pezzo + 1);
    n.stato[pezzo] = StatoPezzo::InLettura;
    ++n.inLettura;
    OffriPezzo(n);
}

void LetturaParallela::Pubblicato() {
    if (m_attesaPasso) m_cvPronto.notify_one();
}

void LetturaParallela::Elenca(Nodo& n, const Collazione& collazione, std::vector<char>& buffer, Blocco& lock,
                              bool pezzoSubito) {
    std::vector<std::string> file;
    std::vector<std::string> sottodirectory;
    std::exception_ptr errore;
    int fd = -1;
    lock.unlock();
    try {
        std::vector<std::string> grezzi;
        fd = m_accesso.Elenca(n.percorso, grezzi, sottodirectory, buffer);
        file = FiltraFile(grezzi, m_piano.maschere, collazione);
        OrdinaSottodirectory(sottodirectory, collazione);
    } catch (...) {
        errore = std::current_exception();
        file.clear();
        sottodirectory.clear();
    }
    if (fd >= 0 && (errore || file.empty())) {
        close(fd);
        fd = -1;
    }
    lock.lock();
    try {
        Pubblica(n, std::move(file), std::move(sottodirectory), errore, fd, pezzoSubito);
    } catch (...) {
        // No memory left to keep the listing: the walk meets the failure here.
        if (fd >= 0) close(fd);
        n.fd = -1;
        n.errore = std::current_exception();
        n.file.clear();
        n.sottodirectory.clear();
        n.stato.clear();
        n.pezzi.clear();
        n.contato.clear();
        n.elencato = true;
    }
    Pubblicato();
}

void LetturaParallela::Pubblica(Nodo& n, std::vector<std::string> file, std::vector<std::string> sottodirectory,
                                std::exception_ptr errore, int fd, bool pezzoSubito) {
    const std::size_t pezzi = (file.size() + m_limiti.pezzo - 1) / m_limiti.pezzo;
    n.stato.assign(pezzi, StatoPezzo::DaLeggere);
    n.pezzi.resize(pezzi);
    n.contato.assign(pezzi, 0);
    n.errore = errore;
    n.fd = fd;
    n.file = std::move(file);
    n.sottodirectory = std::move(sottodirectory);
    n.elencato = true;
    if (pezzoSubito && pezzi > 0 && !m_fermo)
        TogliOfferta(n, 0);
    else
        OffriPezzo(n);
    if (!n.errore && m_piano.sottodirectory && !n.sottodirectory.empty()) Offri(Figlia(n.chiave, 0), {Compito::Tipo::Cartella, &n, 0});
    if (m_inAttesa > 0) m_cvLavoro.notify_all();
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
            if (interrompibile && m_fermo.load(std::memory_order_relaxed)) break;
            m_accesso.Leggi(n.fd, n.percorso, n.file[i], m_piano.richiesta, fatti[i - inizio]);
        }
        finito = i == fine;
    } catch (...) {
        // Left for the walk, which meets the same failure at the same file.
        if (!interrompibile) {
            lock.lock();
            n.stato[p] = StatoPezzo::DaLeggere;
            --n.inLettura;
            throw;
        }
    }
    lock.lock();
    --n.inLettura;
    if (!finito) {
        n.stato[p] = StatoPezzo::DaLeggere;
        Pubblicato();
        return false;
    }
    n.pezzi[p] = std::move(fatti);
    n.stato[p] = StatoPezzo::Letto;
    if (interrompibile) {
        n.contato[p] = 1;
        m_fileAvanti += fine - inizio;
    }
    if (++n.letti == n.stato.size() && n.fd >= 0) {
        close(n.fd);
        n.fd = -1;
    }
    Pubblicato();
    return true;
}

// ---- The walk's side -----------------------------------------------------------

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
        Libera(finita, lock);
    }
    return false;
}

void LetturaParallela::Rilascia(Nodo& n, std::size_t pezzo) {
    if (n.contato[pezzo] != 0) {
        n.contato[pezzo] = 0;
        m_fileAvanti -= n.pezzi[pezzo].size();
        if (m_inAttesa > 0) m_cvLavoro.notify_all();
    }
    std::vector<FattiFile>().swap(n.pezzi[pezzo]);
}

void LetturaParallela::FinisciCorrente(Blocco& lock) {
    static_cast<void>(lock);
    if (m_corrente == nullptr) return;
    for (std::size_t p = 0; p < m_corrente->stato.size(); ++p)
        if (m_corrente->stato[p] == StatoPezzo::Letto) Rilascia(*m_corrente, p);
    m_corrente = nullptr;
}

void LetturaParallela::Libera(Nodo* n, Blocco& lock) {
    // A chunk still being read keeps its folder alive until it is done.
    while (n->inLettura > 0) {
        m_attesaPasso = true;
        m_cvPronto.wait(lock);
        m_attesaPasso = false;
    }
    if (n->pezzoOfferto) m_compiti.erase(DelPezzo(n->chiave, n->prossimoPezzo - 1));
    for (std::size_t p = 0; p < n->stato.size(); ++p)
        if (n->stato[p] == StatoPezzo::Letto) Rilascia(*n, p);
    if (n->fd >= 0) close(n->fd);
    m_nodi.erase(n->chiave);
}

bool LetturaParallela::Prendi(const std::string& directory, std::vector<std::string>& file,
                              std::vector<std::string>& sottodirectory) {
    Blocco lock(m_mutex);
    FinisciCorrente(lock);
    if (m_fermo) return false;
    Nodo* madre = nullptr;
    std::size_t indice = 0;
    Chiave attesa;
    if (!ProssimaAttesa(madre, indice, attesa, lock)) return false;

    auto trovato = m_nodi.find(attesa);
    Nodo* n = trovato == m_nodi.end() ? nullptr : trovato->second.get();
    if (n == nullptr) {
        // No thread has taken it yet: the walk lists it itself.
        m_compiti.erase(attesa);
        n = &NuovoNodo(Compito{Compito::Tipo::Cartella, madre, indice}, false);
        Elenca(*n, *m_piano.collazione, m_buffer, lock, false);
    }
    while (!n->elencato) {
        m_attesaPasso = true;
        m_cvPronto.wait(lock);
        m_attesaPasso = false;
    }
    if (n->anticipato) {
        n->anticipato = false;
        --m_cartelleAvanti;
        if (m_inAttesa > 0) m_cvLavoro.notify_all();
    }
    m_pila.emplace_back(n, 0);
    if (n->percorso != directory) {
        // Not the walk this plan foresaw: it goes on alone.
        m_fermo = true;
        m_cvLavoro.notify_all();
        return false;
    }
    if (n->errore) std::rethrow_exception(n->errore);
    file = n->file;
    sottodirectory = n->sottodirectory;
    m_corrente = n;
    m_pezzoCorrente = 0;
    m_pezzoPronto = false;
    return true;
}

void LetturaParallela::Fatti(std::size_t i, FattiFile& fatti) {
    Nodo& n = *m_corrente;
    const std::size_t p = i / m_limiti.pezzo;
    if (p != m_pezzoCorrente || !m_pezzoPronto) {
        Blocco lock(m_mutex);
        if (p != m_pezzoCorrente) {
            // The chunks before this one are done with.
            for (std::size_t q = m_pezzoCorrente; q < p; ++q)
                if (n.stato[q] == StatoPezzo::Letto) Rilascia(n, q);
            m_pezzoCorrente = p;
        }
        while (n.stato[p] != StatoPezzo::Letto) {
            if (n.stato[p] == StatoPezzo::DaLeggere) {
                TogliOfferta(n, p);
                LeggiPezzo(n, p, lock, false);
                continue;
            }
            m_attesaPasso = true;
            m_cvPronto.wait(lock);
            m_attesaPasso = false;
        }
        m_pezzoPronto = true;
    }
    fatti = std::move(n.pezzi[p][i - p * m_limiti.pezzo]);
}

}  // namespace

unsigned LavoriAutomatici(const std::string& radice) {
    const unsigned processori = ProcessoriDisponibili();
    if (DiRete(radice)) return std::clamp(4 * processori, 8u, 16u);
    return std::clamp(2 * processori, 3u, 8u);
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

}  // namespace rubricanto
