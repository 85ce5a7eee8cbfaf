// The threads that share the sort keys of a long list: the same order as
// one thread, events only on the calling thread, a failure in any piece
// reaches the caller once every thread has stopped; the lines of a long
// list made in pieces.

#include "core/elenco_file.h"
#include "core/formattazione.h"
#include "core/piano_giro.h"
#include "core/ordinamento.h"
#include "platform/collazione_icu.h"
#include "platform/squadra.h"
#include "support/finti.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

namespace rubricanto {
namespace {

TEST(SquadraThread, TheKeysMadeOnSeveralThreadsGiveTheOrderOfOneThread) {
    const auto testi = test::TestiDifficili(40000);
    const auto fornitore = [&testi](std::size_t i, std::string&) { return std::string_view(testi[i]); };
    CollazioneIcu collazione("it_IT");
    const auto solo = OrdineCollazione(testi.size(), fornitore, collazione);
    for (const unsigned thread : {2u, 3u, 8u}) {
        SquadraThread squadra(collazione, thread);
        EXPECT_EQ(OrdineCollazione(testi.size(), fornitore, collazione, &squadra), solo) << thread;
    }
}

TEST(SquadraThread, EveryPieceRunsOnceAndAFailureReachesTheCaller) {
    CollazioneIcu collazione("it_IT");
    SquadraThread squadra(collazione, 4);
    std::mutex mutex;
    std::multiset<std::size_t> fatti;
    std::set<const Collazione*> collazioni;
    squadra.Esegui(
        100,
        [&](std::size_t p, const Collazione& c) {
            std::string k;
            c.Chiave("città", 64, k);
            const std::lock_guard<std::mutex> lock(mutex);
            fatti.insert(p);
            collazioni.insert(&c);
        });
    ASSERT_EQ(fatti.size(), 100u);
    for (std::size_t p = 0; p < 100; ++p) EXPECT_EQ(fatti.count(p), 1u) << p;
    EXPECT_GE(collazioni.size(), 1u);

    // A failure on another thread as on this one: thrown here, once all
    // have stopped (the pieces touch this frame's counter until then).
    for (const std::size_t fallito : {std::size_t{0}, std::size_t{3}, std::size_t{999}}) {
        std::atomic<int> corsi{0};
        EXPECT_THROW(squadra.Esegui(
                         1000,
                         [&](std::size_t p, const Collazione&) {
                             ++corsi;
                             if (p == fallito) throw std::runtime_error("pezzo");
                         }),
                     std::runtime_error)
            << fallito;
        EXPECT_GE(corsi.load(), 1);
    }
}

TEST(SquadraThread, TheAlphabeticalListIsTheSameSortedOnSeveralThreads) {
    CollazioneIcu collazione("it_IT");
    const auto testi = test::TestiDifficili(20000);
    const auto riempi = [&](ElencoFile& elenco) {
        elenco.ImpostaOrdinato(true, &collazione);
        for (std::size_t i = 0; i < testi.size(); ++i) {
            VoceFile v;
            v.Campo(CampoNome) = testi[i];
            v.Campo(CampoPercorso) = "/d" + std::to_string(i % 7) + "/";
            elenco.Aggiungi(v);
        }
    };
    ElencoFile solo;
    riempi(solo);
    solo.Consolida();
    ElencoFile insieme;
    riempi(insieme);
    SquadraThread squadra(collazione, 3);
    insieme.Consolida(&squadra);
    ASSERT_EQ(insieme.Conta(), solo.Conta());
    for (std::size_t i = 0; i < solo.Conta(); ++i) ASSERT_EQ(insieme[i].Riga(), solo[i].Riga()) << i;
}


// The lines of a long list are made in pieces on several threads: the same
// lines in the same order as one thread makes them, in both layouts, with
// the header and the footer in place, after a list already made.
TEST(SquadraThread, TheLinesMadeOnSeveralThreadsAreTheLinesOfOneThread) {
    Archivio archivio;
    std::mt19937 caso(5);
    const std::vector<std::string> percorsi = {"/Musica/", "/Musica/a\tb/", "/Musica/città/"};
    for (std::size_t i = 0; i < 40000; ++i) {
        VoceFile v;
        v.Campo(CampoNome) = (i % 97 == 0 ? "n\nà" : "brano ") + std::to_string(caso() % 100000) + ".mp3";
        v.Campo(CampoDimensione) = std::to_string(i);
        v.Campo(CampoData) = "28/05/2003 14:03:06";
        v.Campo(CampoPercorso) = percorsi[(i / 12) % percorsi.size()];
        v.Campo(CampoTitolo) = i % 3 == 0 ? "Titolo è lungo" : "";
        archivio.elencoFile.Aggiungi(v);
    }
    auto& imp = archivio.impostazioni;
    imp.Scrivi(chiavi::FASE3_CONTENUTI, " Nome file;Percorso;Titolo;Dimensione;");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, "#9");
    imp.Scrivi(chiavi::FASE4_INTESTAZIONE, "TRUE");
    CollazioneIcu collazione("it_IT");
    const auto righe = [&archivio](Squadra* squadra) {
        test::MessaggiRegistrati messaggi;
        archivio.listaCreata.Svuota();
        const PianoGiro piano = LeggiPiano(archivio.impostazioni);
        // Twice without clearing: the second list follows the first.
        for (int volta = 0; volta < 2; ++volta) FormattaLista(archivio, piano.forma, messaggi, squadra);
        std::vector<std::string> r;
        for (std::size_t i = 0; i < archivio.listaCreata.Conta(); ++i) r.emplace_back(archivio.listaCreata[i]);
        return r;
    };
    for (const std::string lunghezza : {"Variabile", "Nome file(7);Percorso(9);Titolo(3);Dimensione(6);"}) {
        SCOPED_TRACE(lunghezza);
        imp.Scrivi(chiavi::FASE3_LUNGHEZZA, lunghezza);
        const auto solo = righe(nullptr);
        ASSERT_EQ(solo.size(), 2 * (40000 + 2));
        for (const unsigned thread : {2u, 3u}) {
            SquadraThread squadra(collazione, thread);
            EXPECT_EQ(righe(&squadra), solo) << thread;
        }
    }
}

}  // namespace
}  // namespace rubricanto
