// Disks that fail: a full device, a tiny file system that fills up half
// way through a save, a file size limit, and folders and files that may not
// be written. The failure is reported in the system's texts, the program
// goes on, and nothing the user had is lost.

#include "albero_ostile.h"
#include "batch_prova.h"
#include "controlli.h"

#include "core/archivio.h"
#include "core/scrittori.h"
#include "platform/scrittura_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

namespace rubricanto {
namespace {

using test::Voci;

class Dischi : public ::testing::Test {
protected:
    void SetUp() override {
        radice = cartella.Percorso() + "Musica/";
        ASSERT_EQ(mkdir(radice.c_str(), 0755), 0);
        // Forty files: with each name in a column of 3000 characters the
        // list is about 120 KiB, more than the small disks below hold.
        for (int i = 0; i < 40; ++i) test::ScriviFile(radice + "brano " + std::to_string(i) + ".mp3", "x");
        impostazioni = cartella.Percorso() + "impostazioni.txt";
        test::ScriviFile(impostazioni, "FASE1_DIRECTORY=" + radice +
                                           "\nFASE1_SOTTODIRECTORY=TRUE\nFASE2_TIPOFILE=*.mp3\n"
                                           "FASE2_ORDINAMENTO=Provenienza\nFASE3_CONTENUTI= Nome file;\n"
                                           "FASE3_LUNGHEZZA=Nome file(3000);\nFASE4_INTESTAZIONE=TRUE\n");
        const test::EsitoBatch e = Esegui({});
        ASSERT_EQ(e.stato, 0) << e.errori;
        lista = e.uscita;
        ASSERT_GT(lista.size(), 100000u);
    }

    test::EsitoBatch Esegui(std::vector<std::string> argomenti) {
        argomenti.insert(argomenti.begin(), impostazioni);
        return test::EseguiBatch(argomenti, cartella.Percorso());
    }

    static std::string ErroreScrittura(const std::string& percorso, int codice) {
        return "Errore di scrittura nel file \"" + percorso + "\": " + std::strerror(codice) + "\n";
    }

    test::CartellaTemporanea cartella;
    std::string radice;
    std::string impostazioni;
    std::string lista;  // the list's text, as a text save writes it
};

TEST_F(Dischi, AFullDeviceReportsTheWriteFailureAndTheProgramGoesOn) {
    for (const char* tipo : {"text", "html", "html-links", "xml", "append"}) {
        SCOPED_TRACE(tipo);
        const test::EsitoBatch e = Esegui({"--save", tipo, "/dev/full", "--yes"});
        EXPECT_EQ(e.stato, 3);
        // The failure's own text, and no word of a save.
        EXPECT_EQ(e.errori, ErroreScrittura("/dev/full", ENOSPC));
    }
    const std::string dopo = cartella.Percorso() + "dopo.txt";
    const test::EsitoBatch e = Esegui({"--save", "text", dopo});
    EXPECT_EQ(e.stato, 0) << e.errori;
    EXPECT_EQ(e.errori, "Salvataggio effettuato.\n");
    EXPECT_EQ(test::LeggiTutto(dopo), lista);
}

TEST_F(Dischi, ATinyDiskThatFillsUpKeepsWhatWasWrittenAndTouchesNoEarlierByte) {
    const std::string piccolo = cartella.Percorso() + "piccolo/";
    ASSERT_EQ(mkdir(piccolo.c_str(), 0755), 0);
    const std::string vecchia = "vecchia lista\r\n\x1a";
    const std::string tenuta = std::string(3000, 't') + "\r\n";
    std::string motivo;
    const auto r = test::SuTmpfsPiccolo(
        piccolo, 64 * 1024,
        [&] {
            std::vector<std::string> out;
            const auto annota = [&out](const test::EsitoBatch& e) {
                out.push_back(std::to_string(e.stato));
                out.push_back(e.errori);
            };
            test::ScriviFile(piccolo + "vecchia.txt", vecchia);
            test::ScriviFile(piccolo + "tenuta.txt", tenuta);
            // A new file: the disk fills up part way.
            annota(Esegui({"--save", "text", piccolo + "lista.txt"}));
            out.push_back(test::FileRegolare(piccolo + "lista.txt") ? "a file is left" : "no file");
            // Over an old list, in each kind that makes a new file.
            for (const char* tipo : {"text", "html", "html-links"}) {
                test::ScriviFile(piccolo + "lista.txt", vecchia);
                annota(Esegui({"--save", tipo, piccolo + "lista.txt", "--yes"}));
                out.push_back(test::LeggiTutto(piccolo + "lista.txt"));
            }
            std::remove((piccolo + "lista.txt").c_str());
            out.push_back(std::to_string(Voci(piccolo).size()));
            // Appends that cannot be finished, with and without the end-of-file mark.
            annota(Esegui({"--save", "append", piccolo + "vecchia.txt"}));
            out.push_back(test::LeggiTutto(piccolo + "vecchia.txt"));
            annota(Esegui({"--save", "append", piccolo + "tenuta.txt"}));
            out.push_back(test::LeggiTutto(piccolo + "tenuta.txt"));
            // And the program goes on: a list that fits is saved.
            annota(Esegui({"--save", "xml", piccolo + "lista.xml"}));
            return test::Impacchetta(out);
        },
        motivo);
    if (!r) GTEST_SKIP() << motivo;
    auto esito = test::Spacchetta(*r);
    ASSERT_EQ(esito.size(), 21u);

    EXPECT_EQ(esito[0], "3");
    EXPECT_EQ(esito[1], ErroreScrittura(piccolo + "lista.txt", ENOSPC));
    // A failed save of a target that did not exist leaves no file.
    EXPECT_EQ(esito[2], "no file");
    // The old list stays whole whatever the kind.
    for (std::size_t i = 3; i < 12; i += 3) {
        EXPECT_EQ(esito[i], "3");
        EXPECT_EQ(esito[i + 1], ErroreScrittura(piccolo + "lista.txt", ENOSPC));
        EXPECT_EQ(esito[i + 2], vecchia);
    }
    // Nothing left behind: the two files of the appends only.
    EXPECT_EQ(esito[12], "2");
    esito.erase(esito.begin() + 3, esito.begin() + 13);

    EXPECT_EQ(esito[3], "3");
    EXPECT_EQ(esito[4], ErroreScrittura(piccolo + "vecchia.txt", ENOSPC));
    EXPECT_EQ(esito[5], vecchia) << "the end-of-file mark went although the append failed";
    EXPECT_EQ(esito[6], "3");
    EXPECT_EQ(esito[7], ErroreScrittura(piccolo + "tenuta.txt", ENOSPC));
    EXPECT_EQ(esito[8], tenuta);

    EXPECT_EQ(esito[9], "0");
    EXPECT_EQ(esito[10], "Salvataggio effettuato.\n");
}

TEST_F(Dischi, AFileSizeLimitStopsTheAppendPartWayAndTheFileStaysAsItWas) {
    struct Caso {
        std::string prima;
        std::uint64_t limite;
    };
    const std::vector<Caso> casi = {
        {"vecchia lista\r\n", 64 * 1024},                     // fails after the first 64 KiB
        {std::string(200, 'v') + "\x1a" + "coda", 64 * 1024},  // the mark must stay
        {"vecchia\x1a", 8},                                    // fails on the very first byte past the end
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.prima.size());
        const std::string percorso = cartella.Percorso() + "vecchia.txt";
        test::ScriviFile(percorso, c.prima);
        const std::string r = test::ConLimiteFile(c.limite, [&] {
            // The engine itself...
            std::string errore;
            auto file = FileAggiunta::Apri(percorso, errore);
            if (!file) return "cannot open: " + errore;
            Archivio archivio;
            for (int i = 0; i < 100; ++i) archivio.listaCreata.Aggiungi(std::string(1000, 'a' + i % 26));
            std::string motore = "no error";
            try {
                AggiungiLista(archivio.listaCreata, *file);
            } catch (const ErroreFile& e) {
                motore = e.what();
            }
            file.reset();
            const std::string dopoMotore = test::LeggiTutto(percorso);
            // ...and the program.
            const test::EsitoBatch e = Esegui({"--save", "append", percorso});
            return test::Impacchetta({motore, dopoMotore, std::to_string(e.stato), e.errori, test::LeggiTutto(percorso)});
        });
        const auto esito = test::Spacchetta(r);
        ASSERT_EQ(esito.size(), 5u) << r;
        EXPECT_EQ(esito[0] + "\n", ErroreScrittura(percorso, EFBIG));
        EXPECT_EQ(esito[1], c.prima);
        EXPECT_EQ(esito[2], "3");
        EXPECT_EQ(esito[3], ErroreScrittura(percorso, EFBIG));
        EXPECT_EQ(esito[4], c.prima);
    }
}

TEST_F(Dischi, AFileSizeLimitLeavesAnOldListWholeAndANewOneUnmade) {
    const std::string liste = cartella.Percorso() + "liste/";
    ASSERT_EQ(mkdir(liste.c_str(), 0755), 0);
    const std::string bersaglio = liste + "lista";
    const std::string vecchia = "vecchia lista\r\n";
    const std::vector<std::string> tipi = {"text", "html", "html-links"};
    const std::string r = test::ConLimiteFile(64 * 1024, [&] {
        std::vector<std::string> out;
        for (const auto& tipo : tipi) {
            test::ScriviFile(bersaglio, vecchia);
            const test::EsitoBatch e = Esegui({"--save", tipo, bersaglio, "--yes"});
            out.insert(out.end(), {std::to_string(e.stato), e.errori, test::LeggiTutto(bersaglio)});
        }
        std::remove(bersaglio.c_str());
        const test::EsitoBatch e = Esegui({"--save", "text", bersaglio});
        out.insert(out.end(), {std::to_string(e.stato), std::to_string(Voci(liste).size())});
        return test::Impacchetta(out);
    });
    const auto esito = test::Spacchetta(r);
    ASSERT_EQ(esito.size(), 3 * tipi.size() + 2) << r;
    for (std::size_t i = 0; i < tipi.size(); ++i) {
        SCOPED_TRACE(tipi[i]);
        EXPECT_EQ(esito[3 * i], "3");
        EXPECT_EQ(esito[3 * i + 1], ErroreScrittura(bersaglio, EFBIG));
        EXPECT_EQ(esito[3 * i + 2], vecchia);
    }
    EXPECT_EQ(esito[3 * tipi.size()], "3");
    EXPECT_EQ(esito[3 * tipi.size() + 1], "0") << "a failed save of a new target left a file";
}

TEST_F(Dischi, AFolderWhereNoFileCanBeMadeIsWrittenInPlaceAndPutBackOnAFailure) {
    const std::string chiusa = cartella.Percorso() + "chiusa/";
    ASSERT_EQ(mkdir(chiusa.c_str(), 0755), 0);
    const std::string mia = chiusa + "mia.txt";
    const std::string vecchia = "la mia lista\r\n";
    test::ScriviFile(mia, vecchia);
    test::ConsegnaANessuno(chiusa);
    ASSERT_EQ(chmod(chiusa.c_str(), 0555), 0);  // the target stays writable
    std::string motivo;
    const auto r = test::SenzaPrivilegi(
        [&] {
            std::vector<std::string> out;
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit libero{};
            getrlimit(RLIMIT_FSIZE, &libero);
            const rlimit stretto{64 * 1024, libero.rlim_max};
            setrlimit(RLIMIT_FSIZE, &stretto);
            test::EsitoBatch e = Esegui({"--save", "text", mia, "--yes"});
            out.insert(out.end(), {std::to_string(e.stato), e.errori, test::LeggiTutto(mia)});
            setrlimit(RLIMIT_FSIZE, &libero);
            e = Esegui({"--save", "html", mia, "--yes"});
            out.insert(out.end(), {std::to_string(e.stato), e.errori, std::to_string(Voci(chiusa).size())});
            e = Esegui({"--save", "text", mia, "--yes"});
            out.insert(out.end(), {std::to_string(e.stato), test::LeggiTutto(mia) == lista ? "the list" : "other"});
            return test::Impacchetta(out);
        },
        motivo);
    if (!r) GTEST_SKIP() << motivo;
    const auto esito = test::Spacchetta(*r);
    ASSERT_EQ(esito.size(), 8u);
    // Cut short by the limit: written in place, then put back byte for byte.
    EXPECT_EQ(esito[0], "3");
    EXPECT_EQ(esito[1], ErroreScrittura(mia, EFBIG));
    EXPECT_EQ(esito[2], vecchia);
    // Without a limit it is saved there, in place, and nothing else is made.
    EXPECT_EQ(esito[3], "0");
    EXPECT_EQ(esito[4], "Salvataggio effettuato.\n");
    EXPECT_EQ(esito[5], "1");
    EXPECT_EQ(esito[6], "0");
    EXPECT_EQ(esito[7], "the list");
}

TEST_F(Dischi, AFolderOrFileThatMayNotBeWrittenIsReportedAndKeptAsItWas) {
    const std::string chiusa = cartella.Percorso() + "sola-lettura/";
    ASSERT_EQ(mkdir(chiusa.c_str(), 0755), 0);
    const std::string mia = chiusa + "mia.txt";
    test::ScriviFile(mia, "la mia lista\r\n\x1a");
    test::ConsegnaANessuno(chiusa);
    ASSERT_EQ(chmod(mia.c_str(), 0444), 0);
    ASSERT_EQ(chmod(chiusa.c_str(), 0555), 0);

    struct Caso {
        const char* tipo;
        std::string percorso;
        const char* azione;  // how the reason starts
    };
    const std::vector<Caso> casi = {
        {"text", chiusa + "nuova.txt", "Impossibile creare il file"},
        {"html", chiusa + "nuova.htm", "Impossibile creare il file"},
        {"xml", chiusa + "nuova.xml", "Impossibile creare il file"},
        {"text", mia, "Impossibile creare il file"},
        {"html-links", mia, "Impossibile creare il file"},
        {"append", mia, "Impossibile aprire il file"},
    };
    std::string motivo;
    const auto r = test::SenzaPrivilegi(
        [&] {
            std::vector<std::string> out;
            for (const auto& c : casi) {
                const test::EsitoBatch e = Esegui({"--save", c.tipo, c.percorso, "--yes"});
                out.push_back(std::to_string(e.stato));
                out.push_back(e.errori);
            }
            return test::Impacchetta(out);
        },
        motivo);
    if (!r) GTEST_SKIP() << motivo;
    const auto esito = test::Spacchetta(*r);
    ASSERT_EQ(esito.size(), 2 * casi.size());
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(std::string(casi[i].tipo) + " " + casi[i].percorso);
        // Found before the walk, as a target that cannot be written.
        EXPECT_EQ(esito[2 * i], "2");
        EXPECT_EQ(esito[2 * i + 1], "Impossibile scrivere nel file specificato:\n" + std::string(casi[i].azione) +
                                        " \"" + casi[i].percorso + "\": " + std::strerror(EACCES) + "\n");
    }
    EXPECT_EQ(test::LeggiTutto(mia), "la mia lista\r\n\x1a");
    EXPECT_FALSE(test::FileRegolare(chiusa + "nuova.txt"));
}

}  // namespace
}  // namespace rubricanto
