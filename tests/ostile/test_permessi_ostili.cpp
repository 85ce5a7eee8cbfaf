// Entries that cannot be read, as a user without privileges meets them:
// a folder that cannot be opened is left out, said with its reason, and the
// walk goes on; a file whose facts or tag cannot be read still gets its
// record, and is said too. When the tests run as root, these parts run in a child
// process that has dropped to nobody/nogroup.

#include "albero_ostile.h"
#include "batch_prova.h"
#include "controlli.h"
#include "scansione_prova.h"

#include "platform/file_system_posix.h"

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

TEST_F(PermessiOstili, TheWalkLeavesOutAFolderItCannotOpenAndSaysWhatItCouldNotRead) {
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

    EXPECT_FALSE(e.fermata) << e.errore;
    // The closed folder and the file of the folder that cannot be entered,
    // each with its reason, in the walk's order.
    ASSERT_EQ(e.omesse.size(), 2u);
    const std::string chiusa = "Impossibile aprire la directory \"" + Senza(albero.cartellaChiusa) + "\": ";
    const std::string ignoto = "Impossibile leggere i dati del file \"" + albero.cartellaSenzaX + "ignoto.mp3\": ";
    const auto nelRapporto = [&e](const std::string& inizio) {
        return std::count_if(e.omesse.begin(), e.omesse.end(), [&](const std::string& o) {
            return o.rfind(inizio, 0) == 0 && o.size() > inizio.size() + 20;
        });
    };
    EXPECT_EQ(nelRapporto(chiusa), 1) << e.omesse.front();
    EXPECT_EQ(nelRapporto(ignoto), 1) << e.omesse.back();

    // Every other file was recorded.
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

TEST_F(PermessiOstili, TheProgramSaysWhatItLeftOutAndSavesTheRest) {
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
    // The status that says something was left out, with the list saved.
    EXPECT_EQ(esito[0], "3");
    // The tag messages, a line for each thing left out, then the outcome.
    const std::string& errori = esito[1];
    const std::string chiusa = "\nImpossibile aprire la directory \"" + Senza(albero.cartellaChiusa) + "\": ";
    const std::string ignoto = "\nImpossibile leggere i dati del file \"" + albero.cartellaSenzaX + "ignoto.mp3\": ";
    EXPECT_NE(errori.find(chiusa), std::string::npos) << errori;
    EXPECT_NE(errori.find(ignoto), std::string::npos) << errori;
    EXPECT_NE(errori.find("(lasciata fuori dalla lista)\n"), std::string::npos) << errori;
    EXPECT_NE(errori.find("(nella lista con dimensione 0 e la data di oggi)\n"), std::string::npos) << errori;
    EXPECT_GE(errori.find("Salvataggio effettuato.\n"), errori.find(chiusa));
    EXPECT_TRUE(test::FileRegolare(uscita + "lista.txt"));
    EXPECT_NE(test::LeggiTutto(uscita + "lista.txt").find("ignoto.mp3"), std::string::npos);
    EXPECT_EQ(esito[2], "");
}

}  // namespace
}  // namespace rubricanto
