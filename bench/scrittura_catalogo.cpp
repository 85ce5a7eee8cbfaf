// What writing the catalogue costs beside the design's "HTML in tabella" of
// the same list: the walk of rubricanto-batch over DIRECTORY once (the
// fields of banco.py's file lists: name, size, date, folder), the list
// formatted, then ROUNDS rounds, each saving both kinds through SalvaLista
// into OUT_DIR (the order alternating from one round to the next), timed.
//
//     rubricanto-scrittura-catalogo DIRECTORY OUT_DIR [ROUNDS]
//
// Prints the median time of each kind, the median of the rounds' ratios
// and the two files' sizes.
#include "core/archivio.h"
#include "core/formattazione.h"
#include "core/piano_giro.h"
#include "core/scansione.h"
#include "core/scrittori.h"
#include "platform/ambiente_utente.h"
#include "platform/collazione_icu.h"
#include "platform/file_system_posix.h"
#include "platform/scrittura_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace rubricanto;
using Cronometro = std::chrono::steady_clock;

class Silenzio : public Messaggi, public Avanzamento {
public:
    void Mostra(const std::string&) override {}
    void Didascalia(const std::string&) override {}
    void RipristinaDidascalia() override {}
    bool Interrotto() const override { return false; }
};

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long long Dimensione(const std::string& percorso) {
    struct stat st {};
    return stat(percorso.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: rubricanto-scrittura-catalogo DIRECTORY OUT_DIR [ROUNDS]\n");
        return 2;
    }
    std::string directory = argv[1];
    if (directory.back() != '/') directory += '/';
    const std::string uscite = argv[2];
    const int giri = argc > 3 ? std::atoi(argv[3]) : 7;

    PosixFileSystem fs;
    OrologioSistema orologio;
    LocaleUtente locale;
    CollazioneIcu collazione;
    Silenzio silenzio;
    Archivio archivio;
    Impostazioni& imp = archivio.impostazioni;
    imp.Scrivi(chiavi::FASE1_DIRECTORY, directory);
    imp.Scrivi(chiavi::FASE1_SOTTODIRECTORY, VERO);
    imp.Scrivi(chiavi::FASE2_TIPOFILE, "*.mp3;*.mp2;");
    imp.Scrivi(chiavi::FASE2_ORDINAMENTO, PROVENIENZA);
    imp.Scrivi(chiavi::FASE3_CONTENUTI, " Nome file;Dimensione;Data creazione;Percorso;");
    imp.Scrivi(chiavi::FASE3_LUNGHEZZA, "Variabile");
    imp.Scrivi(chiavi::FASE4_CANCELLALISTA, VERO);
    imp.Scrivi(chiavi::FASE4_INTESTAZIONE, "FALSE");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, ";");
    Ambiente ambiente{fs, orologio, locale, collazione, silenzio, silenzio};
    {
        Scansione scansione(archivio, ambiente);
        scansione.EstraiDati(LeggiPiano(imp));
    }
    FormattaLista(archivio, LeggiPiano(imp).forma, silenzio);

    std::pair<TipoLista, std::string> tipi[] = {{TipoLista::Html, uscite}, {TipoLista::Catalogo, uscite}};
    tipi[0].second += "/tabella.htm";
    tipi[1].second += "/catalogo.html";
    std::vector<double> tempi[2], rapporti;
    ServiziFilePosix file;
    for (int g = 0; g < giri; ++g) {
        double t[2] = {};
        for (int j = 0; j < 2; ++j) {
            const int k = (g % 2 == 0) ? j : 1 - j;
            RichiestaSalvataggio r;
            r.tipo = tipi[k].first;
            r.percorso = tipi[k].second;
            const auto inizio = Cronometro::now();
            SalvaLista(archivio, r, file);
            t[k] = std::chrono::duration<double, std::milli>(Cronometro::now() - inizio).count();
            tempi[k].push_back(t[k]);
        }
        rapporti.push_back(t[1] / t[0]);
    }
    std::printf("%zu voci, %d giri; tabella %.1f ms (%lld byte), catalogo %.1f ms (%lld byte); "
                "catalogo/tabella %.2f (mediana dei rapporti di ogni giro)\n",
                archivio.elencoFile.Conta(), giri, Mediana(tempi[0]), Dimensione(tipi[0].second), Mediana(tempi[1]),
                Dimensione(tipi[1].second), Mediana(rapporti));
    return 0;
}
