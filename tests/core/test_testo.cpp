#include "core/percorsi.h"
#include "core/testo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rubricanto {
namespace {

TEST(Testo, TrimRemovesEveryCodeUpTo32) {
    EXPECT_EQ(Trim(" \t\r\n\x01 abc \x1f"), "abc");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("a b"), "a b");
}

TEST(Testo, CaseChangesTouchOnlyAsciiLetters) {
    EXPECT_EQ(MaiuscoloAscii("città-z"), "CITTà-Z");
    EXPECT_EQ(MinuscoloAscii("ÀB"), "Àb");
    EXPECT_EQ(Capitalizza(""), "");
    EXPECT_EQ(Capitalizza("mP3 ROCK"), "Mp3 rock");
    EXPECT_EQ(Capitalizza("èLITE"), "èlite");
}

struct CasoCampo {
    const char* testo;
    int n;
    const char* atteso;
};

TEST(Testo, EstraiCampo) {
    const CasoCampo casi[] = {
        {"a;b;c;", 0, "a"}, {"a;b;c;", 1, "a"}, {"a;b;c;", 2, "b"}, {"a;b;c;", 3, "c"}, {"a;b;c;", 4, ""},
        {"a;b", 1, "a"},    {"a;b", 2, ""},     {"a;;c;", 2, ""},   {"a;;c;", 3, "c"},  {"abc", 1, ""},
        {"abc", 0, ""},     {"", 1, ""},
    };
    for (const auto& c : casi) EXPECT_EQ(EstraiCampo(c.testo, c.n, ";"), c.atteso) << c.testo << " n=" << c.n;
    EXPECT_EQ(EstraiCampo("a;b;", 1, ""), "");
    EXPECT_EQ(EstraiCampo("x\ty\t", 2, "\t"), "y");
}

TEST(Testo, NormalizzaPercorsoAndEstraiVolume) {
    EXPECT_EQ(NormalizzaPercorso("/"), "/");
    EXPECT_EQ(NormalizzaPercorso("/home/PROGRAMMI/ mp3 rock /"), "/Home/Programmi/Mp3 rock/");
    EXPECT_EQ(NormalizzaPercorso("   "), "");
    EXPECT_EQ(EstraiVolume("/ [dati]"), "dati");
    EXPECT_EQ(EstraiVolume("/media/x []"), "");
    EXPECT_EQ(EstraiVolume("/mnt/share //server/share"), "/mnt/share //server/share");
    EXPECT_EQ(EstraiVolume("a ]x[ b"), "");
}

TEST(Testo, NormalizzaEstensioni) {
    struct Caso {
        const char* digitato;
        const char* atteso;  // nullptr: refused
    };
    const Caso casi[] = {
        {"MP3", "*.mp3;"},         {"*.MP3;*.Wav", "*.mp3;*.wav;"}, {"mp3 ; wav ;", "*.mp3;*.wav;"},
        {"*", "*.*;"},             {"*.*", "*.*;"},                 {".mp3", "*..mp3;"},
        {"*mp3", "*.*mp3;"},       {"mp3;;wav", nullptr},           {";", nullptr},
        {"*.", nullptr},           {"", nullptr},                   {"  a b ", "*.a b;"},
    };
    for (const auto& c : casi) {
        const auto r = NormalizzaEstensioni(c.digitato);
        if (c.atteso == nullptr)
            EXPECT_FALSE(r.has_value()) << c.digitato;
        else
            EXPECT_EQ(r.value_or("<rifiutato>"), c.atteso) << c.digitato;
    }
}

TEST(Testo, Utf8CountingAndCutting) {
    EXPECT_EQ(LunghezzaCaratteri("città"), 5u);
    EXPECT_EQ(LunghezzaCaratteri("a\xff" "b"), 3u);        // an invalid byte is one character
    EXPECT_EQ(LunghezzaCaratteri("\xe2\x82"), 2u);         // truncated sequence: two bytes, two characters
    EXPECT_EQ(PrimiCaratteri("città!", 5), "città");
    EXPECT_EQ(PrimiCaratteri("€uro", 1), "€");
    EXPECT_EQ(Utf8Sicuro("Citt\xe0"), "Città");
    EXPECT_EQ(Utf8Sicuro("\x80"), "€");
    EXPECT_EQ(Utf8Sicuro("gi\xc3\xa0"), "già");
    EXPECT_FALSE(Utf8Valido("\xed\xa0\x80"));  // surrogate
    EXPECT_FALSE(Utf8Valido("\xc0\xaf"));      // overlong
    EXPECT_TRUE(Utf8Valido("\xf0\x9f\x8e\xb5"));
}

TEST(Testo, ControlCharactersBecomeBlanksButInvalidBytesStay) {
    EXPECT_EQ(SenzaControlli("a\nb\tc\x7f" "d"), "a b c d");
    EXPECT_EQ(SenzaControlli("x\xc2\x85y\xe2\x80\xa8z"), "x y z");
    EXPECT_EQ(SenzaControlli("\xff\xfe"), "\xff\xfe");
    EXPECT_FALSE(HaControlli("città"));
}

// The search looks at eight bytes at a time and at the last eight of the
// text: a control character is found wherever it stands, in texts of every
// length around those steps, next to characters of one to four bytes.
TEST(Testo, AControlCharacterIsFoundAtEveryPlaceOfTextsOfEveryLength) {
    const std::vector<std::string> controlli = {"\n", std::string(1, '\0'), "\x1f", "\x7f", "\xc2\x85",
                                                "\xc2\x9f", "\xe2\x80\xa8", "\xe2\x80\xa9"};
    const std::vector<std::string> innocui = {" ", "~", "\xc2\xa0", "à", "\xe2\x82\xac",
                                              "\xf0\x9f\x8e\xb5", "\xff", "\xc2"};
    for (std::size_t lunghezza = 0; lunghezza <= 20; ++lunghezza) {
        for (const std::string& altro : innocui) {
            std::string base;
            for (std::size_t i = 0; i < lunghezza; ++i)
                base += (i % 5 == 3) ? altro : std::string(1, static_cast<char>('a' + i % 26));
            SCOPED_TRACE(base);
            EXPECT_FALSE(HaControlli(base));
            for (std::size_t pos = 0; pos <= base.size(); ++pos) {
                for (const std::string& c : controlli) {
                    const std::string con = base.substr(0, pos) + c + base.substr(pos);
                    EXPECT_TRUE(HaControlli(con)) << pos;
                    EXPECT_EQ(SenzaControlli(con), base.substr(0, pos) + " " + base.substr(pos)) << pos;
                }
            }
        }
    }
}

TEST(Percorsi, RisolviDirectory) {
    EXPECT_EQ(RisolviDirectory("  /musica  ", "/home/u", "/tmp"), "/musica");
    EXPECT_EQ(RisolviDirectory("~", "/home/u", "/tmp"), "/home/u");
    EXPECT_EQ(RisolviDirectory("~/Musica", "/home/u/", "/tmp"), "/home/u/Musica");
    EXPECT_EQ(RisolviDirectory("~x", "/home/u", "/tmp"), "/tmp/~x");
    EXPECT_EQ(RisolviDirectory("rock", "/home/u", "/srv/mp3"), "/srv/mp3/rock");
    EXPECT_EQ(RisolviDirectory("~", "/", "/tmp"), "/");
    EXPECT_EQ(RisolviDirectory(" \t", "/home/u", "/tmp"), "");
    EXPECT_EQ(ConBarraFinale("/a"), "/a/");
    EXPECT_EQ(ConBarraFinale("/a//"), "/a//");
}

}  // namespace
}  // namespace rubricanto
