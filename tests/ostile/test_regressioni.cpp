// Faults that the fuzz targets found, each kept here with its fix (the
// inputs themselves stay in fuzz/corpus/ as regression cases).

#include "albero_ostile.h"
#include "batch_prova.h"
#include "controlli.h"

#include "core/elenco_file.h"
#include "core/impostazioni.h"
#include "core/scrittori.h"
#include "platform/id3v2.h"
#include "platform/ambiente_utente.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace rubricanto {
namespace {

// A carriage return inside a line of the settings file would put a line
// break into a value ("A value never contains a line break"), and from
// there into every line of the list (a separator "\r;").
TEST(Regressioni, ASettingsLineWithACarriageReturnInsideIsRefusedByItsNumber) {
    Impostazioni imp;
    const EsitoLettura e = CaricaImpostazioni("FASE1_DIRECTORY=/m\r\n# ok\r\nFASE4_SEPARATORE=\r;\r\n", imp);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.riga, 3);
    EXPECT_EQ(e.errore, "il valore contiene un ritorno a capo");
    EXPECT_FALSE(imp.Presente(chiavi::FASE4_SEPARATORE));

    // A CR LF line end is still just a line end.
    Impostazioni buone;
    EXPECT_TRUE(CaricaImpostazioni("FASE4_SEPARATORE=;\r\nFASE1_VOLUME=a\r", buone).ok);
    EXPECT_EQ(buone.Leggi(chiavi::FASE4_SEPARATORE), ";");
    EXPECT_EQ(buone.Leggi(chiavi::FASE1_VOLUME), "a");
}

// The same line break through --set, which bypasses the file reader.
TEST(Regressioni, ASetValueWithALineBreakIsRefused) {
    test::CartellaTemporanea cartella;
    const std::string& c = cartella.Percorso();
    test::ScriviFile(c + "a.mp3", "x");
    test::ScriviFile(c + "imp.txt", "FASE1_DIRECTORY=" + c + "\nFASE2_TIPOFILE=mp3\nFASE3_CONTENUTI= Nome file;\n"
                                    "FASE3_LUNGHEZZA=Variabile\nFASE4_SEPARATORE=;\n");
    for (const std::string valore : {"FASE4_SEPARATORE=\r;", "FASE3_CONTENUTI= Nome\nfile;", "fase1_volume=a\r\n"}) {
        const test::EsitoBatch e = test::EseguiBatch({c + "imp.txt", "--set", valore}, c);
        EXPECT_EQ(e.stato, 2) << e.uscita;
        const std::string chiave = valore.substr(0, valore.find('='));
        EXPECT_EQ(e.errori, "--set " + chiave + ": il valore contiene un ritorno a capo\n");
        EXPECT_EQ(e.uscita, "");
    }
    const test::EsitoBatch e = test::EseguiBatch({c + "imp.txt", "--set", "FASE4_SEPARATORE=%"}, c);
    EXPECT_EQ(e.stato, 0) << e.errori;
    EXPECT_EQ(e.uscita, "a.mp3%\r\n");
}

// A record whose folder has no parent in the path (a relative path such as
// "musica/") opened a box outside any directory element, and the document
// no longer parsed. The first record always opens a directory now.
TEST(Regressioni, TheXmlTreeOpensADirectoryForARecordWithoutAParentPath) {
    ElencoFile elenco;
    for (const char* percorso : {"musica/", "musica/", "/altro/cd1/", "rel/sub/"}) {
        VoceFile v;
        v.Campo(CampoNome) = "a.mp3";
        v.Campo(CampoPercorso) = percorso;
        elenco.Aggiungi(v);
    }
    UscitaStringa xml;
    ScriviXml(elenco, xml);
    const test::DocumentoXml d = test::LeggiXml(xml.testo);
    ASSERT_TRUE(d.letto) << xml.testo;
    EXPECT_TRUE(d.errori.empty()) << d.errori.front();
    ASSERT_EQ(d.item.size(), 4u);
    EXPECT_EQ(d.item[0].directory, "");
    EXPECT_EQ(d.item[0].box, "musica");
    EXPECT_EQ(d.item[1].box, "musica");
    EXPECT_EQ(d.item[2].directory, "/altro/");
    EXPECT_EQ(d.item[3].directory, "rel/");
    EXPECT_EQ(xml.testo.rfind("<rubricanto_filelist>\r\n\r\n<directory path=\"\">\r\n\r\n<box nome=\"musica\">", 0), 0u);
}

// A file system with 64-bit time stamps (tmpfs among them) lets a file
// carry any stamp, up to the ends of the 64-bit range. Working out the
// quarter of an hour around such a stamp overflowed (undefined behaviour,
// which the sanitizer pass stops on).
TEST(Regressioni, StampsAtTheEndsOfTimeAreConvertedWithoutOverflow) {
    OrologioSistema orologio;
    constexpr auto kMassimo = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMinimo = std::numeric_limits<std::int64_t>::min();
    for (const std::int64_t t : {kMassimo, kMassimo - 899, kMinimo, kMinimo + 1, kMinimo + 899}) {
        const DataOra d = orologio.OraLocale(t);
        EXPECT_TRUE(d.mese >= 1 && d.mese <= 12 && d.giorno >= 1 && d.giorno <= 31) << t;
        EXPECT_TRUE(d.ora >= 0 && d.ora < 24 && d.minuti >= 0 && d.minuti < 60 && d.secondi >= 0 && d.secondi < 60)
            << t;
    }
    // An ordinary stamp is untouched by the guard.
    const DataOra d = orologio.OraLocale(1054130586);
    EXPECT_EQ(d.anno, 2003);
}

// The quick walk over an ID3v2 tag's frames stopped reading a tag in
// stages once it met the padding. But TagLib hands a frame with a data
// length (here a title, with a length far past its frame) every byte after
// it up to that length, padding included, so the text changed with the
// bytes read: the tag read in stages gave a shorter title than the whole.
TEST(Regressioni, AFrameWithADataLengthReadsTheSameWholeAndInStages) {
    const std::string file("\x49\x44\x33\x04\x00\x00\x02\x31\x16\x40\x54\x49\x54\x32\x00\x00"
                           "\x00\x0e\x00\x01\xe0\x00\x00\x4f\x6c\x93\x93\x93\x93\x93\x93\x93"
                           "\x93\x93\x00\x00\xed\x04\x93\x93\x93\x93\x93\xc7\xc7\xc7\x44\x52"
                           "\x43\x6d\x6d",
                           51);
    TestiTag intero, aTappe, conTag;
    LeggiID3v2(file, intero);
    LeggiID3v2(file, aTappe, LimitiID3v2{12, 48, 160});
    LeggiID3v2(file, conTag, {}, StradaID3v2::Tag);
    ASSERT_TRUE(intero.titolo);
    EXPECT_EQ(aTappe.titolo, intero.titolo);
    EXPECT_EQ(conTag.titolo, intero.titolo);
}

// The quick walk named a 2.4 TYER frame TDRC, as TagLib does only in a 2.3
// tag, so it read a year TagLib's own reading of the tag did not. Both now
// read a 2.4 TYER as the year.
TEST(Regressioni, A24TyerFrameIsTheYearForBothReadingsOfTheTag) {
    const std::string corpo = std::string("TYER\0\0\0\x05\0\0\0", 11) + "2001" + std::string(64, '\0');
    const std::string file = std::string("ID3\x04\0\0\0\0\0", 9) + static_cast<char>(corpo.size()) + corpo;
    TestiTag walk, conTag;
    LeggiID3v2(file, walk);
    LeggiID3v2(file, conTag, {}, StradaID3v2::Tag);
    EXPECT_EQ(walk.anno, "2001");
    EXPECT_EQ(conTag.anno, "2001");
}

}  // namespace
}  // namespace rubricanto
