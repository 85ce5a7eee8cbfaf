// The walk and the formatting on a thread of their own, the face's thread
// played by the test: a queue of the tasks handed over, run by the test's
// own thread. Built with ThreadSanitizer too: the hand-overs, the flags and
// what the two threads share are what it looks at.

#include "platform/creazione_lista.h"

#include "core/archivio.h"
#include "core/piano_giro.h"
#include "core/scansione.h"
#include "support/finti.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rubricanto {
namespace {

using namespace std::chrono_literals;

// The face's thread: the tasks handed to it, run one after another by
// whoever calls Esegui (the test's own thread).
class FilaDellaFinestra {
public:
    CreazioneLista::Consegna Consegna() {
        return [this](std::function<void()> compito) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_compiti.push_back(std::move(compito));
            m_cv.notify_one();
        };
    }
    // Runs the tasks as they come until `fatto()`, for at most a minute.
    bool Esegui(const std::function<bool()>& fatto) {
        const auto limite = std::chrono::steady_clock::now() + 60s;
        while (!fatto()) {
            std::function<void()> compito;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (!m_cv.wait_until(lock, limite, [this] { return !m_compiti.empty(); })) return false;
                compito = std::move(m_compiti.front());
                m_compiti.pop_front();
            }
            compito();
        }
        return true;
    }
    std::size_t InAttesa() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_compiti.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_compiti;
};

// A fixture tree whose folders and files can call back into the test, from
// the walk's thread, at each listing and each file.
class AlberoSpia : public test::FileSystemFinto {
public:
    void Elenca(const std::string& directory, std::vector<std::string>& file,
                std::vector<std::string>& sottodirectory) override {
        if (quando) quando("E " + directory);
        FileSystemFinto::Elenca(directory, file, sottodirectory);
    }
    void Leggi(const std::string& directory, const std::string& nome, const RichiestaFile& richiesta,
               FattiFile& fatti) override {
        if (quando) quando("L " + directory + nome);
        FileSystemFinto::Leggi(directory, nome, richiesta, fatti);
    }
    std::function<void(const std::string&)> quando;
};

struct Banco {
    Banco() {
        for (const char* p : {"/m/a.mp3", "/m/A/a1.mp3", "/m/B/b1.mp3", "/m/B/b2.mp3", "/m/B/B1/x.mp3", "/m/C/c1.mp3"})
            fs.AggiungiFile(p, std::string(200, 'x'));
        Impostazioni& imp = archivio.impostazioni;
        imp.Scrivi(chiavi::FASE1_DIRECTORY, "/m/");
        imp.Scrivi(chiavi::FASE1_SOTTODIRECTORY, "TRUE");
        imp.Scrivi(chiavi::FASE2_TIPOFILE, "*.mp3;");
        imp.Scrivi(chiavi::FASE2_ORDINAMENTO, "Provenienza");
        imp.Scrivi(chiavi::FASE3_CONTENUTI, " Nome file;Percorso;");
        imp.Scrivi(chiavi::FASE3_LUNGHEZZA, "Variabile");
        imp.Scrivi(chiavi::FASE4_CANCELLALISTA, "TRUE");
        imp.Scrivi(chiavi::FASE4_SEPARATORE, "#9");
    }
    std::unique_ptr<CreazioneLista> Nuova() {
        return std::make_unique<CreazioneLista>(
            archivio, LeggiPiano(archivio.impostazioni),
            CreazioneLista::Servizi{fs, orologio, locale, collazione}, fila.Consegna(),
            [this](const std::string& testo) {
                mostrati.push_back(testo);
                if (durante) durante();
            },
            [this] { finita = true; });
    }
    bool Attendi() {
        return fila.Esegui([this] { return finita; });
    }
    std::vector<std::string> Nomi() const {
        std::vector<std::string> r;
        for (std::size_t i = 0; i < archivio.elencoFile.Conta(); ++i)
            r.push_back(PercorsoCompletoFile(archivio.elencoFile, static_cast<std::int64_t>(i)));
        return r;
    }

    AlberoSpia fs;
    test::OrologioFinto orologio;
    test::LocaleFinto locale;
    test::CollazioneSemplice collazione;
    Archivio archivio;
    FilaDellaFinestra fila;
    std::vector<std::string> mostrati;  // on the face's thread only
    std::function<void()> durante;      // while a message is shown
    bool finita = false;                // set on the face's thread only
};

// The stop comes from the face's thread at every point of the walk, while
// the walk stands still there: the records are those of the walk alone
// stopped at the same point.
TEST(CreazioneLista, TheStopAtEveryEventFromTheFacesThread) {
    std::vector<std::string> eventi;
    {
        Banco b;
        b.fs.quando = [&](const std::string& e) { eventi.push_back(e); };
        auto c = b.Nuova();
        c->Avvia();
        ASSERT_TRUE(b.Attendi());
        EXPECT_TRUE(c->Trovati());
        EXPECT_EQ(b.Nomi().size(), 6u);
    }
    ASSERT_EQ(eventi.size(), 5u + 6u);
    for (std::size_t k = 0; k < eventi.size(); ++k) {
        SCOPED_TRACE(eventi[k]);
        std::vector<std::string> attesi;
        {
            Banco solo;
            std::size_t n = 0;
            test::MessaggiRegistrati messaggi;
            test::AvanzamentoFinto avanzamento;
            solo.fs.quando = [&](const std::string&) {
                if (n++ == k) avanzamento.interrotto = true;
            };
            Ambiente ambiente{solo.fs, solo.orologio, solo.locale, solo.collazione, messaggi, avanzamento};
            Scansione(solo.archivio, ambiente).EstraiDati(LeggiPiano(solo.archivio.impostazioni));
            attesi = solo.Nomi();
        }
        Banco b;
        std::unique_ptr<CreazioneLista> c = b.Nuova();
        std::size_t n = 0;
        b.fs.quando = [&](const std::string&) {
            if (n++ != k) return;
            // The click reaches the face's thread; the walk waits for it.
            std::promise<void> premuto;
            b.fila.Consegna()([&] {
                c->Interrompi();
                premuto.set_value();
            });
            premuto.get_future().wait();
        };
        c->Avvia();
        ASSERT_TRUE(b.Attendi());
        EXPECT_EQ(b.Nomi(), attesi);
    }
}

// A tag that cannot be read: its message is shown on the face's thread, and
// the walk stands still until it is closed.
TEST(CreazioneLista, AMessageIsShownOnTheFacesThreadWhileTheWalkWaits) {
    Banco b;
    test::FileSystemFinto::File illeggibile;
    illeggibile.codaIlleggibile = true;
    b.fs.AggiungiFile("/m/B/b1.mp3", illeggibile);
    const std::thread::id faccia = std::this_thread::get_id();
    std::size_t durante = 0;
    bool sulThread = false;
    b.durante = [&] {
        sulThread = std::this_thread::get_id() == faccia;
        // Let the walk run on, if it would.
        std::this_thread::sleep_for(50ms);
        durante = b.archivio.elencoFile.Conta();
    };
    auto c = b.Nuova();
    c->Avvia();
    ASSERT_TRUE(b.Attendi());
    ASSERT_EQ(b.mostrati.size(), 1u);
    EXPECT_EQ(b.mostrati[0].rfind("Impossibile leggere l'ID3 del file: ", 0), 0u);
    EXPECT_TRUE(sulThread);
    EXPECT_EQ(durante, 2u);  // a.mp3 and a1.mp3; b1.mp3 waits for the box
    EXPECT_EQ(b.Nomi().size(), 6u);
}

// Given up while the walk waits for a message the face's thread will never
// show (the program is ending): the walk ends at once.
TEST(CreazioneLista, GivenUpTheWalkStopsWaitingForAMessageAndEnds) {
    Banco b;
    test::FileSystemFinto::File illeggibile;
    illeggibile.codaIlleggibile = true;
    b.fs.AggiungiFile("/m/B/b1.mp3", illeggibile);
    auto c = b.Nuova();
    c->Avvia();
    // The message is handed over; nobody runs it.
    const auto limite = std::chrono::steady_clock::now() + 60s;
    while (b.fila.InAttesa() == 0 && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(b.fila.InAttesa(), 1u);
    const auto inizio = std::chrono::steady_clock::now();
    c.reset();  // gives up and joins
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, 10s);
    // The file whose message it waited for is recorded, none after it.
    EXPECT_EQ(b.archivio.elencoFile.Conta(), 3u);
    EXPECT_TRUE(b.mostrati.empty());
}

// While a listing does not come back, the face's thread reads the progress
// as often as it likes; the counts and the folder are those of what was done.
TEST(CreazioneLista, TheFaceReadsTheProgressWhileTheWalkWaits) {
    Banco b;
    std::promise<void> aperto;
    std::shared_future<void> cancello = aperto.get_future().share();
    std::atomic<bool> fermo{false};
    b.fs.quando = [&](const std::string& e) {
        if (e != "E /m/B/") return;
        fermo = true;
        cancello.wait();
    };
    b.orologio.monotono = 500;
    auto c = b.Nuova();
    c->Avvia();
    while (!fermo.load()) std::this_thread::sleep_for(1ms);
    b.orologio.monotono = 500 + 3000;
    StatoCammino s;
    for (int i = 0; i < 100; ++i) s = c->Stato();
    EXPECT_EQ(s.file, 2u);
    EXPECT_EQ(s.cartelle, 2u);
    EXPECT_EQ(s.cartella, "/m/A/");
    EXPECT_EQ(s.trascorso, 3000ms);
    EXPECT_EQ(c->Didascalia(), "/m/A");
    aperto.set_value();
    ASSERT_TRUE(b.Attendi());
    EXPECT_EQ(c->Stato().file, 6u);
    EXPECT_EQ(c->Didascalia(), "");
}

}  // namespace
}  // namespace rubricanto
