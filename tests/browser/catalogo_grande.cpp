// Writes a catalogue of N synthetic records (folders of 100 files), for the
// browser test that scrolls a very long page to its end:
//   rubricanto-catalogo-grande OUT N
#include "core/catalogo.h"
#include "core/data_ora.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Adapts an open stdio stream to the output interface the catalogue writer expects. It does not
// own the stream: main opens and closes it.
class UscitaFile : public rubricanto::Uscita {
public:
    explicit UscitaFile(std::FILE* f) : m_f(f) {}
    void Scrivi(std::string_view byte) override {
        // Scrivi returns nothing, so a short write ends the program here with status 1.
        if (std::fwrite(byte.data(), 1, byte.size(), m_f) != byte.size()) {
            std::perror("fwrite");
            std::exit(1);
        }
    }

private:
    std::FILE* m_f;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s USCITA N\n", argv[0]);
        return 2;
    }
    // Text that is not a number gives 0, and for 0 or less the loop does not run: the catalogue is
    // then written without records.
    const long n = std::atol(argv[2]);
    rubricanto::ElencoFile elenco;
    char testo[64];
    for (long i = 0; i < n; ++i) {
        rubricanto::VoceFile v;
        std::snprintf(testo, sizeof testo, "file %06ld.mp3", i + 1);
        v.Campo(rubricanto::CampoNome) = testo;
        v.Campo(rubricanto::CampoDimensione) = rubricanto::FormattaDimensione(static_cast<std::uint64_t>(i) * 7, ".");
        // Records are one minute apart, and the fixed offset 0 keeps the dates independent of the
        // machine's time zone.
        v.Campo(rubricanto::CampoData) =
            rubricanto::FormattaDataFile(rubricanto::ScomponiIstante(1000000000 + i * 60, 0), "/");
        // Integer division groups the records: i from 0 to 99 gives folder 0001, i = 100 opens
        // 0002.
        std::snprintf(testo, sizeof testo, "/grande/cartella %04ld/", i / 100 + 1);
        v.Campo(rubricanto::CampoPercorso) = testo;
        elenco.Aggiungi(v);
    }
    const rubricanto::IngressoCatalogo ingresso{
        &elenco,
        {{rubricanto::CampoNome, "Nome file"}, {rubricanto::CampoDimensione, "Dimensione"},
         {rubricanto::CampoData, "Data creazione"}, {rubricanto::CampoPercorso, "Percorso"}},
        "/grande/"};
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    UscitaFile uscita(f);
    rubricanto::ScriviCatalogo(ingresso, uscita);
    // Buffered bytes may reach the disk only in fclose, so its result decides the exit status.
    return std::fclose(f) == 0 ? 0 : 1;
}
