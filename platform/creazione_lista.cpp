#include "platform/creazione_lista.h"

#include "core/formattazione.h"
#include "core/scansione.h"
#include "platform/squadra.h"

#include <chrono>
#include <condition_variable>
#include <memory>

namespace rubricanto {

// What the walk tells reaches the counter and the caption; the stop and the
// giving up are the two flags.
class CreazioneLista::Avanzamento : public rubricanto::Avanzamento {
public:
    explicit Avanzamento(CreazioneLista& c) : m_c(c) {}
    void Didascalia(const std::string& testo) override {
        const std::lock_guard<std::mutex> lock(m_c.m_mutex);
        m_c.m_didascalia = testo;
    }
    void RipristinaDidascalia() override {
        const std::lock_guard<std::mutex> lock(m_c.m_mutex);
        m_c.m_didascalia.clear();
    }
    void CartellaVisitata(const std::string& percorso) override { m_c.m_contatore.Cartella(percorso); }
    void FileRegistrato() override { m_c.m_contatore.File(); }
    bool Interrotto() const override { return m_c.m_interrotto.load(std::memory_order_relaxed); }
    bool Abbandonato() const override { return m_c.m_abbandonato.load(std::memory_order_relaxed); }

private:
    CreazioneLista& m_c;
};

// A message handed to the face's thread; the walk waits until it was
// closed, or until the walk is given up (the program is ending, and the
// face's thread may run nothing more). The state is shared with the task,
// which may still run after the walk stopped waiting.
class CreazioneLista::Messaggi : public rubricanto::Messaggi {
public:
    explicit Messaggi(CreazioneLista& c) : m_c(c) {}
    void Mostra(const std::string& testo) override {
        struct Stato {
            std::mutex mutex;
            std::condition_variable chiuso;
            bool fatto = false;
        };
        auto stato = std::make_shared<Stato>();
        m_c.m_consegna([stato, mostra = m_c.m_mostra, testo] {
            mostra(testo);
            const std::lock_guard<std::mutex> lock(stato->mutex);
            stato->fatto = true;
            stato->chiuso.notify_one();
        });
        std::unique_lock<std::mutex> lock(stato->mutex);
        while (!stato->fatto && !m_c.m_abbandonato.load())
            stato->chiuso.wait_for(lock, std::chrono::milliseconds(20));
    }

private:
    CreazioneLista& m_c;
};

CreazioneLista::CreazioneLista(Archivio& archivio, PianoGiro piano, Servizi servizi, Consegna consegna, Mostra mostra,
                               Finita finita)
    : m_archivio(archivio),
      m_piano(std::move(piano)),
      m_servizi(servizi),
      m_consegna(std::move(consegna)),
      m_mostra(std::move(mostra)),
      m_finita(std::move(finita)),
      m_contatore(servizi.orologio) {}

CreazioneLista::~CreazioneLista() {
    Abbandona();
    if (m_thread.joinable()) m_thread.join();
}

std::string CreazioneLista::Didascalia() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_didascalia;
}

void CreazioneLista::Avvia() {
    m_contatore.Inizia();
    m_thread = std::thread([this] { Lavora(); });
}

void CreazioneLista::Lavora() {
    Avanzamento avanzamento(*this);
    Messaggi messaggi(*this);
    Ambiente ambiente{m_servizi.fs, m_servizi.orologio, m_servizi.locale, m_servizi.collazione, messaggi,
                      avanzamento};
    try {
        // The walk reads ahead with the number of threads the system
        // chooses; the alphabetical order's keys and the lines of the list
        // are made on every processor.
        SquadraThread squadra(m_servizi.collazione, 0);
        Scansione scansione(m_archivio, ambiente);
        scansione.ImpostaSquadra(&squadra);
        scansione.EstraiDati(m_piano);
        m_omissioni = scansione.Omissioni();
        if (!m_abbandonato.load()) m_trovati = FormattaLista(m_archivio, m_piano.forma, messaggi, &squadra);
    } catch (...) {
        m_errore = std::current_exception();
    }
    m_consegna(m_finita);
}

}  // namespace rubricanto
