// The language both programs speak: the rule that picks it from the
// environment, and the messages composed from translated pieces.

#include "core/lettura_cammino.h"
#include "core/traduzione.h"
#include "platform/descrittore.h"
#include "platform/lingua.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>

namespace rubricanto {
namespace {

struct Caso {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Lingua attesa;
};

constexpr Lingua It = Lingua::Italiano;
constexpr Lingua En = Lingua::Inglese;

TEST(Lingua, TheFirstLanguageWithATranslationAsTheCLibraryReadsTheEnvironment) {
    const Caso casi[] = {
        // Nothing set: the C locale, the design's Italian.
        {"", "", "", "", It},
        {"", "", "", "C", It},
        {"", "", "", "POSIX", It},
        {"", "C.UTF-8", "", "en_US.UTF-8", It},
        // The locale's language.
        {"", "", "", "it_IT.UTF-8", It},
        {"", "", "", "it_CH", It},
        {"", "", "", "en_GB.UTF-8", En},
        {"", "", "", "de_DE.UTF-8", En},
        {"", "", "", "ita_IT", En},
        // LC_ALL before LC_MESSAGES before LANG.
        {"", "it_IT.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", It},
        {"", "", "en_US.UTF-8", "it_IT.UTF-8", En},
        {"", "", "C", "en_US.UTF-8", It},
        // Past the locale of the messages, a C names no language.
        {"", "", "de_DE.UTF-8", "C.UTF-8", En},
        {"C:en", "", "", "de_DE.UTF-8", En},
        // LANGUAGE first, its entries in order, the first with a translation.
        {"en", "", "", "it_IT.UTF-8", En},
        {"it:en", "", "", "de_DE.UTF-8", It},
        {"de:fr:en_GB:it", "", "", "it_IT.UTF-8", En},
        {"de:fr", "", "", "it_IT.UTF-8", It},
        {"de:fr", "", "", "fr_FR.UTF-8", En},
        {":en", "", "", "it_IT.UTF-8", En},
        {"it@euro", "", "", "en_US", It},
        // Not read in the C locale, as the C library does not read it.
        {"en", "", "", "", It},
        {"en", "C", "", "it_IT.UTF-8", It},
        {"en", "", "POSIX", "", It},
    };
    for (const Caso& c : casi) {
        const AmbienteLingua a{c.language, c.lcAll, c.lcMessages, c.lang};
        EXPECT_EQ(ScegliLingua(a), c.attesa) << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll
                                             << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang;
    }
}

// A stand-in for the Qt translation: the English of a few pieces, by context.
std::string Inglese(const char* contesto, const char* testo) {
    static const std::map<std::string, std::string> tabella = {
        {"Motore|Impossibile aprire la directory", "Cannot open the folder"},
        {"Motore|%1 (lasciata fuori dalla lista)", "%1 (left out of the list)"},
        {"Motore|La directory \"%1\" è più profonda di %2 livelli: non è stata letta",
         "%2 levels are not enough for \"%1\""},
    };
    const auto it = tabella.find(std::string(contesto) + "|" + testo);
    return it != tabella.end() ? it->second : std::string(testo);
}

class Tradotti : public ::testing::Test {
protected:
    void SetUp() override {
        ImpostaTraduzione(&Inglese);
        ImpostaLinguaSistema(Lingua::Inglese);
    }
    void TearDown() override {
        ImpostaTraduzione(nullptr);
        ImpostaLinguaSistema(Lingua::Italiano);
    }
};

TEST_F(Tradotti, AMessageIsComposedOfItsPiecesEachTranslated) {
    // The platform's piece, the system's words in English, the core's frame.
    const std::string motivo = DescriviErrore(DA_TRADURRE("Motore", "Impossibile aprire la directory"), "/x;y", ENOENT);
    EXPECT_EQ(motivo, "Cannot open the folder \"/x;y\": No such file or directory");
    EXPECT_EQ(TestoOmissione({Omissione::Tipo::Cartella, "/x;y/", motivo}),
              "Cannot open the folder \"/x;y\": No such file or directory (left out of the list)");
    // The places of a translation may come in another order.
    EXPECT_EQ(TestoTroppoProfonda("/a/%2"), "4096 levels are not enough for \"/a/%2\"");
    // A text without a translation stays as it is written.
    EXPECT_EQ(TestoOmissione({Omissione::Tipo::File, "/f", "motivo"}),
              "motivo (nella lista con dimensione 0 e la data di oggi)");
}

TEST(Lingua, WithoutATranslationTheTextsAreTheDesignsItalian) {
    ImpostaTraduzione(nullptr);
    EXPECT_EQ(TestoOmissione({Omissione::Tipo::Cartella, "/x/", "motivo"}), "motivo (lasciata fuori dalla lista)");
    EXPECT_EQ(Traduci(CONTESTO_MOTORE, "Impossibile aprire la directory"), "Impossibile aprire la directory");
}

TEST(Componi, EachPlaceOnceInOnePass) {
    EXPECT_EQ(Componi("%1 e %2", {"a", "b"}), "a e b");
    EXPECT_EQ(Componi("%2, %1", {"a", "b"}), "b, a");
    // A value that holds a place is not read again.
    EXPECT_EQ(Componi("%1 %2", {"%2", "x"}), "%2 x");
    // A place without a value, "%0" and a lone "%" stay as they are.
    EXPECT_EQ(Componi("%1 %3 %0 100%", {"a"}), "a %3 %0 100%");
    EXPECT_EQ(Componi("%1%1", {"ab"}), "abab");
}

}  // namespace
}  // namespace rubricanto
