// The stop on the command line's road: the walk of rubricanto-batch (the
// same file system, threads and services) over DIRECTORY, with the stop
// flag set from another thread MS milliseconds in, as a signal handler
// sets it. It tells how long the walk took to end after the flag (its
// read-ahead threads joined) and how many threads the process had before
// the walk and after it.
//
//     rubricanto-ferma DIRECTORY MS [--jobs N] [--tag]
//
// --jobs as for the batch (0, the default: the automatic number); --tag
// reads the ID3v1 tags (the mask list "*.mp3;"), otherwise "*.mp3;*.mp2;".

#include "bench/thread_attivi.h"
#include "core/archivio.h"
#include "core/piano_giro.h"
#include "core/scansione.h"
#include "platform/file_system_posix.h"
#include "platform/ambiente_utente.h"
#include "platform/collazione_icu.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace rubricanto;
using Cronometro = std::chrono::steady_clock;

using banco::ThreadAttivi;

class Silenzio : public Messaggi {
public:
    void Mostra(const std::string&) override {}
};

// The stop flag as a signal handler leaves it: an atomic the walk reads.
// As in rubricanto-batch, nothing is saved after it: the walk is given up.
class Fermabile : public Avanzamento {
public:
    void Didascalia(const std::string&) override {}
    void RipristinaDidascalia() override {}
    bool Interrotto() const override { return interrotto.load(std::memory_order_relaxed); }
    bool Abbandonato() const override { return Interrotto(); }

    std::atomic<bool> interrotto{false};
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: rubricanto-ferma DIRECTORY MS [--jobs N] [--tag]\n");
        return 2;
    }
    std::string directory = argv[1];
    if (directory.back() != '/') directory += '/';
    const int ms = std::atoi(argv[2]);
    unsigned lavori = 0;
    bool tag = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) lavori = static_cast<unsigned>(std::atoi(argv[++i]));
        if (std::strcmp(argv[i], "--tag") == 0) tag = true;
    }

    PosixFileSystem fs;
    OrologioSistema orologio;
    LocaleUtente locale;
    CollazioneIcu collazione;
    Silenzio messaggi;
    Fermabile avanzamento;
    Archivio archivio;
    archivio.impostazioni.Scrivi(chiavi::FASE1_DIRECTORY, directory);
    archivio.impostazioni.Scrivi(chiavi::FASE1_SOTTODIRECTORY, VERO);
    archivio.impostazioni.Scrivi(chiavi::FASE2_TIPOFILE, tag ? "*.mp3;" : "*.mp3;*.mp2;");
    archivio.impostazioni.Scrivi(chiavi::FASE2_ORDINAMENTO, PROVENIENZA);
    archivio.impostazioni.Scrivi(chiavi::FASE4_CANCELLALISTA, VERO);
    Ambiente ambiente{fs, orologio, locale, collazione, messaggi, avanzamento};

    const int prima = ThreadAttivi();
    std::atomic<bool> finito{false};
    Cronometro::time_point fermato{};
    std::thread segnale([&] {
        const auto quando = Cronometro::now() + std::chrono::milliseconds(ms);
        while (!finito.load() && Cronometro::now() < quando) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (finito.load()) return;
        fermato = Cronometro::now();
        avanzamento.interrotto.store(true);
    });
    const auto inizio = Cronometro::now();
    {
        Scansione scansione(archivio, ambiente);
        scansione.ImpostaLavori(lavori);
        scansione.EstraiDati(LeggiPiano(archivio.impostazioni));
    }
    const auto fine = Cronometro::now();
    finito.store(true);
    segnale.join();
    // Counted with the flag's thread ended: only what the walk left behind.
    const int dopo = ThreadAttivi();
    if (fermato == Cronometro::time_point{}) {
        std::fprintf(stderr, "il giro è finito prima del segnale (%.1f ms, %zu voci)\n",
                     std::chrono::duration<double, std::milli>(fine - inizio).count(), archivio.elencoFile.Conta());
        return 1;
    }
    std::printf("interrotto dopo %d ms; giro finito %.1f ms dopo l'interruzione (thread chiusi); %zu voci; thread: %d prima, "
                "%d dopo\n",
                ms, std::chrono::duration<double, std::milli>(fine - fermato).count(), archivio.elencoFile.Conta(),
                prima, dopo);
    return dopo == prima ? 0 : 1;
}
