#include "core/impostazioni.h"

#include <gtest/gtest.h>

namespace rubricanto {
namespace {

TEST(Impostazioni, AbsentKeyReadsEmptyAndEmptyValueRemoves) {
    Impostazioni imp;
    EXPECT_EQ(imp.Leggi(chiavi::FASE1_VOLUME), "");
    imp.Scrivi(chiavi::FASE1_VOLUME, "dati");
    EXPECT_EQ(imp.Leggi(chiavi::FASE1_VOLUME), "dati");
    imp.Scrivi(chiavi::FASE1_VOLUME, "");
    EXPECT_EQ(imp.Leggi(chiavi::FASE1_VOLUME), "");
    EXPECT_FALSE(imp.Presente(chiavi::FASE1_VOLUME));
    imp.Scrivi("NONCE", "");  // removing an absent key does nothing
    EXPECT_TRUE(imp.Righe().empty());
}

TEST(Impostazioni, ValuesAreStoredExactly) {
    Impostazioni imp;
    imp.Scrivi(chiavi::FASE4_SEPARATORE, "=");
    EXPECT_EQ(imp.Leggi(chiavi::FASE4_SEPARATORE), "=");
    imp.Scrivi(chiavi::FASE3_CONTENUTI, " ");
    EXPECT_EQ(imp.Leggi(chiavi::FASE3_CONTENUTI), " ");
    imp.Scrivi(chiavi::FASE3_CONTENUTI, imp.Leggi(chiavi::FASE3_CONTENUTI) + "Nome file;");
    EXPECT_EQ(imp.Leggi(chiavi::FASE3_CONTENUTI), " Nome file;");
    imp.Scrivi("X", "a=b=c");
    EXPECT_EQ(imp.Leggi("x"), "a=b=c");
}

TEST(Impostazioni, NamesIgnoreCaseAndWritesReplaceInPlace) {
    Impostazioni imp;
    imp.Scrivi("fase1_directory", "/a/");
    imp.Scrivi("OTHER", "1");
    EXPECT_EQ(imp.Leggi(chiavi::FASE1_DIRECTORY), "/a/");
    imp.Scrivi(chiavi::FASE1_DIRECTORY, "/b/");
    ASSERT_EQ(imp.Righe().size(), 2u);
    EXPECT_EQ(imp.Righe()[0].first, "FASE1_DIRECTORY");
    EXPECT_EQ(imp.Righe()[0].second, "/b/");
}

TEST(Impostazioni, FullTagsUnderTheNewNameElseTheOldOne) {
    struct Caso {
        std::string nuova;    // FASE3_TAG_COMPLETI; empty: absent
        std::string vecchia;  // FASE3_ID3V2; empty: absent
        bool atteso;
    };
    const std::vector<Caso> casi = {
        {"", "", false},          {"TRUE", "", true},     {"", "TRUE", true},       {"FALSE", "TRUE", false},
        {"TRUE", "FALSE", true},  {"true", "", false},    {"", "TRUE ", false},     {" ", "TRUE", false},
    };
    for (const auto& c : casi) {
        Impostazioni imp;
        imp.Scrivi(chiavi::FASE3_TAG_COMPLETI, c.nuova);
        imp.Scrivi(chiavi::FASE3_ID3V2, c.vecchia);
        EXPECT_EQ(LeggiTagCompleti(imp), c.atteso) << '"' << c.nuova << "\" \"" << c.vecchia << '"';
    }
}

TEST(Impostazioni, CanonicalKeyNames) {
    EXPECT_EQ(chiavi::tutte.size(), 20u);
    EXPECT_EQ(chiavi::Canonica("fase3_id3v2"), "FASE3_ID3V2");
    EXPECT_EQ(chiavi::Canonica("Fase3_Tag_Completi"), "FASE3_TAG_COMPLETI");
    EXPECT_EQ(chiavi::Canonica("fase2_tipofile"), "FASE2_TIPOFILE");
    EXPECT_EQ(chiavi::Canonica("FASE5"), "");
}

}  // namespace
}  // namespace rubricanto
