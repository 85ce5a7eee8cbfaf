#include "core/id3.h"

#include <gtest/gtest.h>

namespace rubricanto {
namespace {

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
    std::string b = "TAG" + std::string(30, 'T') + std::string(30, 'A') + std::string(30, 'L') + "2003" + "Live";
    TagID3 tag;
    ASSERT_TRUE(LeggiBloccoID3(Blocco(b), tag));
    EXPECT_EQ(tag.titolo, std::string(30, 'T'));
    EXPECT_EQ(tag.anno, "2003");
    EXPECT_EQ(tag.commento, "Live");
}

TEST(ID3, OnlyUpperCaseTagMarksATag) {
    TagID3 tag;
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

}  // namespace
}  // namespace rubricanto
