#include "batch/batch.h"
#include "batch/lingua.h"
#include "batch/segnali.h"

#include "platform/pagine_grandi.h"
#include "platform/file_system_posix.h"
#include "platform/ambiente_utente.h"
#include "platform/collazione_icu.h"
#include "platform/lingua.h"

#include <clocale>
#include <exception>
#include <unistd.h>

int main(int argc, char** argv) {
    rubricanto::ChiediPagineGrandi();
    std::setlocale(LC_ALL, "");
    // The user's language, before any thread.
    rubricanto::batch::ImpostaLingua(rubricanto::ScegliLingua(rubricanto::LeggiAmbienteLingua()),
                                     rubricanto::CartellaTraduzioni());
    try {
        rubricanto::PosixFileSystem fs;
        rubricanto::OrologioSistema orologio;
        rubricanto::LocaleUtente locale;
        rubricanto::CollazioneIcu collazione;
        rubricanto::batch::Servizi servizi{fs, orologio, locale, collazione, rubricanto::CartellaHome(),
                                           rubricanto::DirectoryCorrente()};
        servizi.avanzamento = isatty(STDERR_FILENO) != 0;
        servizi.segnale = &rubricanto::batch::SegnaliDiArresto();
        return rubricanto::batch::Esegui(std::vector<std::string>(argv + 1, argv + argc), servizi);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return rubricanto::batch::ErroreLetturaScrittura;
    }
}
