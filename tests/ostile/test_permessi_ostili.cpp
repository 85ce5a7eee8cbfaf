// Entries that cannot be read, as a user without privileges meets them:
// a folder that cannot be opened stops the run with a clear message and
// keeps what was found; a file whose facts or tag cannot be read still
// gets its record. When the tests run as root, these parts run in a child
// process that has dropped to nobody/nogroup.

#include "albero_ostile.h"
#include "batch_prova.h"
#include "controlli.h"
#include "scansione_prova.h"

#include "platform/lettura_albero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sys/stat.h>

namespace rubricanto {
namespace {

using test::AlberoOstile;
using test::EsitoScansione;

class PermessiOstili : public ::testing::Test {
protected:
    void SetUp() override {
        test::OpzioniAlbero opzioni;
        opzioni.senzaPermessi = true;
        opzioni.fileEnorme = false;
        albero = test::CreaAlberoOstile(cartella.Percorso(), opzioni);
    }

    static std::string Senza(const std::string& directory) { return directory.substr(0, directory.size() - 1); }

    test::CartellaTemporanea cartella;
    AlberoOstile albero;
};

TEST_F(PermessiOstili, TheWalkStopsAtAFolderItCannotOpenAndKeepsWhatItFound) {
    std::string motivo;
    const auto r = test::SenzaPrivilegi(
        [&] {
            PosixFileSystem posix;
            Archivio archivio;
            return test::Scandisci(posix, albero.radice, "*.mp3;", archivio).Serializza();
        },
        motivo);
    if (!r) GTEST_SKIP() << motivo;
    const EsitoScansione e = EsitoScansione::Da(*r);

    EXPECT_TRUE(e.fermata);
    const std::string atteso = "Impossibile aprire la directory \"" + Senza(albero.cartellaChiusa) + "\": ";
    EXPECT_EQ(e.errore.rfind(atteso, 0), 0u) << e.errore;
    EXPECT_GT(e.errore.size(), atteso.size()) << "the reason is missing";

    // The closed folder comes last, so every other file was recorded.
    std::multiset<std::string> trovati;
    std::multiset<std::string> attesi;
    for (const auto& v : e.voci) trovati.insert(v.Campo(CampoPercorso) + v.Campo(CampoNome));
    for (const auto& f : albero.Attesi(true)) attesi.insert(f.directory + f.nome);
    EXPECT_EQ(trovati, attesi);

    // A folder that can be listed but not entered: its file's facts cannot
    // be read, and it still gets its record.
    for (const auto& v : e.voci) {
        const std::string percorso = v.Campo(CampoPercorso) + v.Campo(CampoNome);
        if (percorso == albero.cartellaSenzaX + "ignoto.mp3") {
            EXPECT_EQ(v.Campo(CampoDimensione), "       0");
            EXPECT_EQ(v.Campo(CampoData), test::kAdesso);
            EXPECT_EQ(v.Campo(CampoTitolo), "");
        } else if (percorso == albero.fileChiuso) {
            // Its facts are there; its tag is not.
            EXPECT_EQ(v.Campo(CampoDimensione), "     428");
            EXPECT_EQ(v.Campo(CampoTitolo), "");
        }
    }
    // One message for each tag that could not be read, naming its file.
    ASSERT_EQ(e.messaggi.size(), 2u);
    for (const auto& m : e.messaggi) EXPECT_EQ(m.rfind("Impossibile leggere l'ID3 del file: \r\n", 0), 0u) << m;
    const auto nominato = [&e](const std::string& percorso) {
        return std::count_if(e.messaggi.begin(), e.messaggi.end(), [&](const std::string& m) {
            return m.find("\"" + percorso + "\"") != std::string::npos;
        });
    };
    EXPECT_EQ(nominato(albero.fileChiuso), 1);
    EXPECT_EQ(nominato(albero.cartellaSenzaX + "ignoto.mp3"), 1);
}

TEST_F(PermessiOstili, TheProgramReportsTheFolderAndWritesNothing) {
    const std::string uscita = cartella.Percorso() + "uscita/";
    ASSERT_EQ(mkdir(uscita.c_str(), 0755), 0);
    test::ConsegnaANessuno(uscita);
    const std::string impostazioni = uscita + "impostazioni.txt";
    test::ScriviFile(impostazioni, test::ImpostazioniOstili(albero.radice));
    test::ConsegnaANessuno(impostazioni);

    std::string motivo;
    const auto r = test::SenzaPrivilegi(
        [&] {
            const test::EsitoBatch e =
                test::EseguiBatch({impostazioni, "--save", "text", uscita + "lista.txt"}, uscita);
            return test::Impacchetta({std::to_string(e.stato), e.errori, e.uscita});
        },
        motivo);
    if (!r) GTEST_SKIP() << motivo;
    const auto esito = test::Spacchetta(*r);
    ASSERT_EQ(esito.size(), 3u);
    EXPECT_EQ(esito[0], "3");
    // The tag messages, then the folder that stopped the run, as the last line.
    const std::string& errori = esito[1];
    const std::string atteso = "Impossibile aprire la directory \"" + Senza(albero.cartellaChiusa) + "\": ";
    EXPECT_NE(errori.find("\n" + atteso), std::string::npos) << errori;
    EXPECT_EQ(errori.back(), '\n');
    EXPECT_EQ(errori.find("Salvataggio effettuato."), std::string::npos);
    EXPECT_FALSE(test::FileRegolare(uscita + "lista.txt"));
    EXPECT_EQ(esito[2], "");
}

}  // namespace
}  // namespace rubricanto
