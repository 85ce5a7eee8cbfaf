/*
 * Pins the exact text of two formatters, one for file sizes and one for file dates, with the
 * padding as part of what is compared.
 */
#include "core/data_ora.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace rubricanto {
namespace {

TEST(FormattaDimensione, GroupsOfThreeRightAlignedInEightCharacters) {
    struct Caso {
        std::uint64_t byte;
        const char* separatore;
        const char* atteso;
    };
    // Padding brings a result to eight characters, separator included: 4.211 has five and gets
    // three blanks. Longer results are kept whole, as the 26 characters of UINT64_MAX show.
    const Caso casi[] = {
        {0, ".", "       0"},
        {999, ".", "     999"},
        {1000, ".", "   1.000"},
        {4211, ".", "   4.211"},
        {12345678, ".", "12.345.678"},
        {UINT64_MAX, ".", "18.446.744.073.709.551.615"},
        {4211, "", "    4211"},
        // A separator of several bytes counts as one character of the width.
        {4211, "\xe2\x80\x99", "   4\xe2\x80\x99" "211"},
    };
    for (const auto& c : casi) EXPECT_EQ(FormattaDimensione(c.byte, c.separatore), c.atteso) << c.byte;
}

TEST(FormattaDataFile, DayMonthYearAndTimeWithTheYearInAtLeastFourDigits) {
    const auto data = [](std::int64_t anno) {
        DataOra d;
        d.anno = anno;
        d.mese = 5;
        d.giorno = 28;
        d.ora = 14;
        d.minuti = 3;
        d.secondi = 6;
        return FormattaDataFile(d, "/");
    };
    EXPECT_EQ(data(2003), "28/05/2003 14:03:06");
    EXPECT_EQ(data(7), "28/05/0007 14:03:06");
    EXPECT_EQ(data(999), "28/05/0999 14:03:06");
    EXPECT_EQ(data(9999), "28/05/9999 14:03:06");
    EXPECT_EQ(data(10000), "28/05/10000 14:03:06");
    // The sign takes one of the four places, so -1 gives -001.
    EXPECT_EQ(data(-1), "28/05/-001 14:03:06");
    DataOra d;
    // Only the year is set: the first of January and midnight come from the defaults of DataOra.
    d.anno = 1970;
    EXPECT_EQ(FormattaDataFile(d, "-"), "01-01-1970 00:00:00");
}

}  // namespace
}  // namespace rubricanto
