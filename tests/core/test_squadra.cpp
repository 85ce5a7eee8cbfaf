// The threads that share the sort keys of a long list: the same order as
// one thread, events only on the calling thread, a failure in any piece
// reaches the caller once every thread has stopped.

#include "core/elenco_file.h"
#include "core/ordinamento.h"
#include "platform/sistema.h"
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

// Texts that tie on their short keys and differ in case and accents.
std::vector<std::string> Testi(std::size_t n) {
    std::mt19937 caso(11);
    const std::vector<std::string> pezzi = {"01 amore", "01 Amore", "città", "Città", "citta", std::string(40, 'z'),
                                            "", ";", "Ä", "a", "b"};
    std::vector<std::string> testi;
    for (std::size_t i = 0; i < n; ++i) {
        std::string t;
        for (int k = 0; k < 4; ++k) t += pezzi[caso() % pezzi.size()];
        testi.push_back(t);
    }
    return testi;
}

class EventiContati : public test::AvanzamentoFinto {
public:
    void Eventi() override {
        if (std::this_thread::get_id() != m_thread) altroThread = true;
        AvanzamentoFinto::Eventi();
    }
    std::atomic<bool> altroThread{false};

private:
    std::thread::id m_thread = std::this_thread::get_id();
};

TEST(SquadraThread, TheKeysMadeOnSeveralThreadsGiveTheOrderOfOneThread) {
    const auto testi = Testi(40000);
    const auto fornitore = [&testi](std::size_t i, std::string&) { return std::string_view(testi[i]); };
    CollazioneIcu collazione("it_IT");
    const auto solo = OrdineCollazione(testi.size(), fornitore, collazione);
    for (const unsigned thread : {2u, 3u, 8u}) {
        SquadraThread squadra(collazione, thread);
        EventiContati eventi;
        EXPECT_EQ(OrdineCollazione(testi.size(), fornitore, collazione, &eventi, &squadra), solo) << thread;
        EXPECT_GT(eventi.eventi, 5) << "events run between the pieces";
        EXPECT_FALSE(eventi.altroThread) << "events ran on another thread";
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
        },
        nullptr);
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
                         },
                         nullptr),
                     std::runtime_error)
            << fallito;
        EXPECT_GE(corsi.load(), 1);
    }
}

TEST(SquadraThread, TheAlphabeticalListIsTheSameSortedOnSeveralThreads) {
    CollazioneIcu collazione("it_IT");
    const auto testi = Testi(20000);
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
    insieme.Consolida(nullptr, &squadra);
    ASSERT_EQ(insieme.Conta(), solo.Conta());
    for (std::size_t i = 0; i < solo.Conta(); ++i) ASSERT_EQ(insieme[i].Riga(), solo[i].Riga()) << i;
}

}  // namespace
}  // namespace rubricanto
