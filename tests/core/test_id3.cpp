/*
 * Checks how a 128-byte ID3v1 block becomes the five texts of a TagID3 and how they combine with
 * an ID3v2 reading. Blocks are built by hand and given to LeggiBloccoID3. The last test works one
 * level up: it fills a FattiFile with the outcomes of both readings and passes it to
 * InterpretaTag, then checks fields, return value and messages.
 */
#include "core/id3.h"

#include "support/finti.h"

#include <gtest/gtest.h>

#include <array>

namespace rubricanto {
namespace {

// Slots the caller leaves out start with a zero byte and so read as empty. A body over 128 bytes
// would be cut.
std::string Blocco(std::string corpo) {
    corpo.resize(128, '\0');
    return corpo;
}

TEST(ID3, SlotsAreReadUpToTheirFirstZeroByte) {
    // Title padded with zeros, artist padded with blanks, then album, year, comment.
    std::string b = "TAG";
    b += std::string("Song") + std::string(26, '\0');
    b += std::string("Artist") + std::string(24, ' ');
    b += std::string("Album") + std::string(25, '\0');
    b += "2003";
    b += std::string(28, 'c') + '\0' + '\x07';  // ID3v1.1 track number after a zero
    // Completes the block: 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128. One byte missing from a slot would
    // shift those after it.
    b += '\x0c';
    TagID3 tag;
    ASSERT_TRUE(LeggiBloccoID3(b, tag));
    EXPECT_EQ(tag.titolo, "Song");
    EXPECT_EQ(tag.artista, "Artist" + std::string(24, ' '));
    EXPECT_EQ(tag.album, "Album");
    EXPECT_EQ(tag.anno, "2003");
    EXPECT_EQ(tag.commento, std::string(28, 'c'));
}

TEST(ID3, YearNeverLeaksIntoTheCommentAndFullSlotsAreKept) {
    // Full slots hold no zero to stop at, so only the widths part them: the year takes offsets 93
    // to 96 and "Live" starts at 97.
    std::string b = "TAG" + std::string(30, 'T') + std::string(30, 'A') + std::string(30, 'L') + "2003" + "Live";
    TagID3 tag;
    ASSERT_TRUE(LeggiBloccoID3(Blocco(b), tag));
    EXPECT_EQ(tag.titolo, std::string(30, 'T'));
    EXPECT_EQ(tag.anno, "2003");
    EXPECT_EQ(tag.commento, "Live");
}

TEST(ID3, OnlyUpperCaseTagMarksATag) {
    TagID3 tag;
    // A refused block still clears the tag, so no text from an earlier reading remains.
    tag.titolo = "old";
    EXPECT_FALSE(LeggiBloccoID3(Blocco("tagTitle"), tag));
    EXPECT_EQ(tag.titolo, "");
    EXPECT_FALSE(LeggiBloccoID3(Blocco("ID3x"), tag));
    EXPECT_FALSE(LeggiBloccoID3("TAG", tag));  // not a whole block
}

TEST(ID3, SlotsAreWindows1252TurnedIntoUtf8) {
    std::string b = "TAG" + std::string("Citt\xe0 \x80") ;
    TagID3 tag;
    ASSERT_TRUE(LeggiBloccoID3(Blocco(b), tag));
    EXPECT_EQ(tag.titolo, "Città €");
}

// What the walk records of a file's tag, from its two readings.
TEST(ID3, TheID3v2TagOverridesTheID3v1BlockFieldByField) {
    std::string b = "TAG" + std::string("Titolo tagliato a trenta cara");
    // The title is 29 bytes long and ends at offset 32; the added zero makes the artist start at
    // 33.
    b.resize(33, '\0');
    b += "Artista v1";
    b.resize(128, '\0');
    b.replace(93, 4, "1999");
    b.replace(97, 11, "Commento v1");
    const auto fatti = [&](CodaFile::Esito coda, TestiTag::Esito v2) {
        FattiFile f;
        f.coda.esito = coda;
        if (coda == CodaFile::Esito::Letta) f.coda.byte = b;
        if (coda == CodaFile::Esito::Errore) f.coda.errore = "coda illeggibile";
        f.tag.esito = v2;
        if (v2 == TestiTag::Esito::Errore) f.tag.errore = "inizio illeggibile";
        if (v2 == TestiTag::Esito::Letto) {
            f.tag.titolo = "Titolo tagliato a trenta caratteri nell'ID3v1";
            f.tag.anno = "2003";
            f.tag.commento = "";  // present but empty: still an ID3v2 value
        }
        return f;
    };
    struct Caso {
        const char* nome;
        FattiFile fatti;
        std::array<std::string, 5> atteso;
        std::vector<std::string> messaggi;
    };
    const std::string prefisso = "Impossibile leggere l'ID3 del file: \r\n";
    // ID3v2 wins where it has a value, even an empty one: in "both" the comment becomes "", while
    // the artist, which it lacks, comes from ID3v1. A file too short for ID3v1 is no error. When
    // both readings fail, only the tail's message is shown.
    const std::vector<Caso> casi = {
        {"ID3v1 only", fatti(CodaFile::Esito::Letta, TestiTag::Esito::Nessuno),
         {"Titolo tagliato a trenta cara", "Artista v1", "", "1999", "Commento v1"}, {}},
        {"both", fatti(CodaFile::Esito::Letta, TestiTag::Esito::Letto),
         {"Titolo tagliato a trenta caratteri nell'ID3v1", "Artista v1", "", "2003", ""}, {}},
        {"ID3v2 in a file too short for ID3v1", fatti(CodaFile::Esito::TroppoCorto, TestiTag::Esito::Letto),
         {"Titolo tagliato a trenta caratteri nell'ID3v1", "", "", "2003", ""}, {}},
        {"unreadable start", fatti(CodaFile::Esito::Letta, TestiTag::Esito::Errore),
         {"Titolo tagliato a trenta cara", "Artista v1", "", "1999", "Commento v1"}, {prefisso + "inizio illeggibile"}},
        {"unreadable tail, one message", fatti(CodaFile::Esito::Errore, TestiTag::Esito::Errore),
         {"", "", "", "", ""}, {prefisso + "coda illeggibile"}},
        {"unreadable tail, readable start", fatti(CodaFile::Esito::Errore, TestiTag::Esito::Letto),
         {"Titolo tagliato a trenta caratteri nell'ID3v1", "", "", "2003", ""}, {prefisso + "coda illeggibile"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        test::MessaggiRegistrati messaggi;
        TagID3 tag;
        tag.album = "vecchio";
        // True means no message was shown. After a false return the fields may still be filled, as
        // with an unreadable tail and a readable start.
        EXPECT_EQ(InterpretaTag(c.fatti, messaggi, tag), c.messaggi.empty());
        // The outer parentheses keep the commas of the template arguments and the braces from
        // splitting the macro's arguments.
        EXPECT_EQ((std::array<std::string, 5>{tag.titolo, tag.artista, tag.album, tag.anno, tag.commento}), c.atteso);
        EXPECT_EQ(messaggi.mostrati, c.messaggi);
    }
}

}  // namespace
}  // namespace rubricanto
