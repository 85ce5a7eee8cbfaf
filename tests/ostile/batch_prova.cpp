#include "batch_prova.h"

#include "platform/file_system_posix.h"
#include "platform/ambiente_utente.h"
#include "platform/collazione_icu.h"
#include "support/finti.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rubricanto::test {

namespace {

// A stream held in memory: not a file, so no file size limit or full disk
// that a test sets up reaches it.
class Flusso {
public:
    Flusso() : m_f(open_memstream(&m_dati, &m_dimensione)) {
        if (m_f == nullptr) throw std::runtime_error("open_memstream failed");
    }
    ~Flusso() {
        if (m_f != nullptr) std::fclose(m_f);
        std::free(m_dati);
    }
    Flusso(const Flusso&) = delete;
    Flusso& operator=(const Flusso&) = delete;

    std::FILE* File() const { return m_f; }
    std::string Testo() {
        std::fclose(m_f);
        m_f = nullptr;
        return std::string(m_dati, m_dimensione);
    }

private:
    char* m_dati = nullptr;
    std::size_t m_dimensione = 0;
    std::FILE* m_f;
};

}  // namespace

EsitoBatch EseguiBatch(const std::vector<std::string>& argomenti, const std::string& casa) {
    PosixFileSystem posix;
    OrologioSistema orologio;
    LocaleFinto locale;
    CollazioneIcu collazione("it_IT");
    Flusso out;
    Flusso err;
    batch::Servizi servizi{posix, orologio, locale, collazione, casa, casa, out.File(), err.File()};
    EsitoBatch e;
    e.stato = batch::Esegui(argomenti, servizi);
    e.uscita = out.Testo();
    e.errori = err.Testo();
    return e;
}

std::string ImpostazioniOstili(const std::string& radice) {
    return "FASE1_DIRECTORY=" + radice +
           "\n"
           "FASE1_VOLUME=dati;<&>\n"
           "FASE1_SOTTODIRECTORY=TRUE\n"
           "FASE2_TIPOFILE=*.mp3\n"
           "FASE2_ORDINAMENTO=Provenienza\n"
           "FASE3_CONTENUTI= Nome file;Dimensione;Data creazione;Percorso;Volume;Titolo;Artista;Album;Anno;Commento;\n"
           "FASE3_LUNGHEZZA=Variabile\n"
           "FASE4_CANCELLALISTA=TRUE\n"
           "FASE4_INTESTAZIONE=TRUE\n"
           "FASE4_SEPARATORE=#9\n";
}

std::string LeggiTutto(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void ScriviFile(const std::string& percorso, const std::string& contenuto) {
    std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
    f << contenuto;
    if (!f) throw std::runtime_error("cannot write " + percorso);
}

}  // namespace rubricanto::test
