/*
 * Runs the directory walk that fills the file list, and the mask matching, against a fake world
 * instead of a real disk. A test puts files into mondo, writes the settings with Imposta and runs
 * Esegui, then reads the records back through Righe, Nomi or single fields. Settings reach the
 * walk through LeggiPiano, so they must be written before the run that is to obey them. Within one
 * test the archive stays the same, so a later run meets the list and settings of the earlier ones.
 * Tag, TagV2 and Flac build file contents byte by byte, so that each expected field can be traced
 * to its input.
 */
#include "core/maschere.h"
#include "core/scansione.h"

#include "core/testo.h"
#include "support/finti.h"

#include <gtest/gtest.h>

namespace rubricanto {
namespace {

using test::MondoFinto;

// A tag block: "TAG", title, artist, album (30 each), year (4), comment (30), genre.
std::string Tag(std::string titolo, std::string artista, std::string album, std::string anno,
                std::string commento) {
    // Pads with NULs or cuts to exactly n bytes, because the fields of this tag are found by
    // position alone. 3 + 30 + 30 + 30 + 4 + 30 + 1 makes the 128 bytes that the first test
    // subtracts from its file length.
    const auto slot = [](std::string s, std::size_t n) {
        s.resize(n, '\0');
        return s;
    };
    return "TAG" + slot(titolo, 30) + slot(artista, 30) + slot(album, 30) + slot(anno, 4) + slot(commento, 30) + "\x0c";
}

// gtest builds a new fixture for each TEST_F, so nothing passes from one test to the next.
class Walk : public ::testing::Test {
protected:
    // Writes the settings of one run. Those not named here, such as the volume or FASE3_ID3V2,
    // keep what the test wrote before, so they may be set before or after this call. The list is
    // cleared at each run unless cancella is false.
    void Imposta(const std::string& dir, const std::string& maschere, bool sotto, bool alfabetico,
                 bool cancella = true) {
        auto& imp = archivio.impostazioni;
        imp.Scrivi(chiavi::FASE1_DIRECTORY, dir);
        imp.Scrivi(chiavi::FASE1_SOTTODIRECTORY, sotto ? "TRUE" : "FALSE");
        imp.Scrivi(chiavi::FASE2_TIPOFILE, maschere);
        imp.Scrivi(chiavi::FASE2_ORDINAMENTO, alfabetico ? "Alfabetico" : "Provenienza");
        imp.Scrivi(chiavi::FASE4_CANCELLALISTA, cancella ? "TRUE" : "FALSE");
    }
    // Reads the plan anew on each call and walks with a temporary Scansione, whose omissions are
    // gone afterwards. A test that looks at Omissioni() has to keep a Scansione of its own.
    void Esegui() { Scansione(archivio, mondo.ambiente).EstraiDati(LeggiPiano(archivio.impostazioni)); }
    std::vector<std::string> Righe() const {
        std::vector<std::string> r;
        for (std::size_t i = 0; i < archivio.elencoFile.Conta(); ++i) r.emplace_back(archivio.elencoFile[i].Riga());
        return r;
    }
    // Rebuilds the full paths from the records. The index is cast because PercorsoCompletoFile
    // takes a signed one and answers an index outside the list with an empty string.
    std::vector<std::string> Nomi() const {
        std::vector<std::string> r;
        for (std::size_t i = 0; i < archivio.elencoFile.Conta(); ++i)
            r.push_back(PercorsoCompletoFile(archivio.elencoFile, static_cast<std::int64_t>(i)));
        return r;
    }

    MondoFinto mondo;
    Archivio archivio;
};

// 4083 filler bytes and the 128 of the tag make 4211. The tag must come last, since ID3v1 is read
// from the end of a file. The size is shown with a dot for the thousands, padded on the left to
// eight characters.
TEST_F(Walk, RecordOfSongMp3WithFullTag) {
    test::FileSystemFinto::File f;
    f.contenuto = std::string(4211 - 128, 'x') + Tag("Title", "Artist", "Album", "2003", "Comment");
    f.modifica = 1054130587;  // 14:03:07 UTC: odd seconds are rounded down
    mondo.fs.AggiungiFile("/Musica/song.mp3", f);
    archivio.impostazioni.Scrivi(chiavi::FASE1_VOLUME, "DATI");
    Imposta("/Musica/", "*.mp3;", true, false);
    Esegui();
    // An assertion that ends the test: the next line indexes the vector, which must not be done
    // when it is empty.
    ASSERT_EQ(Righe().size(), 1u);
    EXPECT_EQ(Righe()[0], "song.mp3;   4.211;28/05/2003 14:03:06;/Musica/;DATI;Title;Artist;Album;2003;Comment;");
    EXPECT_TRUE(mondo.messaggi.mostrati.empty());
}

// Files of a folder come first, ordered without regard to case, so A precedes b. Then each
// subfolder is walked to its bottom before the next one starts: Blues, Blues/live, then rock.
// x.txt matches no mask and leaves no record.
TEST_F(Walk, WalkOrderFilesFirstThenSubdirectoriesInNameOrder) {
    // The files go in out of order, so the expected order cannot be that of insertion.
    for (const char* p : {"/m/b.mp3", "/m/A.mp3", "/m/x.txt", "/m/rock/z.mp3", "/m/Blues/live/c.mp3",
                          "/m/Blues/b.MP3", "/m/blues 2/d.mp3"})
        mondo.fs.AggiungiFile(p);
    Imposta("/m/", "*.mp3;", true, false);
    Esegui();
    // Subfolders sort as "[" + name + "]": "[blues 2]" before "[Blues]",
    // since the blank sorts before "]".
    const std::vector<std::string> atteso = {"/m/A.mp3",       "/m/b.mp3",           "/m/blues 2/d.mp3",
                                             "/m/Blues/b.MP3", "/m/Blues/live/c.mp3", "/m/rock/z.mp3"};
    EXPECT_EQ(Nomi(), atteso);
    // Paths keep their real letter case; files of the start directory keep the stored form.
    EXPECT_EQ(archivio.elencoFile[3].Campo(CampoPercorso), "/m/Blues/");
    // Progress: the extraction caption first, then the folder of each file, then restored.
    EXPECT_EQ(mondo.avanzamento.didascalie.front(), "Estrazione dati in corso...");
    EXPECT_EQ(mondo.avanzamento.didascalie.back(), "<ripristino>");
    // The caption names the folder without its final slash, while the path field of a record keeps
    // it.
    EXPECT_NE(std::find(mondo.avanzamento.didascalie.begin(), mondo.avanzamento.didascalie.end(), "/m/Blues/live"),
              mondo.avanzamento.didascalie.end());
    // A lower bound: six files are recorded, and visiting a folder raises events as well.
    EXPECT_GE(mondo.avanzamento.eventi, 6);
}

// sub/b.mp3 would match the mask, so the subdirectory setting alone keeps it out.
TEST_F(Walk, WithoutSubdirectoriesOnlyTheStartFolder) {
    mondo.fs.AggiungiFile("/m/a.mp3");
    mondo.fs.AggiungiFile("/m/sub/b.mp3");
    Imposta("/m/", "*.mp3;", false, false);
    Esegui();
    EXPECT_EQ(Nomi(), std::vector<std::string>{"/m/a.mp3"});
}

// A mask must cover the whole name: "*.mp3" refuses d.mp3x. In walk order a file is listed once
// for each mask it matches, so a pattern given twice yields two equal records. In alphabetical
// order equal lines collapse into one.
TEST_F(Walk, MasksMatchCaseInsensitivelyAndTwiceListedPatternsListTwice) {
    for (const char* p : {"/m/a.mp3", "/m/b.WAV", "/m/c.ogg", "/m/LIESMICH", "/m/d.mp3x"}) mondo.fs.AggiungiFile(p);
    Imposta("/m/", "*.mp3;*.wav;", false, false);
    Esegui();
    EXPECT_EQ(Nomi(), (std::vector<std::string>{"/m/a.mp3", "/m/b.WAV"}));
    // More than one mask: no tag is read.
    EXPECT_EQ(archivio.elencoFile[0].Campo(CampoTitolo), "");

    Imposta("/m/", "*.mp3;*.mp3;", false, false);
    Esegui();
    EXPECT_EQ(Nomi(), (std::vector<std::string>{"/m/a.mp3", "/m/a.mp3"}));
    Imposta("/m/", "*.mp3;*.mp3;", false, true);
    Esegui();
    EXPECT_EQ(Nomi(), (std::vector<std::string>{"/m/a.mp3"}));

    // "*.*" takes every file, with or without an extension.
    Imposta("/m/", "*.*;", false, false);
    Esegui();
    // All five files, LIESMICH without a dot and d.mp3x included.
    EXPECT_EQ(Nomi().size(), 5u);
}

// What happens to a repeated record depends on the order setting of the run that adds it, not on
// how the list was built: the third run appends its two records to a list that was made sorted.
TEST_F(Walk, SecondRunWithoutClearing) {
    mondo.fs.AggiungiFile("/m/a.mp3");
    mondo.fs.AggiungiFile("/m/b.mp3");
    Imposta("/m/", "*.mp3;", false, true, false);
    Esegui();
    Esegui();
    EXPECT_EQ(Righe().size(), 2u);  // sorted: every line a duplicate
    Imposta("/m/", "*.mp3;", false, false, false);
    Esegui();
    EXPECT_EQ(Righe().size(), 4u);  // walk order: appended again
}

// A line begins with the file name, so names decide before folders do: /m/z/a.mp3 comes first
// although it lies deepest. In the tie, B (byte 42 hex) precedes b (62 hex).
TEST_F(Walk, AlphabeticalOrderIsOfTheWholeLineIgnoringCase) {
    for (const char* p : {"/m/b.mp3", "/m/z/a.mp3", "/m/B.mp3", "/m/c.mp3"}) mondo.fs.AggiungiFile(p);
    Imposta("/m/", "*.mp3;", true, true);
    Esegui();
    // Equal apart from case: both kept (they are two files), the exact bytes break the tie.
    EXPECT_EQ(Nomi(), (std::vector<std::string>{"/m/z/a.mp3", "/m/B.mp3", "/m/b.mp3", "/m/c.mp3"}));
}

// Riga joins the fields with semicolons, so a line with semicolons inside its fields cannot be
// split back reliably. Campo must therefore give each field whole, and the full path must come
// from the fields and not from the line.
TEST_F(Walk, SemicolonsInNamesAndTagsKeepTheFieldsApart) {
    test::FileSystemFinto::File f;
    f.contenuto = Tag("Ti;tle", "A;B", "", "", "");
    mondo.fs.AggiungiFile("/m;x/a;b.mp3", f);
    Imposta("/m;x/", "*.mp3;", false, false);
    Esegui();
    const VistaVoce v = archivio.elencoFile[0];
    EXPECT_EQ(v.Campo(CampoNome), "a;b.mp3");
    EXPECT_EQ(v.Campo(CampoPercorso), "/m;x/");
    EXPECT_EQ(v.Campo(CampoTitolo), "Ti;tle");
    EXPECT_EQ(v.Campo(CampoArtista), "A;B");
    EXPECT_EQ(PercorsoCompletoFile(archivio.elencoFile, 0), "/m;x/a;b.mp3");
    // The list holds one record, so -1 and 1 are the nearest indexes on either side of it. Both
    // give an empty path.
    EXPECT_EQ(PercorsoCompletoFile(archivio.elencoFile, -1), "");
    EXPECT_EQ(PercorsoCompletoFile(archivio.elencoFile, 1), "");
}

// The records come in name order, a, big, new, old, which gives the indexes 0 to 3 used below.
// When the facts of a file cannot be read, the clock's time is stored as it is: its odd second 07
// stays, while a file's own time is rounded down to an even one.
TEST_F(Walk, UnreadableFactsGiveSizeZeroAndTheCurrentTime) {
    test::FileSystemFinto::File f;
    f.datiIlleggibili = true;
    mondo.fs.AggiungiFile("/m/a.mp3", f);
    mondo.fs.AggiungiFile("/m/old.mp3", "", 0);               // 01/01/1970, shown as it is
    // 7258118407 seconds do not fit in 32 bits, so a time must be kept in a wider type all the way
    // to the record. Second 7 becomes 06.
    mondo.fs.AggiungiFile("/m/new.mp3", "", 7258118400 + 7);  // 2200, and more than 4 GiB below
    test::FileSystemFinto::File grande;
    grande.dimensione = 5ull << 30;
    mondo.fs.AggiungiFile("/m/big.mp3", grande);
    mondo.orologio.adesso = 1054130587;
    Imposta("/m/", "*.mp3;", false, false);
    Esegui();
    // The 38 characters are the name (6), the size (9) and the time (20), each with its semicolon,
    // and the path without one (3).
    EXPECT_EQ(archivio.elencoFile[0].Riga().substr(0, 38), "a.mp3;       0;28/05/2003 14:03:07;/m/");
    // 5 × 2^30 bytes, beyond 32 bits. With 13 characters the text is wider than the eight it is
    // padded to, and must not be cut.
    EXPECT_EQ(archivio.elencoFile[1].Campo(CampoDimensione), "5.368.709.120");
    EXPECT_EQ(archivio.elencoFile[2].Campo(CampoData), "01/01/2200 00:00:06");
    EXPECT_EQ(archivio.elencoFile[3].Campo(CampoData), "01/01/1970 00:00:00");
}

// A file that is read but has no tag, like b.mp3, is no failure and gives no message; a failed
// read does. The mask is in capitals, so the message also proves that tags are read whatever the
// case of the mask.
TEST_F(Walk, UnreadableTagGivesItsMessageAndTheRecordStays) {
    test::FileSystemFinto::File f;
    f.codaIlleggibile = true;
    mondo.fs.AggiungiFile("/m/a.mp3", f);
    mondo.fs.AggiungiFile("/m/b.mp3", std::string(200, 'x'));
    Imposta("/m/", "*.MP3;", false, false);
    Esegui();
    EXPECT_EQ(Righe().size(), 2u);
    ASSERT_EQ(mondo.messaggi.mostrati.size(), 1u);
    EXPECT_EQ(mondo.messaggi.mostrati[0], "Impossibile leggere l'ID3 del file: \r\nImpossibile aprire il file \"/m/a.mp3\"");
}

// A minimal ID3v2.4 tag with UTF-8 text frames.
std::string TagV2(const std::vector<std::pair<std::string, std::string>>& frame) {
    // Packs a size into four bytes of 7 bits each, highest first, so that no byte has its top bit
    // set, as ID3v2.4 requires. 200 = 1 × 128 + 72 becomes 00 00 01 48 hex.
    const auto sincronizzato = [](std::size_t n) {
        return std::string{static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F),
                           static_cast<char>((n >> 7) & 0x7F), static_cast<char>(n & 0x7F)};
    };
    std::string corpo;
    // After the id and size come two flag bytes, then encoding byte 3 for UTF-8, then the text.
    // The size counts the encoding byte too, hence the + 1: "Album v2" gives 9.
    for (const auto& [id, testo] : frame) corpo += id + sincronizzato(testo.size() + 1) + std::string(2, '\0') + '\3' + testo;
    // The length 6 is given because the header holds NULs; built from the bare literal, the string
    // would end after byte 04.
    return std::string("ID3\x04\0\0", 6) + sincronizzato(corpo.size()) + corpo;
}

// The two tags are merged field by field: a text from ID3v2 wins, and ID3v1 fills the fields that
// ID3v2 lacks. So a.mp3 takes title and album from the first, and artist, year and comment from
// the second.
TEST_F(Walk, ID3v2TextsOverID3v1OnlyWhenChosenForTheMp3Mask) {
    const std::string lungo = "Un titolo più lungo dei trenta caratteri dell'ID3v1";
    // The ù of the ID3v1 title is the single byte F9, yet the expected rows hold it as UTF-8:
    // ID3v1 text is converted when it is read.
    mondo.fs.AggiungiFile("/m/a.mp3", TagV2({{"TIT2", lungo}, {"TALB", "Album v2"}}) + std::string(100, 'x') +
                                          Tag("Un titolo pi\xf9 lungo dei tren", "Artista v1", "", "1999", "C v1"));
    // No ID3v1 tag at the end here, so fields without a frame stay empty. Of the full date in TDRC
    // only the year 2003 is kept.
    mondo.fs.AggiungiFile("/m/b.mp3", TagV2({{"TPE1", "Solo v2"}, {"TDRC", "2003-05-28"}}) + std::string(10, 'x'));
    mondo.fs.AggiungiFile("/m/c.mp3", std::string(200, 'x') + Tag("Solo v1", "", "", "", ""));

    const std::string v1a = "a.mp3;;;;;Un titolo più lungo dei tren;Artista v1;;1999;C v1;";
    const std::string v1b = "b.mp3;;;;;;;;;;";
    const std::string v1c = "c.mp3;;;;;Solo v1;;;;;";
    const auto righe = [&] {
        std::vector<std::string> r;
        for (std::size_t i = 0; i < archivio.elencoFile.Conta(); ++i) {
            // The name and the five tag fields, the rest blanked.
            VoceFile v = archivio.elencoFile[i].Copia();
            // Works on a copy, so the records in the archive keep their values.
            for (int k = CampoDimensione; k <= CampoVolume; ++k) v.Campo(k).clear();
            r.push_back(v.Riga());
        }
        return r;
    };
    struct Caso {
        std::string maschere;
        std::string scelta;  // FASE3_ID3V2; empty: absent
        // Whether the reads of this run must ask for the full mp3 tag.
        bool chiesto;
        std::vector<std::string> atteso;
    };
    // The setting counts only as exactly "TRUE", so "true" is the same as absent, while the mask
    // may have any case. With two masks no tag is read at all, so even the ID3v1 texts of a.mp3
    // and c.mp3 are missing.
    const std::vector<Caso> casi = {
        {"*.mp3;", "TRUE", true,
         {"a.mp3;;;;;" + lungo + ";Artista v1;Album v2;1999;C v1;", "b.mp3;;;;;;Solo v2;;2003;;", v1c}},
        {"*.MP3;", "TRUE", true,
         {"a.mp3;;;;;" + lungo + ";Artista v1;Album v2;1999;C v1;", "b.mp3;;;;;;Solo v2;;2003;;", v1c}},
        {"*.mp3;", "", false, {v1a, v1b, v1c}},
        {"*.mp3;", "FALSE", false, {v1a, v1b, v1c}},
        {"*.mp3;", "true", false, {v1a, v1b, v1c}},
        {"*.mp3;*.wav;", "TRUE", false, {"a.mp3;;;;;;;;;;", v1b, "c.mp3;;;;;;;;;;"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.maschere + " " + c.scelta);
        archivio.impostazioni.Scrivi(chiavi::FASE3_ID3V2, c.scelta);
        Imposta("/m/", c.maschere, false, false);
        // The fake goes on recording reads from run to run; without this the count of three below
        // would hold for the first case only.
        mondo.fs.richieste.clear();
        Esegui();
        EXPECT_EQ(righe(), c.atteso);
        // One read for each file, also in the cases where no tag is wanted.
        ASSERT_EQ(mondo.fs.richieste.size(), 3u);
        for (const auto& r : mondo.fs.richieste) EXPECT_EQ(r.tag == FormatoAudio::Mp3, c.chiesto);
    }
    EXPECT_TRUE(mondo.messaggi.mostrati.empty());
}

// A minimal FLAC file: its STREAMINFO block, then a Vorbis comment holding `commenti`.
std::string Flac(const std::vector<std::string>& commenti) {
    // Vorbis comments store their lengths with the lowest byte first, unlike the block headers
    // below, which start with the highest.
    const auto le32 = [](std::size_t n) {
        return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                           static_cast<char>((n >> 16) & 0xFF), static_cast<char>((n >> 24) & 0xFF)};
    };
    // A block header is a type byte and a 24-bit length. The top bit of the type marks the last
    // block: 84 hex is type 4, the Vorbis comment, with that bit set.
    const auto blocco = [](char tipo, const std::string& corpo) {
        const std::size_t n = corpo.size();
        return std::string{tipo, static_cast<char>((n >> 16) & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                           static_cast<char>(n & 0xFF)} + corpo;
    };
    std::string info(34, '\0');
    info[1] = 16;                 // min block size 16
    info[3] = 16;                 // max block size 16
    // The rate fills 20 bits, 01F40 hex = 8000. Channels and sample bits are stored less one: mono
    // is 0, and 16 bits is 15, whose low four bits are the F of byte 13.
    info[10] = '\x01';            // 8000 Hz (20 bits), mono, 16 bits a sample
    info[11] = '\xF4';
    info[12] = '\x00';
    info[13] = '\xF0';            // ...and (the top of) no samples counted
    // A vendor text with its length must come before the count of comments, even when there are
    // none.
    std::string commento = le32(6) + "prova!" + le32(commenti.size());
    for (const std::string& c : commenti) commento += le32(c.size()) + c;
    return "fLaC" + blocco('\0', info) + blocco('\x84', commento) + std::string(64, '\xAA');
}

// The full tag is read for one mask that names the extension outright: "*.fla*" finds the same
// three files but leaves their tags unread. Within the tag, keys match in any case, a repeated
// ARTIST is joined with " / ", and the year is picked out of "c. 1987-05" as 1987.
TEST_F(Walk, FullTagsOfOtherFormatsOnlyWhenChosenForASingleMask) {
    mondo.fs.AggiungiFile("/m/a.flac", Flac({"TITLE=Città", "ARTIST=Anna", "ARTIST=Bea", "ALBUM=Album",
                                             "DATE=c. 1987-05", "COMMENT=Nota 𝄞"}));
    mondo.fs.AggiungiFile("/m/b.flac", Flac({}));
    mondo.fs.AggiungiFile("/m/c.FLAC", Flac({"title=Minuscolo"}));
    const std::vector<std::string> letti = {"a.flac;;;;;Città;Anna / Bea;Album;1987;Nota 𝄞;", "b.flac;;;;;;;;;;",
                                            "c.FLAC;;;;;Minuscolo;;;;;"};
    const std::vector<std::string> vuoti = {"a.flac;;;;;;;;;;", "b.flac;;;;;;;;;;", "c.FLAC;;;;;;;;;;"};
    struct Caso {
        std::string maschere;
        std::string completi;  // FASE3_TAG_COMPLETI; empty: absent
        std::string vecchia;   // FASE3_ID3V2; empty: absent
        FormatoAudio chiesto;
        std::vector<std::string> atteso;
    };
    const std::vector<Caso> casi = {
        {"*.flac;", "TRUE", "", FormatoAudio::Flac, letti},
        {"*.FLAC;", "TRUE", "", FormatoAudio::Flac, letti},
        {"*.flac;", "", "TRUE", FormatoAudio::Flac, letti},         // the older name
        {"*.flac;", "FALSE", "TRUE", FormatoAudio::Nessuno, vuoti},  // the newer name wins
        {"*.flac;", "TRUE", "FALSE", FormatoAudio::Flac, letti},
        {"*.flac;", "", "", FormatoAudio::Nessuno, vuoti},
        {"*.flac;", "true", "", FormatoAudio::Nessuno, vuoti},
        {"*.flac;*.mp3;", "TRUE", "", FormatoAudio::Nessuno, vuoti},
        {"*.fla*;", "TRUE", "", FormatoAudio::Nessuno, vuoti},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.maschere + " " + c.completi + " " + c.vecchia);
        archivio.impostazioni.Scrivi(chiavi::FASE3_TAG_COMPLETI, c.completi);
        archivio.impostazioni.Scrivi(chiavi::FASE3_ID3V2, c.vecchia);
        Imposta("/m/", c.maschere, false, false);
        mondo.fs.richieste.clear();
        Esegui();
        std::vector<std::string> righe;
        for (std::size_t i = 0; i < archivio.elencoFile.Conta(); ++i) {
            VoceFile v = archivio.elencoFile[i].Copia();
            for (int k = CampoDimensione; k <= CampoVolume; ++k) v.Campo(k).clear();
            righe.push_back(v.Riga());
        }
        EXPECT_EQ(righe, c.atteso);
        ASSERT_EQ(mondo.fs.richieste.size(), 3u);
        for (const auto& r : mondo.fs.richieste) {
            EXPECT_EQ(r.tag, c.chiesto);
            // No bytes are asked from the end of these files, where ID3v1 would sit, whether or
            // not the full tag is wanted.
            EXPECT_EQ(r.coda, 0u);
        }
    }
    EXPECT_TRUE(mondo.messaggi.mostrati.empty());

    // A file that cannot be read: its message once, its record with empty tag fields.
    test::FileSystemFinto::File f;
    f.contenuto = Flac({"TITLE=Mai letto"});
    f.inizioIlleggibile = true;
    // Adding a path that exists replaces the file, so the list still has three records.
    mondo.fs.AggiungiFile("/m/a.flac", f);
    archivio.impostazioni.Scrivi(chiavi::FASE3_TAG_COMPLETI, "TRUE");
    Imposta("/m/", "*.flac;", false, false);
    Esegui();
    ASSERT_EQ(archivio.elencoFile.Conta(), 3u);
    EXPECT_EQ(archivio.elencoFile[0].Campo(CampoTitolo), "");
    // The failure on a.flac does not keep the later files from being read.
    EXPECT_EQ(archivio.elencoFile[2].Campo(CampoTitolo), "Minuscolo");
    EXPECT_EQ(mondo.messaggi.mostrati,
              std::vector<std::string>{"Impossibile leggere l'ID3 del file: \r\nImpossibile leggere il file \"/m/a.flac\""});
}

// Start and end of a file are read on their own, so a failure at the start loses the ID3v2 texts
// but not those of ID3v1. The message tells which read failed: "leggere" for the start, "aprire"
// for the end.
TEST_F(Walk, UnreadableStartOfAFileGivesOneMessageAndKeepsTheID3v1Texts) {
    test::FileSystemFinto::File f;
    f.contenuto = TagV2({{"TIT2", "Mai letto"}}) + std::string(200, 'x') + Tag("Titolo v1", "", "", "", "");
    f.inizioIlleggibile = true;
    mondo.fs.AggiungiFile("/m/a.mp3", f);
    test::FileSystemFinto::File g;
    g.codaIlleggibile = true;
    mondo.fs.AggiungiFile("/m/b.mp3", g);
    archivio.impostazioni.Scrivi(chiavi::FASE3_ID3V2, "TRUE");
    Imposta("/m/", "*.mp3;", false, false);
    Esegui();
    ASSERT_EQ(Righe().size(), 2u);
    EXPECT_EQ(archivio.elencoFile[0].Campo(CampoTitolo), "Titolo v1");
    EXPECT_EQ(mondo.messaggi.mostrati,
              (std::vector<std::string>{"Impossibile leggere l'ID3 del file: \r\nImpossibile leggere il file \"/m/a.mp3\"",
                                        "Impossibile leggere l'ID3 del file: \r\nImpossibile aprire il file \"/m/b.mp3\""}));
}

// A folder that cannot be opened is left out, with its reason, and the walk
// goes on; a file whose facts cannot be read keeps the design's values and
// is told too. Only the start folder stops the run: there is no list then.
TEST_F(Walk, AnUnreadableFolderIsLeftOutAndTheWalkGoesOn) {
    mondo.fs.AggiungiFile("/m/a.mp3");
    mondo.fs.AggiungiFile("/m/b/x.mp3");
    mondo.fs.AggiungiFile("/m/b/sotto/z.mp3");
    mondo.fs.AggiungiFile("/m/c/y.mp3");
    test::FileSystemFinto::File svanito;
    svanito.datiIlleggibili = true;
    mondo.fs.AggiungiFile("/m/c/svanito.mp3", svanito);
    // Everything below /m/b goes with it, sotto/z.mp3 included, but the report holds one entry for
    // the folder and none for its contents.
    mondo.fs.RendiIlleggibile("/m/b/");
    mondo.orologio.adesso = 1054130587;
    Imposta("/m/", "*.mp3;", true, false);
    // Kept by name, since its omissions are read after the run and it is run a second time below.
    Scansione scansione(archivio, mondo.ambiente);
    ASSERT_NO_THROW(scansione.EstraiDati(LeggiPiano(archivio.impostazioni)));
    EXPECT_EQ(Nomi(), (std::vector<std::string>{"/m/a.mp3", "/m/c/svanito.mp3", "/m/c/y.mp3"}));
    EXPECT_EQ(archivio.elencoFile[1].Riga(), "svanito.mp3;       0;28/05/2003 14:03:07;/m/c/;;;;;;;");
    const auto& omesse = scansione.Omissioni();
    ASSERT_EQ(omesse.size(), 2u);
    EXPECT_EQ(omesse[0].tipo, Omissione::Tipo::Cartella);
    EXPECT_EQ(omesse[0].percorso, "/m/b/");
    EXPECT_EQ(omesse[0].motivo, "Impossibile aprire la directory \"/m/b/\"");
    EXPECT_EQ(TestoOmissione(omesse[0]), "Impossibile aprire la directory \"/m/b/\" (lasciata fuori dalla lista)");
    EXPECT_EQ(omesse[1].tipo, Omissione::Tipo::File);
    EXPECT_EQ(omesse[1].percorso, "/m/c/svanito.mp3");
    EXPECT_EQ(TestoOmissione(omesse[1]),
              "Impossibile leggere i dati del file \"/m/c/svanito.mp3\" (nella lista con dimensione 0 e la data di oggi)");
    EXPECT_EQ(mondo.avanzamento.didascalie.back(), "<ripristino>");

    // The same walk again: nothing is left of the earlier report.
    mondo.fs.RendiLeggibile("/m/b/");
    scansione.EstraiDati(LeggiPiano(archivio.impostazioni));
    // Only svanito.mp3 remains; its facts still cannot be read.
    EXPECT_EQ(scansione.Omissioni().size(), 1u);

    // An unreadable start folder fails before anything is cleared.
    Imposta("/nowhere/", "*.mp3;", true, false);
    EXPECT_THROW(Esegui(), ErroreDirectory);
    // a, x, z, svanito and y from the second walk, all still there although this run was set to
    // clear the list.
    EXPECT_EQ(Nomi().size(), 5u);
}

// A file system that names an endless tree: every folder holds one file
// and one subfolder. The walk stops going down at its depth guard and says so.
class AlberoSenzaFine : public FileSystem {
public:
    // Gives the same answer for whatever folder is asked, so the tree has no bottom and the walk
    // has to end itself.
    void Elenca(const std::string&, std::vector<std::string>& file, std::vector<std::string>& sottodirectory) override {
        file = {"f.mp3"};
        sottodirectory = {"d"};
    }
    // Answers true, so no file is reported and the single omission counted below is the one for
    // depth.
    bool Dati(const std::string&, const std::string&, DatiFile& dati) override {
        dati = DatiFile{};
        return true;
    }
    CodaFile LeggiCoda(const std::string&, const std::string&, std::size_t) override { return {}; }
    bool EsisteDirectory(const std::string&) override { return true; }
};

TEST_F(Walk, TheDepthGuardEndsAnEndlessTree) {
    AlberoSenzaFine fs;
    Ambiente ambiente{fs, mondo.orologio, mondo.locale, mondo.collazione, mondo.messaggi, mondo.avanzamento};
    Imposta("/m/", "*.mp3;", true, false);
    Scansione scansione(archivio, ambiente);
    scansione.EstraiDati(LeggiPiano(archivio.impostazioni));
    // The start folder is level 0; levels 0 to kProfonditaMassima are walked.
    EXPECT_EQ(archivio.elencoFile.Conta(), kProfonditaMassima + 1);
    ASSERT_EQ(scansione.Omissioni().size(), 1u);
    std::string oltre = "/m/";
    // Level k lies k times "d/" below the start, so the first folder refused has one more than the
    // limit. With a limit of 2 it would be /m/d/d/d/.
    for (std::size_t i = 0; i <= kProfonditaMassima; ++i) oltre += "d/";
    EXPECT_EQ(scansione.Omissioni()[0].percorso, oltre);
    EXPECT_EQ(scansione.Omissioni()[0].motivo, TestoTroppoProfonda(oltre.substr(0, oltre.size() - 1)));
}

TEST_F(Walk, StopFlagEntersNoFurtherFolderButFinishesTheCurrentOne) {
    for (const char* p : {"/m/a.mp3", "/m/b.mp3", "/m/s1/c.mp3", "/m/s2/d.mp3"}) mondo.fs.AggiungiFile(p);
    Imposta("/m/", "*.mp3;", true, false);
    // The flag goes up at the very first event, the visit of the start folder, before any file is
    // recorded. Both files of that folder are listed all the same, and s1 and s2 are not even
    // opened.
    mondo.avanzamento.azione = [](test::AvanzamentoFinto& a) { a.interrotto = true; };
    Esegui();
    EXPECT_EQ(Nomi(), (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3"}));
    EXPECT_EQ(mondo.fs.elencate, std::vector<std::string>{"/m/"});

    // Already set before the run: the lists are still cleared, nothing is walked.
    mondo.avanzamento.azione = nullptr;
    // The flag is still up from the run before; only the action that raised it was taken away.
    Esegui();
    EXPECT_EQ(Righe().size(), 0u);
}

// Giving up is stricter than the stop flag above: the walk ends at the event itself, even with
// files of the same folder still to come.
TEST_F(Walk, AWalkGivenUpStopsAtOnceEvenWithinAFolder) {
    for (const char* p : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/s1/d.mp3"}) mondo.fs.AggiungiFile(p);
    Imposta("/m/", "*.mp3;", true, false);
    struct Caso {
        int evento;  // given up at this event: the start folder visited, then each file recorded
        std::vector<std::string> nomi;
    };
    const std::vector<Caso> casi = {
        {1, {}}, {2, {"/m/a.mp3"}}, {3, {"/m/a.mp3", "/m/b.mp3"}}, {4, {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}}};
    for (const Caso& c : casi) {
        SCOPED_TRACE("given up at event " + std::to_string(c.evento));
        // A fresh object, so that events count from zero again and the flag of the case before is
        // down.
        mondo.avanzamento = test::AvanzamentoFinto();
        mondo.fs.elencate.clear();
        mondo.avanzamento.azione = [&c](test::AvanzamentoFinto& a) {
            if (a.eventi == c.evento) a.abbandonato = true;
        };
        // Giving up is not an error: the call returns normally and the records made so far stay in
        // the list.
        EXPECT_NO_THROW(Esegui());
        EXPECT_EQ(Nomi(), c.nomi);
        EXPECT_EQ(mondo.fs.elencate, std::vector<std::string>{"/m/"});
    }
}

TEST(Voci, AnOverlongVolumeIsCutAtACharacterAndTheOtherFieldsStay) {
    ElencoFile elenco;
    VoceFile v;
    v.Campo(CampoNome) = "a.mp3";
    v.Campo(CampoPercorso) = "/m/";
    // "xy" and then two-byte characters: byte 65535 falls inside one.
    v.Campo(CampoVolume) = "xy";
    // 2 + 70000 bytes, more than a field can hold. The pairs start at even offsets, so a cut at
    // 65535 would leave the first half of one. The cut goes back to 65534, FFFE hex.
    for (int i = 0; i < 35000; ++i) v.Campo(CampoVolume) += "\xc3\xa9";
    v.Campo(CampoCommento) = "fine";
    elenco.Aggiungi(v);
    const std::string_view volume = elenco[0].Campo(CampoVolume);
    EXPECT_EQ(volume.size(), 0xFFFEu);
    EXPECT_TRUE(Utf8Valido(volume));
    EXPECT_EQ(elenco[0].Campo(CampoNome), "a.mp3");
    EXPECT_EQ(elenco[0].Campo(CampoCommento), "fine");
    EXPECT_EQ(PercorsoCompletoFile(elenco, 0), "/m/a.mp3");
}

TEST(Maschere, Wildcards) {
    test::CollazioneSemplice c;
    struct Caso {
        const char* nome;
        const char* maschera;
        bool atteso;
    };
    // "*.*" also takes a name without a dot, and "a.*" takes "a" but not "ab". A "?" stands for
    // one character, not one byte: it covers the two-byte à. "*" matches the empty name too.
    const Caso casi[] = {
        {"song.mp3", "*.mp3", true},   {"SONG.MP3", "*.mp3", true},  {"song.mp3x", "*.mp3", false},
        {"a.b.mp3", "*.mp3", true},    {"x", "?", true},             {"xy", "?", false},
        {"città.mp3", "citt?.mp3", true}, {"README", "*.*", true},   {"a.txt", "a.*", true},
        {"a", "a.*", true},            {"ab", "a.*", false},         {"", "*", true},
        {"abc", "*b*", true},          {"abc", "*d*", false},        {"a.mp3", "*.*mp3", true},
    };
    for (const auto& k : casi)
        EXPECT_EQ(CorrispondeMaschera(k.nome, k.maschera, c), k.atteso) << k.nome << " ~ " << k.maschera;
}

}  // namespace
}  // namespace rubricanto
