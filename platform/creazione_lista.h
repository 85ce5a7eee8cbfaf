#pragma once

// The walk and the formatting of one list on a thread of their own, for a
// face whose own thread only shows what they report (the wizard's window).
// The stop and the giving up are flags the walk looks at; a message of the
// engine (a tag that cannot be read, nothing found) is handed to the face's
// thread, and the walk waits until it was shown and closed there. How a task
// reaches the face's thread is the face's: a queued call in Qt's event loop,
// a queue in a test.

#include "core/avanzamento.h"
#include "core/collazione.h"
#include "core/file_system.h"
#include "core/messaggi.h"
#include "core/orologio_locale.h"
#include "core/archivio.h"
#include "core/lettura_cammino.h"
#include "core/piano_giro.h"
#include "core/stato_cammino.h"

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rubricanto {

class CreazioneLista {
public:
    // What the walk needs of the outside world; each must allow calls from
    // the walk's thread.
    struct Servizi {
        FileSystem& fs;
        Orologio& orologio;
        Locale& locale;
        Collazione& collazione;
    };
    // Hands a task to the face's thread, to run there soon; from any thread.
    using Consegna = std::function<void(std::function<void()>)>;
    // On the face's thread: shows one message and returns once the user has
    // closed it.
    using Mostra = std::function<void(const std::string&)>;
    // On the face's thread, once the walk and the formatting are over (also
    // when given up: the face's thread may never run it then).
    using Finita = std::function<void()>;

    CreazioneLista(Archivio& archivio, PianoGiro piano, Servizi servizi, Consegna consegna, Mostra mostra,
                   Finita finita);
    // Gives the walk up and waits for its thread.
    ~CreazioneLista();
    CreazioneLista(const CreazioneLista&) = delete;
    CreazioneLista& operator=(const CreazioneLista&) = delete;

    // Starts the walk and the formatting.
    void Avvia();
    // "Annulla" or "Precedente": no further folder is entered, the rest of
    // the one in progress is still recorded, and the list is made of what
    // was found.
    void Interrompi() { m_interrotto.store(true); }
    // The program is ending: the walk ends at once, a message it waits to
    // have shown is given up, and nothing more is made.
    void Abbandona() { m_abbandonato.store(true); }

    // From the face's thread, while it runs.
    StatoCammino Stato() const { return m_contatore.Stato(); }
    // The caption the walk asks for now ("Estrazione dati in corso...",
    // then the folder whose files are being recorded); empty once it is
    // over.
    std::string Didascalia() const;

    // Once Finita came: whether the walk was given up (nothing of it is to
    // be used), whether anything was found (the list was made), and the
    // failure that ended the work, if any.
    bool Abbandonata() const { return m_abbandonato.load(); }
    bool Trovati() const { return m_trovati; }
    // What the walk left out (Scansione::Omissioni).
    const std::vector<Omissione>& Omissioni() const { return m_omissioni; }
    std::exception_ptr Errore() const { return m_errore; }

private:
    class Avanzamento;
    class Messaggi;

    void Lavora();

    Archivio& m_archivio;
    const PianoGiro m_piano;
    Servizi m_servizi;
    Consegna m_consegna;
    Mostra m_mostra;
    Finita m_finita;
    ContatoreCammino m_contatore;
    std::atomic<bool> m_interrotto{false};
    std::atomic<bool> m_abbandonato{false};
    mutable std::mutex m_mutex;  // guards m_didascalia
    std::string m_didascalia;
    // Written by the walk's thread before it hands Finita over, read by the
    // face's thread in it: the hand-over orders them.
    bool m_trovati = false;
    std::vector<Omissione> m_omissioni;
    std::exception_ptr m_errore;
    std::thread m_thread;
};

}  // namespace rubricanto
