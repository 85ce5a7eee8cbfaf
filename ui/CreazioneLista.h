#pragma once

// The walk and the formatting of one list, on a thread of their own: the
// window's thread only shows what they report. The stop and the giving up
// are flags the walk looks at; a message of the engine (a tag that cannot
// be read, nothing found) is shown on the window's thread, modally, while
// the walk waits for it to be closed.

#include "core/ambiente.h"
#include "core/archivio.h"
#include "core/piano_giro.h"
#include "core/stato_cammino.h"

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace rubricanto::ui {

class CreazioneLista : public QObject {
    Q_OBJECT

public:
    // What the walk needs of the outside world; each must allow calls from
    // the walk's thread.
    struct Servizi {
        FileSystem& fs;
        Orologio& orologio;
        Locale& locale;
        Collazione& collazione;
    };
    // Shows one message of the engine on the window's thread and returns
    // once the user has closed it.
    using Mostra = std::function<void(const std::string&)>;

    CreazioneLista(Archivio& archivio, PianoGiro piano, Servizi servizi, Mostra mostra, QObject* padre = nullptr);
    // Gives the walk up and waits for its thread.
    ~CreazioneLista() override;
    CreazioneLista(const CreazioneLista&) = delete;
    CreazioneLista& operator=(const CreazioneLista&) = delete;

    // Starts the walk and the formatting; Finita comes once both are over.
    void Avvia();
    // "Annulla" or "Precedente": no further folder is entered, the rest of
    // the one in progress is still recorded, and the list is made of what
    // was found.
    void Interrompi() { m_interrotto.store(true); }
    // The program is ending: the walk ends at once and nothing more is made.
    void Abbandona() { m_abbandonato.store(true); }

    bool InCorso() const { return m_inCorso.load(); }
    StatoCammino Stato() const { return m_contatore.Stato(); }
    // The caption the walk asks for now ("Estrazione dati in corso...", then
    // the folder whose files are being recorded).
    std::string Didascalia() const;

    // Once Finita came: whether anything was found (the list was made), and
    // the failure that ended the work, if any.
    bool Trovati() const { return m_trovati; }
    std::exception_ptr Errore() const { return m_errore; }

signals:
    // On the window's thread, once the walk and the formatting are over.
    void Finita();

private:
    class Avanzamento;
    class Messaggi;

    void Lavora();

    Archivio& m_archivio;
    const PianoGiro m_piano;
    Servizi m_servizi;
    Mostra m_mostra;
    ContatoreCammino m_contatore;
    std::atomic<bool> m_interrotto{false};
    std::atomic<bool> m_abbandonato{false};
    std::atomic<bool> m_inCorso{false};
    mutable std::mutex m_mutex;  // guards m_didascalia
    std::string m_didascalia;
    // Written by the walk's thread before Finita, read by the window's after.
    bool m_trovati = false;
    std::exception_ptr m_errore;
    std::thread m_thread;
};

}  // namespace rubricanto::ui
