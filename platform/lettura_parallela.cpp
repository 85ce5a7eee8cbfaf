#include "platform/lettura_parallela.h"

#include "platform/descrittore.h"
#include "platform/lettura_albero.h"
#include "platform/squadra.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace rubricanto {

int AccessoCartelle::Elenca(const std::string& directory, std::vector<std::string>& file,
                            std::vector<std::string>& sottodirectory, std::vector<char>& buffer,
                            const std::function<bool()>& abbandonato) const {
    return ElencaCartella(directory, file, sottodirectory, buffer, abbandonato);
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

// ---- The threads and the walk ------------------------------------------------------

// What each thread keeps from one folder to the next.
struct Spazio {
    std::vector<char> buffer;
    std::vector<std::string> grezzi;
};

using Cronometro = std::chrono::steady_clock;

LimitiLettura Corretti(LimitiLettura limiti) {
    limiti.pezzo = std::max<std::size_t>(limiti.pezzo, 1);
    return limiti;
}

// The threads that fill the window and the walk that empties it, in the
// walk's order. Both list and read with the lock released and hand what
// they made to the window.
class LetturaParallela : public LetturaCammino {
public:
    LetturaParallela(const PianoLettura& piano, const AccessoCartelle& accesso, const LimitiLettura& limiti)
        : m_piano(piano), m_accesso(accesso), m_limiti(Corretti(limiti)), m_processori(ProcessoriDisponibili()),
          m_finestra(m_piano.radice, m_piano.sottodirectory, m_limiti), m_cursore(m_piano.sottodirectory) {}

    ~LetturaParallela() override {
        m_finestra.Chiudi();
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

    const CartellaCammino* Prossima() override;
    const FattiFile& Fatti(std::size_t i) override;
    // The threads reading the folder the walk is in read on: the walk
    // still records its files.
    void Interrompi() override {
        if (m_interrotta) return;
        m_interrotta = true;
        m_finestra.Chiudi(m_corrente);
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
        return interrompibile ? m_finestra.ChiusaPer(n) : ChiediAttesa();
    }

    // The walk's side.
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

    FinestraOrdinata m_finestra;        // shared by the threads and the walk
    std::vector<std::thread> m_thread;  // started and joined by the walk's thread

    // Only the walk's thread touches these.
    bool m_aiuta = false;     // while it waits, the walk does the threads' next task (no more threads than processors)
    CursoreCammino<Nodo> m_cursore;       // the walk's order: which folder it takes next
    CartellaCammino m_cartella;           // the folder given to the walk last
    Nodo* m_corrente = nullptr;           // the folder whose files the walk is handing out, or whose listing it awaits
    std::size_t m_pezzoCorrente = 0;      // and the chunk of it the walk is in
    bool m_pezzoPronto = false;           // that chunk's facts are there: no lock to take for the next file
    Spazio m_spazio;                      // the walk's own room when it does a thread's task
    bool m_abbandonata = false;           // the plan's `attesa` said so: every wait and read of the walk ends
    bool m_interrotta = false;            // stopped: reading ahead was stopped but for the folder in progress
    Cronometro::time_point m_ultimaAttesa{};  // when `attesa` was last asked
    // The last look at how busy the processors were, for adding threads.
    Cronometro::time_point m_ultimaMisura{};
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
            if (m_finestra.Chiusa()) break;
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
        // A thread's listing stops at the stop (unless it is the folder the
        // walk is in); the walk's own once the walk is given up.
        const std::function<bool()> abbandonato = [this, &n, passo] { return Smetti(n, !passo); };
        e.cartella =
            Descrittore(m_accesso.Elenca(n.percorso, spazio.grezzi, e.sottodirectory, spazio.buffer, abbandonato));
        e.file = std::move(spazio.grezzi);
        OrdinaElenco(e.file, e.sottodirectory, m_piano.maschere, collazione);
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
            m_finestra.Restituisci(n, p);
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
    const auto ora = Cronometro::now();
    if (ora - m_ultimaAttesa < kRitmoAttesa) return false;
    m_ultimaAttesa = ora;
    const EsitoAttesa esito = m_piano.attesa();
    if (esito == EsitoAttesa::Abbandonata) {
        m_abbandonata = true;
        m_finestra.Chiudi();
    } else if (esito == EsitoAttesa::Interrotta) {
        Interrompi();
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
    const auto ora = Cronometro::now();
    if (ora - m_ultimaMisura < m_limiti.misura) return;
    const std::chrono::nanoseconds cpu = m_accesso.TempoUsato();
    const bool primaMisura = m_ultimaMisura == Cronometro::time_point{};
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

void LetturaParallela::FinisciCorrente() {
    if (m_corrente == nullptr) return;
    m_finestra.Rilascia(*m_corrente, 0, m_corrente->pezzi.size());
    m_corrente = nullptr;
}

const CartellaCammino* LetturaParallela::Prossima() {
    Blocco lock = m_finestra.Blocca();
    FinisciCorrente();
    if (m_finestra.Chiusa()) return nullptr;
    CursoreCammino<Nodo>::Passo passo;
    if (!m_cursore.Prossima(passo, [this, &lock](Nodo* lasciata) { m_finestra.Libera(lasciata, lock); }))
        return nullptr;
    const PostoCammino posto = passo.madre == nullptr ? PostoCammino{} : PostoFiglia(passo.madre->chiave, passo.indice);
    Nodo* n = m_finestra.Trova(posto);
    const bool daElencare = n == nullptr;
    if (daElencare)
        n = &m_finestra.NuovoNodoDellaVisita(posto, Compito{Compito::Tipo::Cartella, passo.madre, passo.indice});
    // Stopped while it waits for this listing, the walk still records this
    // folder: its files are read on.
    m_corrente = n;
    m_pezzoCorrente = 0;
    m_pezzoPronto = false;
    // No thread has taken it yet: the walk lists it itself.
    if (daElencare) Elenca(*n, *m_piano.collazione, m_spazio, lock, true);
    Attendi(*n, [n] { return n->elencato; }, lock);
    m_finestra.Raggiunto(*n);
    m_cartella = CartellaCammino{};
    m_cartella.percorso = n->percorso;
    // A folder that could not be listed comes without files, the failure
    // told; what else went wrong reaches the walk.
    if (n->errore) {
        try {
            std::rethrow_exception(n->errore);
        } catch (const ErroreDirectory& e) {
            m_cartella.omesse.push_back({Omissione::Tipo::Cartella, n->percorso, e.what()});
        }
    }
    const std::size_t entrate = m_cursore.Presa(n, n->errore ? 0 : n->sottodirectory.size());
    if (!n->errore) OmettiTroppoProfonde(n->percorso, n->sottodirectory, entrate, m_cartella.omesse);
    m_finestra.DaiElenco(*n, m_cartella.file);
    m_pezzoPronto = n->pezzi.empty() || n->pezzi[0].stato == StatoPezzo::Letto;
    return &m_cartella;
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

std::unique_ptr<LetturaCammino> AvviaLetturaParallela(const PianoLettura& piano, unsigned lavoratori,
                                                         const AccessoCartelle& accesso) {
    return AvviaLetturaParallela(piano, lavoratori, accesso, LimitiLettura{});
}

std::unique_ptr<LetturaCammino> AvviaLetturaParallela(const PianoLettura& piano, unsigned lavoratori,
                                                         const AccessoCartelle& accesso,
                                                         const LimitiLettura& limiti) {
    if (lavoratori == 0 || piano.collazione == nullptr) return nullptr;
    auto lettura = std::make_unique<LetturaParallela>(piano, accesso, limiti);
    if (!lettura->Avvia(lavoratori)) return nullptr;
    return lettura;
}

std::unique_ptr<LetturaCammino> AnticipaLettura(const PianoLettura& piano, const AccessoCartelle& accesso) {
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
