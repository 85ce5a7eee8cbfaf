// The preview's search: what folding makes of a text, and the search
// through a list on several threads, its matches handed over in the list's
// order as the blocks are read. Built with ThreadSanitizer too.

#include "platform/piegatura.h"
#include "platform/ricerca_lista.h"

#include "core/lista_creata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rubricanto {
namespace {

struct CasoPiega {
    const char* testo;
    const char* piegato;
};

class PiegaTesto : public testing::TestWithParam<CasoPiega> {};

TEST_P(PiegaTesto, CaseAndAccentsGo) {
    EXPECT_EQ(Piegatura::Comune().Piega(GetParam().testo), GetParam().piegato) << GetParam().testo;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, PiegaTesto,
    testing::Values(CasoPiega{"Città PERCHÉ così", "citta perche cosi"},
                    CasoPiega{"e\xCC\x81" "e\xCC\x80", "ee"},                       // marks written apart (NFD names)
                    CasoPiega{"Straße ẞ", "strasse ss"},                              // full folding
                    CasoPiega{"ÆØÅ œ ﬁ", "æøa œ fi"},                                 // letters of their own stay letters
                    CasoPiega{"İstanbul", "istanbul"},                                // folds to i and a dot: the dot goes
                    CasoPiega{"ΆΛΦΑ Ёлка", "αλφα елка"},                              // Greek and Cyrillic
                    CasoPiega{"\xFF" "A\xC3" "B", "\xFF" "a\xC3" "b"},                // bytes that are not UTF-8 stay
                    CasoPiega{"\xE0\x80\x80", "\xE0\x80\x80"},                       // an overlong form is no character
                    CasoPiega{"한국어 各 🎵 𐐀", "한국어 各 🎵 𐐨"},                  // syllables whole; beyond U+FFFF too
                    CasoPiega{"", ""}));

// A list of lines of their own.
void Riempi(ListaCreata& lista, const std::vector<std::string>& righe) {
    for (const std::string& r : righe) lista.Aggiungi(r);
}

std::vector<std::size_t> Cerca(const ListaCreata& lista, std::string_view testo, std::size_t inizio = 0,
                               unsigned thread = 0) {
    RicercaLista ricerca(lista, testo, inizio, thread);
    ricerca.Attendi();
    std::vector<std::size_t> trovate;
    EXPECT_TRUE(ricerca.Raccogli(trovate));
    return trovate;
}

TEST(RicercaLista, FindsTheLinesThatHoldTheText) {
    ListaCreata lista;
    Riempi(lista, {"Nome file;Titolo;", "città.mp3;Perché;", "CITTA.MP3;altro;", "c.mp3;Citt;", "TOT = 3;;"});
    EXPECT_EQ(Cerca(lista, "Citta"), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(Cerca(lista, "perche"), (std::vector<std::size_t>{1}));
    // Every column: the text may stand in any of them, and across them.
    EXPECT_EQ(Cerca(lista, "mp3;alt"), (std::vector<std::size_t>{2}));
    // From a line on: the header line is not searched.
    EXPECT_EQ(Cerca(lista, "file", 1), (std::vector<std::size_t>{}));
    EXPECT_EQ(Cerca(lista, "nome"), (std::vector<std::size_t>{0}));
    // Nothing to look for: every line.
    EXPECT_EQ(Cerca(lista, "", 1), (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(Cerca(lista, "\xCC\x81"), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Cerca(lista, "zzz"), (std::vector<std::size_t>{}));
    ListaCreata vuota;
    EXPECT_EQ(Cerca(vuota, "a"), (std::vector<std::size_t>{}));
}

// Many blocks and threads: the matches come in the list's order, each
// once, as a plain loop over the lines finds them; what is handed over
// before the end is the start of the whole.
TEST(RicercaLista, ManyBlocksKeepTheListsOrder) {
    ListaCreata lista;
    std::vector<std::size_t> attese;
    const std::size_t n = 10 * RicercaLista::RigheBlocco + 17;
    for (std::size_t i = 0; i < n; ++i) {
        const bool si = i % 7 == 3 || i % 1000 == 999;
        lista.Aggiungi((si ? "brano Àlfa " : "brano beta ") + std::to_string(i));
        if (si) attese.push_back(i);
    }
    for (const unsigned thread : {1u, 3u, 0u}) {
        RicercaLista ricerca(lista, "alfa", 0, thread);
        std::vector<std::size_t> trovate;
        bool finita = false;
        while (!finita) {
            finita = ricerca.Raccogli(trovate);
            ASSERT_LE(trovate.size(), attese.size());
            ASSERT_TRUE(std::equal(trovate.begin(), trovate.end(), attese.begin())) << thread;
        }
        EXPECT_EQ(trovate, attese) << thread;
        EXPECT_TRUE(ricerca.Raccogli(trovate));
        EXPECT_EQ(trovate.size(), attese.size());
    }
}

// Given up half way (the user typed on): the threads stop, and what was
// handed over is still the start of the matches.
TEST(RicercaLista, StopsWhenDestroyed) {
    ListaCreata lista;
    for (std::size_t i = 0; i < 40 * RicercaLista::RigheBlocco; ++i) lista.Aggiungi("riga " + std::to_string(i));
    std::vector<std::size_t> trovate;
    {
        RicercaLista ricerca(lista, "riga", 0, 2);
        while (trovate.empty()) ricerca.Raccogli(trovate);
    }
    ASSERT_FALSE(trovate.empty());
    for (std::size_t i = 0; i < trovate.size(); ++i) ASSERT_EQ(trovate[i], i);
}

}  // namespace
}  // namespace rubricanto
