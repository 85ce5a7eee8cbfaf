// The ID3v2 tag at the start of a file: files tagged by independent writers
// (Debian's id3v2 for version 2.3, mutagen's mid3v2 and its library for 2.4
// and 2.3 in UTF-8 and UTF-16), hand-made blocks for the damaged and the
// unusual ones, the limits on what is read, failures, and many threads at once.

#include "core/id3.h"
#include "platform/id3v2.h"
#include "platform/file_system_posix.h"
#include "platform/lettura_albero.h"
#include "platform/testo_taglib.h"
#include "support/finti.h"

#include <gtest/gtest.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/tbytevector.h>
#include <taglib/tstring.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rubricanto {
namespace {

namespace fs = std::filesystem;

// ---- Hand-made tags ---------------------------------------------------------

std::string Sincronizzato(std::uint32_t n) {
    // Seven bits go in each byte, most significant first, so the top bit of each stays clear: 500
    // is 3 * 128 + 116 and becomes 00 00 03 74. Bits from the 28th up are dropped. The braces
    // build the string from four chars, so zero bytes are kept.
    return {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F),
            static_cast<char>((n >> 7) & 0x7F), static_cast<char>(n & 0x7F)};
}

// `byte` is how many bytes to write: 10 in 4 bytes is 00 00 00 0A. A value too large for that
// width loses its high bytes without notice.
std::string GrandeEndian(std::uint32_t n, int byte) {
    std::string r;
    // Counts down so that the highest byte comes first. With more than 4 bytes the shift would
    // reach 32, which is undefined for a 32-bit value.
    for (int i = byte - 1; i >= 0; --i) r += static_cast<char>((n >> (8 * i)) & 0xFF);
    return r;
}

// A frame of version 2.4 (sync-safe size), 2.3 (plain size) or 2.2 (three-letter id).
std::string Frame(int versione, std::string_view id, std::string_view corpo, std::uint16_t flag = 0) {
    // The size counts the body as passed in, without the frame header. A body with compressed or
    // unsynchronised content must therefore arrive already coded.
    const auto n = static_cast<std::uint32_t>(corpo.size());
    // A 2.2 header is six bytes, three of name and three of size. It has no room for flags, so
    // `flag` is ignored here.
    if (versione == 2) return std::string(id) + GrandeEndian(n, 3) + std::string(corpo);
    // The two sizes differ only from 128 up, so small frames look the same in 2.3 and 2.4. A
    // version 3 frame put inside a version 4 tag is how the iTunes case below gets its plain size.
    return std::string(id) + (versione == 4 ? Sincronizzato(n) : GrandeEndian(n, 4)) + GrandeEndian(flag, 2) +
           std::string(corpo);
}

// A text frame's body: encoding byte 0 (Latin-1) and the text.
std::string Latin1(std::string_view testo) { return '\0' + std::string(testo); }

// The tag: header (with the size it declares, by default the true one) and body.
std::string Tag(int versione, std::string_view corpo, char flag = 0, std::int64_t dichiarata = -1) {
    // Only a negative value asks for the true size. An explicit 0 is written as it is, which the
    // test of the zero-sized tag needs, and 5000000 can be declared for a body of a few bytes.
    const auto n = static_cast<std::uint32_t>(dichiarata < 0 ? static_cast<std::int64_t>(corpo.size()) : dichiarata);
    // Ten bytes of header: the name, version, revision 0, flags and four of size. The zeros are
    // added as single chars, because a C string literal would end at the first of them.
    return std::string("ID3") + static_cast<char>(versione) + '\0' + flag + Sincronizzato(n) + std::string(corpo);
}

// The filler cannot pass for "ID3", for "TAG" or for zero padding. Its 300 bytes are more than an
// ID3v1 block's 128, so the tail of a file without a block holds filler alone.
std::string Audio(std::size_t n = 300) { return std::string(n, '\xAA'); }

// An ID3v1 block.
std::string Blocco(std::string titolo, std::string artista, std::string album, std::string anno,
                   std::string commento) {
    // Cuts a long text and fills a short one with zeros, as the fixed fields of ID3v1 require. The
    // length is in bytes, not in characters.
    const auto slot = [](std::string s, std::size_t n) {
        s.resize(n, '\0');
        return s;
    };
    // 3 + 30 + 30 + 30 + 4 + 30 and the genre byte make 128. ID3v1 is looked for at the very end
    // of a file, so callers append this after the audio.
    return "TAG" + slot(titolo, 30) + slot(artista, 30) + slot(album, 30) + slot(anno, 4) + slot(commento, 30) + "\x0c";
}

// The five texts in a form a failure prints whole; "-" for an absent one.
using Cinque = std::array<std::string, 5>;
// Order: title, artist, album, year, comment. A text that is present but empty prints as "" and so
// stays distinct from an absent one. Only the ID3v2 side is looked at: fields from an ID3v1 block
// do not show here.
Cinque Testi(const TestiTag& t) {
    const auto o = [](const std::optional<std::string>& s) { return s ? *s : std::string("-"); };
    return {o(t.titolo), o(t.artista), o(t.album), o(t.anno), o(t.commento)};
}

// ---- Real files ----------------------------------------------------------------

class Cartella : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char modello[] = "/tmp/rubricanto-id3v2-XXXXXX";
        ASSERT_NE(mkdtemp(modello), nullptr);
        // The closing slash is relied on everywhere: the tests make a path by joining `radice` and
        // the name with nothing between.
        radice = std::string(modello) + "/";
    }
    // GoogleTest calls this after a failed assertion in the test body too, so the folder does not
    // outlive a failing test.
    void TearDown() override { fs::remove_all(radice); }

    void File(const std::string& nome, const std::string& contenuto) {
        // The stream is a temporary, flushed and closed at the end of the statement. The tag
        // writers and the reader that open the file next therefore find all of it.
        std::ofstream(radice + nome, std::ios::binary) << contenuto;
    }

    // Runs a program (the tag writers) and says whether it succeeded.
    static bool Esegui(const std::vector<std::string>& argomenti) {
        // The child becomes the program and the parent waits for it, so when this returns the file
        // has its final content.
        const pid_t figlio = fork();
        if (figlio == 0) {
            // execvp wants an array of char pointers closed by a null one. The pointers lead into
            // `argomenti`, which the child has as its own copy after the fork.
            std::vector<char*> argv;
            for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // Reached only when execvp fails. _exit skips the exit handlers and the flush of the
            // output buffers copied from the parent, which exit would run a second time. 127 is
            // the shell's code for a command not found.
            _exit(127);
        }
        int stato = 0;
        // A failed fork gives -1 and stops at the first test, before waitpid could take it for
        // "any child". A program killed by a signal counts as failed, like one with a non-zero
        // code.
        return figlio > 0 && waitpid(figlio, &stato, 0) == figlio && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
    }

    // What the walk reads of a file: facts, ID3v1 tail and ID3v2 tag, through one opening.
    FattiFile Leggi(const std::string& nome) {
        // Both parts are asked for, but the tail may still come back unread when the ID3v2 tag
        // already gives all five fields.
        RichiestaFile richiesta;
        richiesta.coda = BLOCCO_ID3;
        richiesta.tag = FormatoAudio::Mp3;
        FattiFile fatti;
        posix.Leggi(radice, nome, richiesta, fatti);
        return fatti;
    }

    std::string radice;
    PosixFileSystem posix;
};

// mutagen's own library, for what mid3v2 cannot write: UTF-16, several
// values, version 2.3 through its conversion, and a cover.
constexpr const char* kMutagen = R"(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TDRC, COMM, APIC
nome, versione, codifica = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
t = ID3()
t.add(TIT2(encoding=codifica, text="Titolo più lungo di trenta caratteri, in UTF-16"))
t.add(TPE1(encoding=codifica, text=["Primo", "Secondo"]))
t.add(TALB(encoding=codifica, text="Àlbum ☃ 𝄞"))
t.add(TDRC(encoding=codifica, text="1999-12-31"))
t.add(COMM(encoding=codifica, lang="ita", desc="iTunNORM", text="00000A"))
t.add(COMM(encoding=codifica, lang="ita", desc="", text="Il commento vero"))
if len(sys.argv) > 4:
    t.add(APIC(encoding=0, mime="image/jpeg", type=3, desc="", data=b"\xff" * int(sys.argv[4])))
t.save(nome, v2_version=versione)
)";

TEST_F(Cartella, TagsWrittenByIndependentWritersAreReadWhole) {
    // `scrittore` is the command line that tags the file, still without the file's path, and
    // `atteso` the five texts in the order of Testi.
    struct Caso {
        std::string nome;
        std::vector<std::string> scrittore;
        Cinque atteso;
    };
    // The same title as in the script above. It is longer than an ID3v1 field and holds an accent,
    // so a cut or a wrong conversion would show.
    const std::string utf16 = "Titolo più lungo di trenta caratteri, in UTF-16";
    // Two joins are told apart here: " / " is put by the reader between the values of one frame,
    // while the "/" of the last case is already in the text the writer stored. Full dates such as
    // 1999-12-31 are expected as their year alone.
    const std::vector<Caso> casi = {
        // Version 2.3, Latin-1, written with an ID3v1 copy cut at 30 characters.
        {"id3v2.mp3",
         {"id3v2", "-t", "Un titolo molto più lungo di trenta caratteri", "-a", "Artista è", "-A",
          "Un album dal nome lunghissimo, davvero", "-y", "2001", "-c", "desc:Il commento:ita"},
         {"Un titolo molto più lungo di trenta caratteri", "Artista è", "Un album dal nome lunghissimo, davvero",
          "2001", "Il commento"}},
        // Version 2.4, UTF-8, several values in one frame.
        {"mid3v2.mp3",
         {"mid3v2", "-t", "Città di notte ☃ — lungo più di trenta caratteri", "--TPE1", "Anna", "--TPE1", "Bea",
          "-A", "Album 𝄞", "-y", "2003-05-28", "-c", ":Commento:ita"},
         {"Città di notte ☃ — lungo più di trenta caratteri", "Anna / Bea", "Album 𝄞", "2003", "Commento"}},
        // Version 2.4 in UTF-16 with BOM and UTF-16BE; the comment without description wins.
        {"utf16.mp3",
         {"/usr/bin/python3", "-c", kMutagen, "", "4", "1"},
         {utf16, "Primo / Secondo", "Àlbum ☃ 𝄞", "1999", "Il commento vero"}},
        {"utf16be.mp3",
         {"/usr/bin/python3", "-c", kMutagen, "", "4", "2"},
         {utf16, "Primo / Secondo", "Àlbum ☃ 𝄞", "1999", "Il commento vero"}},
        // Version 2.3 from UTF-16: the values joined by the writer, the year as TYER.
        {"utf16-v23.mp3",
         {"/usr/bin/python3", "-c", kMutagen, "", "3", "1"},
         {utf16, "Primo/Secondo", "Àlbum ☃ 𝄞", "1999", "Il commento vero"}},
    };
    // Taken by value because the file's path is added to the command below, while the table is
    // const.
    for (auto c : casi) {
        SCOPED_TRACE(c.nome);
        // The writers add a tag to a file that exists, so the audio has to be there first.
        File(c.nome, Audio());
        // After `-c` and the script, Python's first argument is the file, so the path replaces the
        // empty string at index 3. The other two writers take it at the end.
        if (c.scrittore[0] == "/usr/bin/python3")
            c.scrittore[3] = radice + c.nome;
        else
            c.scrittore.push_back(radice + c.nome);
        ASSERT_TRUE(Esegui(c.scrittore)) << c.scrittore[0] << " failed (scripts/dipendenze test installs it)";
        const FattiFile fatti = Leggi(c.nome);
        EXPECT_TRUE(fatti.letti);
        EXPECT_EQ(fatti.tag.esito, TestiTag::Esito::Letto);
        EXPECT_EQ(Testi(fatti.tag), c.atteso);
        // TagLib's tag class reads the same from the same bytes.
        std::ostringstream contenuto;
        // Read back after the writer has run, so these are the same bytes that Leggi found on
        // disk.
        contenuto << std::ifstream(radice + c.nome, std::ios::binary).rdbuf();
        TestiTag conTag;
        LeggiID3v2(contenuto.str(), conTag, {}, StradaID3v2::Tag);
        EXPECT_EQ(Testi(conTag), c.atteso);
    }

    // id3v2 also wrote an ID3v1 block, cut at 30 characters: the record
    // takes every field from the ID3v2 tag, which gives all five, so the
    // block is not even read.
    const FattiFile fatti = Leggi("id3v2.mp3");
    // Superflua tells a block left aside because nothing was missing from one that was looked for.
    EXPECT_EQ(fatti.coda.esito, CodaFile::Esito::Superflua);
    test::MessaggiRegistrati messaggi;
    TagID3 soloV1;
    // Reads the block directly, to show that it exists and holds a shorter title. Without this the
    // test would pass as well on a file with no block at all.
    ASSERT_TRUE(InterpretaCoda(posix.LeggiCoda(radice, "id3v2.mp3", BLOCCO_ID3), messaggi, soloV1));
    // Thirty characters, up to the "t" of "trenta". They are 30 bytes in the block but 31 here, as
    // "ù" takes two in UTF-8: the cut was made before the conversion.
    EXPECT_EQ(soloV1.titolo, "Un titolo molto più lungo di t");
    TagID3 tag;
    ASSERT_TRUE(InterpretaTag(fatti, messaggi, tag));
    EXPECT_EQ(tag.titolo, "Un titolo molto più lungo di trenta caratteri");
    EXPECT_EQ(tag.album, "Un album dal nome lunghissimo, davvero");
    EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(Cartella, TheID3v1BlockIsReadOnlyForTheFieldsTheID3v2TagLacks) {
    // The tag has a title alone and the block has all five fields, so the two titles compete while
    // the other fields can come only from the block.
    File("parziale.mp3", Tag(4, Frame(4, "TIT2", Latin1("Titolo lungo dal tag ID3v2"))) + Audio() +
                             Blocco("Titolo v1", "Artista v1", "Album v1", "1999", "Commento v1"));
    const FattiFile fatti = Leggi("parziale.mp3");
    EXPECT_EQ(fatti.coda.esito, CodaFile::Esito::Letta);
    test::MessaggiRegistrati messaggi;
    TagID3 tag;
    ASSERT_TRUE(InterpretaTag(fatti, messaggi, tag));
    // The ID3v2 title wins even though the block had to be read for the rest.
    EXPECT_EQ(tag.titolo, "Titolo lungo dal tag ID3v2");
    EXPECT_EQ(tag.artista, "Artista v1");
    EXPECT_EQ(tag.anno, "1999");
    EXPECT_EQ(tag.commento, "Commento v1");
    EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(Cartella, ALargeCoverBeforeOrAfterTheTextsHidesNoField) {
    // mutagen puts the cover after the texts; a hand-made tag puts a
    // 3 MB one before them, so the rest of the tag has to be read too.
    File("dopo.mp3", Audio());
    // The script's fourth argument is the size of the picture in bytes, and the encoding 3 before
    // it is UTF-8.
    ASSERT_TRUE(Esegui({"/usr/bin/python3", "-c", kMutagen, radice + "dopo.mp3", "4", "3", "3000000"}));
    // The length 14 is explicit because the literal has zeros inside: one byte of encoding, ten of
    // "image/jpeg", its terminator, the picture type and the terminator of an empty description.
    const std::string copertina = Frame(4, "APIC", std::string("\0image/jpeg\0\x03\0", 14) + std::string(3000000, '\xFF'));
    File("prima.mp3", Tag(4, copertina + Frame(4, "TIT2", Latin1("Dopo la copertina")) +
                                 Frame(4, "TPE1", Latin1("Artista"))) +
                          Audio());
    const FattiFile dopo = Leggi("dopo.mp3");
    EXPECT_EQ(Testi(dopo.tag), (Cinque{"Titolo più lungo di trenta caratteri, in UTF-16", "Primo / Secondo",
                                         "Àlbum ☃ 𝄞", "1999", "Il commento vero"}));
    const FattiFile prima = Leggi("prima.mp3");
    // Absent fields stay absent: the picture's bytes are not taken for any text.
    EXPECT_EQ(Testi(prima.tag), (Cinque{"Dopo la copertina", "Artista", "-", "-", "-"}));
}

TEST_F(Cartella, AFileThatCannotBeOpenedGivesOneMessage) {
    test::MessaggiRegistrati messaggi;
    TagID3 tag;
    const FattiFile fatti = Leggi("manca.mp3");
    EXPECT_FALSE(fatti.letti);
    EXPECT_FALSE(InterpretaTag(fatti, messaggi, tag));
    // One message, although both the tail and the tag were asked for and neither could be read.
    ASSERT_EQ(messaggi.mostrati.size(), 1u);
    EXPECT_EQ(messaggi.mostrati[0], "Impossibile leggere l'ID3 del file: \r\nImpossibile aprire il file \"" + radice +
                                        "manca.mp3\": No such file or directory");

    // Asked alone, the tag carries the failure itself.
    RichiestaFile soloV2;
    // With no tail asked for, the tail cannot report the error, so the tag's own outcome has to.
    soloV2.tag = FormatoAudio::Mp3;
    FattiFile solo;
    posix.Leggi(radice, "manca.mp3", soloV2, solo);
    EXPECT_EQ(solo.tag.esito, TestiTag::Esito::Errore);
    EXPECT_NE(solo.tag.errore.find("manca.mp3"), std::string::npos);

    // Not asked: nothing is read, and a file without a tag has none.
    File("nudo.mp3", Audio());
    FattiFile nudo;
    // An empty request on a good file still sets `letti`, so that flag speaks of the file and not
    // of a tag having been found.
    posix.Leggi(radice, "nudo.mp3", RichiestaFile{}, nudo);
    EXPECT_TRUE(nudo.letti);
    EXPECT_EQ(nudo.tag.esito, TestiTag::Esito::Nessuno);
    // Asked for and not there gives the same Nessuno as not asked for: the outcome alone does not
    // tell the two apart.
    EXPECT_EQ(Leggi("nudo.mp3").tag.esito, TestiTag::Esito::Nessuno);
}

TEST_F(Cartella, ManyThreadsReadTheSameFilesAlike) {
    // One file for each of versions 2.4, 2.3 and 2.2, and one with only an ID3v1 block. The second
    // also has a block and a UTF-16 title whose bytes FF FE announce little-endian order.
    const std::vector<std::string> contenuti = {
        Tag(4, Frame(4, "TIT2", Latin1("Uno")) + Frame(4, "COMM", std::string("\0ita\0C1", 7))) + Audio(),
        Tag(3, Frame(3, "TIT2", "\x01\xFF\xFE" + std::string("D\0u\0e\0", 6)) + Frame(3, "TYER", Latin1("1970"))) +
            Audio() + Blocco("V1", "Artista v1", "", "", ""),
        Tag(2, Frame(2, "TT2", Latin1("Tre")) + Frame(2, "TAL", Latin1("Album"))) + Audio(),
        Audio() + Blocco("Solo v1", "", "", "", ""),
    };
    std::vector<std::string> nomi;
    for (std::size_t i = 0; i < contenuti.size(); ++i) {
        nomi.push_back("f" + std::to_string(i) + ".mp3");
        File(nomi.back(), contenuti[i]);
    }
    std::vector<Cinque> attesi;
    // The reference is read by one thread before the others start, and nothing changes it
    // afterwards.
    for (const auto& n : nomi) attesi.push_back(Testi(Leggi(n).tag));
    // Keeps the comparison from passing on empty results. The artist is "-" although the block has
    // one, since Testi shows only what the ID3v2 tag gave.
    EXPECT_EQ(attesi[1], (Cinque{"Due", "-", "-", "1970", "-"}));

    // LeggiFatti keeps no state: threads that read at once agree with one alone.
    std::vector<std::thread> fili;
    // One counter per thread, all allocated before the first starts. Each thread writes only its
    // own element, so no lock is needed.
    std::vector<int> diversi(4, 0);
    for (std::size_t f = 0; f < diversi.size(); ++f)
        fili.emplace_back([&, f] {
            // The index `f` is captured by value: by reference, a thread would see the loop's
            // variable move on or disappear. The rest is shared, and apart from the thread's own
            // counter it is only read.
            RichiestaFile richiesta;
            richiesta.coda = BLOCCO_ID3;
            richiesta.tag = FormatoAudio::Mp3;
            for (int giro = 0; giro < 200; ++giro)
                for (std::size_t i = 0; i < nomi.size(); ++i) {
                    FattiFile fatti;
                    // The path is absolute, so the directory given by AT_FDCWD, the current one,
                    // has no effect on which file is opened.
                    LeggiFatti(AT_FDCWD, radice, radice + nomi[i], richiesta, fatti);
                    // Differences are counted here and judged once at the end. 200 rounds over 4
                    // files make 800 reads per thread.
                    if (Testi(fatti.tag) != attesi[i]) ++diversi[f];
                }
        });
    // The counters may be read only after the joins, which also make the threads' last writes
    // visible here.
    for (auto& f : fili) f.join();
    EXPECT_EQ(diversi, std::vector<int>(4, 0));
}

// ---- Bytes in memory ---------------------------------------------------------------

TEST(ID3v2, DamagedAndUnusualTagsGiveWhatCanBeRead) {
    struct Caso {
        const char* nome;
        std::string file;
        Cinque atteso;
    };
    // Whole frames, used both with a true tag size and with a declared 5000000, where the reader
    // has to stop at the end of the data.
    const std::string testi24 = Frame(4, "TIT2", Latin1("Titolo")) + Frame(4, "TPE1", Latin1("Artista"));
    // FF E0 looks like the start of an MPEG audio frame, the very pattern that unsynchronisation
    // is there to break.
    const std::string unsync = Frame(3, "TIT2", Latin1("\xFF\xE0 A")) + Frame(3, "TPE1", Latin1("Art"));
    std::string unsyncCodificato;
    // A zero follows each FF, so FF E0 becomes FF 00 E0. The title's frame still declares 5 bytes
    // but now takes 6: in 2.3 the coding must be undone on the whole tag before the frames are
    // walked.
    for (char c : unsync) {
        unsyncCodificato += c;
        if (c == '\xFF') unsyncCodificato += '\0';
    }
    // zlib's deflate of "\0Compresso" (Latin-1 encoding byte and text).
    const std::string compresso("\x78\x9c\x63\x70\xce\xcf\x2d\x28\x4a\x2d\x2e\xce\x07\x00\x11\xf4\x03\xbc", 18);
    // Some sizes: the cut at 30 bytes leaves the 10 of the header, the 17 of the first frame and 3
    // letters of the next name. The compressed frames declare 10, the length once inflated: the
    // encoding byte and the nine letters. The iTunes size is 300, bytes 01 2C, which read as
    // sync-safe would be 172 and land inside the zeros. Literals with zeros inside carry their
    // length, which has to follow any change to the text.
    const std::vector<Caso> casi = {
        {"whole 2.4 tag", Tag(4, testi24) + Audio(), {"Titolo", "Artista", "-", "-", "-"}},
        {"sizes past the end of the file", Tag(4, testi24, 0, 5000000), {"Titolo", "Artista", "-", "-", "-"}},
        {"a frame cut by the end of the tag",
         Tag(4, Frame(4, "TIT2", Latin1("Intero")) + "TPE1" + Sincronizzato(500) + std::string("\0\0\0Tronco", 9)) +
             Audio(),
         {"Intero", "-", "-", "-", "-"}},
        {"a frame cut by the end of the file",
         Tag(4, Frame(4, "TIT2", Latin1("Intero")) + Frame(4, "TALB", Latin1("Album tronco"))).substr(0, 30),
         {"Intero", "-", "-", "-", "-"}},
        {"unsynchronised 2.3 tag", Tag(3, unsyncCodificato, '\x80') + Audio(), {"ÿà A", "Art", "-", "-", "-"}},
        {"unsynchronised 2.4 frame",
         Tag(4, Frame(4, "TIT2", std::string("\0\xFF\0\xE0 B", 6), 0x0002) + Frame(4, "TPE1", Latin1("Artista"))) +
             Audio(),
         {"ÿà B", "Artista", "-", "-", "-"}},
        {"2.3 extended header",
         Tag(3, std::string("\0\0\0\x06\0\0\0\0\0\0", 10) + Frame(3, "TIT2", Latin1("Esteso")), '\x40') + Audio(),
         {"Esteso", "-", "-", "-", "-"}},
        {"2.3 extended header with CRC",
         Tag(3, std::string("\0\0\0\x0a\x80\0\0\0\0\0\x12\x34\x56\x78", 14) + Frame(3, "TALB", Latin1("Con CRC")),
             '\x40') +
             Audio(),
         {"-", "-", "Con CRC", "-", "-"}},
        {"2.4 extended header",
         Tag(4, Sincronizzato(6) + std::string("\x01\0", 2) + Frame(4, "TIT2", Latin1("Esteso 2.4")), '\x40') +
             Audio(),
         {"Esteso 2.4", "-", "-", "-", "-"}},
        {"compressed 2.3 frame",
         Tag(3, Frame(3, "TIT2", GrandeEndian(10, 4) + compresso, 0x0080) + Frame(3, "TPE1", Latin1("Art"))) + Audio(),
         {"Compresso", "Art", "-", "-", "-"}},
        {"compressed 2.4 frame",
         Tag(4, Frame(4, "TIT2", Sincronizzato(10) + compresso, 0x0009) + Frame(4, "TPE1", Latin1("Art"))) + Audio(),
         {"Compresso", "Art", "-", "-", "-"}},
        {"encrypted frame",
         Tag(3, Frame(3, "TIT2", "\x80segreto", 0x0040) + Frame(3, "TPE1", Latin1("In chiaro"))) + Audio(),
         {"-", "In chiaro", "-", "-", "-"}},
        {"version 2.2",
         Tag(2, Frame(2, "TT2", Latin1("Vecchio")) + Frame(2, "TP1", Latin1("Art")) + Frame(2, "TAL", Latin1("Alb")) +
                    Frame(2, "TYE", Latin1("1987")) + Frame(2, "COM", std::string("\0ita\0Com", 8))) +
             Audio(),
         {"Vecchio", "Art", "Alb", "1987", "Com"}},
        {"version 2.2 frame names in a 2.3 tag, as some players write them",
         Tag(3, Frame(3, std::string("TT2\0", 4), Latin1("Nome corto")) + Frame(3, "TPE1", Latin1("Art"))) + Audio(),
         {"Nome corto", "Art", "-", "-", "-"}},
        {"frames that are not read: a picture, lyrics, private data",
         Tag(4, Frame(4, "APIC", std::string("\0image/png\0\x03\0\x89PNG", 16)) +
                    Frame(4, "USLT", std::string("\0ita\0Parole", 11)) + Frame(4, "PRIV", std::string("x\0\x01\x02", 4)) +
                    Frame(4, "TALB", Latin1("Dopo"))) +
             Audio(),
         {"-", "-", "Dopo", "-", "-"}},
        {"frames not read before the texts, in a 2.3 tag",
         Tag(3, Frame(3, "TRCK", Latin1("3/12")) + Frame(3, "TCON", Latin1("Rock")) + Frame(3, "TIT2", Latin1("Dopo")) +
                    Frame(3, "TYER", Latin1("1990"))) +
             Audio(),
         {"Dopo", "-", "-", "1990", "-"}},
        {"a 2.4 frame with a plain size, as iTunes writes it, before the title",
         Tag(4, Frame(3, "PRIV", std::string(300, '\0')) + Frame(4, "TIT2", Latin1("Dopo iTunes"))) + Audio(),
         {"Dopo iTunes", "-", "-", "-", "-"}},
        {"a large 2.4 frame not read between the texts and the comment",
         Tag(4, Frame(4, "TIT2", Latin1("Prima")) + Frame(4, "APIC", std::string(100000, '\xFF')) +
                    Frame(4, "COMM", std::string("\0ita\0Dopo la copertina", 22))) +
             Audio(),
         {"Prima", "-", "-", "-", "Dopo la copertina"}},
        {"a large 2.4 frame last, before the padding",
         Tag(4, Frame(4, "TIT2", Latin1("Prima")) + Frame(4, "APIC", std::string(100000, '\xFF')) +
                    std::string(2048, '\0')) +
             Audio(),
         {"Prima", "-", "-", "-", "-"}},
        {"a large 2.3 frame not read before the album",
         Tag(3, Frame(3, "APIC", std::string(70000, '\xFF')) + Frame(3, "TALB", Latin1("Album"))) + Audio(),
         {"-", "-", "Album", "-", "-"}},
        {"a frame name that is not upper case stops the reading",
         Tag(4, Frame(4, "TIT2", Latin1("Prima")) + Frame(4, "tcon", Latin1("Rock")) + Frame(4, "TALB", Latin1("Dopo"))) +
             Audio(),
         {"Prima", "-", "-", "-", "-"}},
        {"a frame not read whose size runs past the tag stops the reading",
         Tag(4, Frame(4, "TIT2", Latin1("Prima")) + "PRIV" + Sincronizzato(5000) + std::string("\0\0dati", 6) +
                    Frame(4, "TALB", Latin1("Dopo"))) +
             Audio(),
         {"Prima", "-", "-", "-", "-"}},
        {"a frame not read, with a data length and nothing else, stops the reading",
         Tag(4, Frame(4, "TIT2", Latin1("Prima")) + Frame(4, "PRIV", Sincronizzato(0), 0x0001) +
                    Frame(4, "TALB", Latin1("Dopo"))) +
             Audio(),
         {"Prima", "-", "-", "-", "-"}},
        {"a 2.4 tag with its year in TYER, as some taggers still write it",
         Tag(4, Frame(4, "TIT2", Latin1("Vecchio stile")) + Frame(4, "TYER", Latin1("1979"))) + Audio(),
         {"Vecchio stile", "-", "-", "1979", "-"}},
        {"2.3 year, date and time in their frames",
         Tag(3, Frame(3, "TYER", Latin1("1984")) + Frame(3, "TDAT", Latin1("2805")) + Frame(3, "TIME", Latin1("1403"))) +
             Audio(),
         {"-", "-", "-", "1984", "-"}},
        {"empty frames and a year without four digits count as absent",
         Tag(4, Frame(4, "TIT2", Latin1("")) + Frame(4, "TDRC", Latin1("'87")) + Frame(4, "TALB", std::string("\0\0", 2))) +
             Audio(),
         {"-", "-", "-", "-", "-"}},
        {"several values, empty ones left out",
         Tag(4, Frame(4, "TPE1", std::string("\x03Uno\0\0Due\0", 10))) + Audio(), {"-", "Uno / Due", "-", "-", "-"}},
        {"the first comment with an empty description",
         Tag(4, Frame(4, "COMM", std::string("\0engiTunNORM\0 0A", 16)) + Frame(4, "COMM", std::string("\0ita\0Primo", 10)) +
                    Frame(4, "COMM", std::string("\0ita\0Secondo", 12))) +
             Audio(),
         {"-", "-", "-", "-", "Primo"}},
        {"a comment with a description when no other", Tag(4, Frame(4, "COMM", std::string("\0itadesc\0Solo", 13))),
         {"-", "-", "-", "-", "Solo"}},
        {"a frame of size zero stops the reading",
         Tag(4, Frame(4, "TIT2", Latin1("Prima")) + Frame(4, "TPE1", "") + Frame(4, "TALB", Latin1("Dopo"))),
         {"Prima", "-", "-", "-", "-"}},
    };
    // Each case is read by both routes against one expectation, so a change that makes them
    // disagree fails even when one of them stays right.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        TestiTag testi;
        LeggiID3v2(c.file, testi);
        // Letto holds for each case, the one with five absent fields included: it means that a tag
        // was there, not that it gave any text.
        EXPECT_EQ(testi.esito, TestiTag::Esito::Letto);
        EXPECT_EQ(Testi(testi), c.atteso);
        // The frame-by-frame walk reads what TagLib's tag class reads.
        TestiTag conTag;
        LeggiID3v2(c.file, conTag, {}, StradaID3v2::Tag);
        EXPECT_EQ(Testi(conTag), c.atteso);
    }
}

TEST(ID3v2, NoTagWithoutAValidHeaderAtTheStart) {
    // The zero-sized tag has a good frame after its header, yet counts as no tag. In the third
    // case the tag is whole but comes after the audio, where it is not looked for.
    const std::vector<std::string> file = {
        "",
        "ID3",
        Audio() + Tag(4, Frame(4, "TIT2", Latin1("In coda"))),
        "id3" + Tag(4, Frame(4, "TIT2", Latin1("x"))).substr(3),
        Tag(4, Frame(4, "TIT2", Latin1("Dimensione zero")), 0, 0),
        // A size byte of 128 or more is not sync-safe.
        std::string("ID3\x04\0\0\0\0\x80\x10", 10) + Frame(4, "TIT2", Latin1("x")),
    };
    for (const auto& f : file) {
        TestiTag testi;
        // An old value left in the result has to be cleared even when no tag is found. Otherwise a
        // reused object would carry one file's title over to the next.
        testi.titolo = "vecchio";
        LeggiID3v2(f, testi);
        EXPECT_EQ(testi.esito, TestiTag::Esito::Nessuno);
        EXPECT_EQ(Testi(testi), (Cinque{"-", "-", "-", "-", "-"}));
    }
}

TEST(ID3v2, ATagIsReadOnlyUpToItsLimit) {
    // A large frame before the title: with the window alone the title is
    // past what was read, so the rest is read up to the limit; a tag past
    // the limit keeps what lies beyond it unread.
    const std::string grande = Frame(4, "PRIV", std::string(1000, 'p'));
    // The album ends at byte 26 of the file, the large frame at 1036 and the title at 1051. Those
    // offsets decide what each set of limits below can reach.
    const std::string file =
        Tag(4, Frame(4, "TALB", Latin1("Prima")) + grande + Frame(4, "TIT2", Latin1("Dopo"))) + Audio();
    // A fresh result for each call, so one set of limits cannot pass on a field found by another.
    const auto leggi = [&](LimitiID3v2 limiti) {
        TestiTag t;
        LeggiID3v2(file, t, limiti);
        return Testi(t);
    };
    // Only the last number changes between this and the next line: 4096 covers all 1051 bytes,
    // while 512 ends inside the large frame.
    EXPECT_EQ(leggi({16, 64, 4096}), (Cinque{"Dopo", "-", "Prima", "-", "-"}));
    EXPECT_EQ(leggi({16, 64, 512}), (Cinque{"-", "-", "Prima", "-", "-"}));
    // Sixteen bytes are the header and six bytes of the first frame's own header, so not even the
    // album can be read.
    EXPECT_EQ(leggi({16, 16, 16}), (Cinque{"-", "-", "-", "-", "-"}));
}

TEST(ID3v2, YearIsTheFirstFourDigits) {
    // The four digits must be in a row: "'87 e '88" has four in all and gives nothing. A longer
    // run is cut, so "12345" gives 1234, and in "05/1990" the short run before the year is passed
    // over.
    const std::vector<std::pair<std::string, std::string>> casi = {
        {"2003-05-28T14:03", "2003"}, {"1999", "1999"}, {"c. 1975", "1975"}, {"12345", "1234"},
        {"05/1990", "1990"},          {"199", ""},      {"", ""},            {"'87 e '88", ""},
    };
    for (const auto& [data, anno] : casi) EXPECT_EQ(AnnoDaData(data), anno) << data;
}

// A TagLib text made of these UTF-16 units, as a UTF-16 frame gives it.
TagLib::String DaUnita(const std::vector<std::uint16_t>& unita) {
    TagLib::ByteVector byte;
    // High byte first, to match the UTF16BE named below. With the order stated there, no byte
    // order mark is needed.
    for (std::uint16_t u : unita) {
        byte.append(static_cast<char>(u >> 8));
        byte.append(static_cast<char>(u & 0xFF));
    }
    return TagLib::String(byte, TagLib::String::UTF16BE);
}

// The texts become UTF-8 exactly as TagLib's own conversion makes them,
// surrogates out of their pairs (which make the text empty) included.
TEST(ID3v2, TextsBecomeTheUtf8TagLibMakesOfThem) {
    const std::vector<std::vector<std::uint16_t>> casi = {
        {},
        {'A', 'b', 'c'},
        {0xE8, 0x20AC, 0xFFFF, 0x7F, 0x80, 0x7FF, 0x800},  // one, two and three bytes each
        {0xD834, 0xDD1E},                                   // a pair: four bytes
        {'A', 0xD834, 'B'},                                 // a lone high surrogate
        {'A', 0xD834},                                      // ... at the end
        {'A', 0xDD1E, 'B'},                                 // a lone low surrogate
        {0xDD1E, 0xD834},                                   // a pair the wrong way round
        {0xD834, 0xD834, 0xDD1E},
    };
    // What is expected is TagLib's own conversion and not a fixed text, so the two must agree on
    // malformed units as well.
    for (const auto& unita : casi) {
        const TagLib::String testo = DaUnita(unita);
        EXPECT_EQ(InUtf8(testo), testo.to8Bit(true)) << testo.size() << " units";
    }
    // Fixed bytes, so that the test does not rest on TagLib alone: D834 DD1E is U+1D11E, four
    // bytes in UTF-8.
    EXPECT_EQ(InUtf8(DaUnita({0xD834, 0xDD1E})), "\xF0\x9D\x84\x9E");
    // One lone surrogate empties the whole text, the good letters around it included.
    EXPECT_EQ(InUtf8(DaUnita({'A', 0xD834, 'B'})), "");
    // Latin-1 and UTF-8 frames, and a text made of a wide character.
    const TagLib::String latin1(TagLib::ByteVector("\xE8\x80\xFF", 3), TagLib::String::Latin1);
    // Latin-1 values from 80 up take two bytes each: E8 gives C3 A8, 80 gives C2 80 and FF gives
    // C3 BF.
    EXPECT_EQ(InUtf8(latin1), "\xC3\xA8\xC2\x80\xC3\xBF");
    const TagLib::String utf8(TagLib::ByteVector("Citt\xC3\xA0 \xF0\x9F\x8E\xB5"), TagLib::String::UTF8);
    EXPECT_EQ(InUtf8(utf8), utf8.to8Bit(true));
    // On Linux a wchar_t has 32 bits, so this is a single unit above FFFF and not a surrogate
    // pair, a form that DaUnita cannot produce.
    const TagLib::String largo(std::wstring(1, static_cast<wchar_t>(0x1F600)));
    EXPECT_EQ(InUtf8(largo), largo.to8Bit(true));

    // Many more, with surrogates among few other units.
    std::mt19937 caso(20261216);
    // The generator starts from a fixed seed, so a failing case comes back on the next run. The
    // lengths drawn through the distribution may differ between standard libraries.
    std::uniform_int_distribution<int> lunghezza(1, 12);
    // Half of the choices are surrogates, the first and last of the high range and of the low one.
    // Right pairs, reversed pairs and lone units all turn up often in texts this short.
    const std::array<std::uint16_t, 8> scelte = {'x', 0xE0, 0x3A9, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFD};
    for (int i = 0; i < 5000; ++i) {
        std::vector<std::uint16_t> unita(static_cast<std::size_t>(lunghezza(caso)));
        for (auto& u : unita) u = scelte[caso() % scelte.size()];
        const TagLib::String testo = DaUnita(unita);
        // Stops at the first difference, so one mistake does not print thousands of failures.
        ASSERT_EQ(InUtf8(testo), testo.to8Bit(true)) << "case " << i;
    }
}

TEST(ID3v2, FrameSizesAreReadAsTagLibReadsThem) {
    // The reference: four plain big-endian bytes for version 3, TagLib's sync-safe reading for
    // version 4.
    const auto taglib = [](const std::string& quattro, unsigned int versione) {
        // The explicit length keeps the zero bytes, at which a plain C string would stop.
        const TagLib::ByteVector byte(quattro.data(), 4);
        return versione == 3 ? byte.toUInt(0U, true) : TagLib::ID3v2::SynchData::toUInt(byte);
    };
    const std::vector<std::string> casi = {
        std::string(4, '\0'), "\x00\x00\x00\x7F", "\x00\x00\x01\x00", "\x7F\x7F\x7F\x7F",
        "\x00\x00\x00\x80",  // a top bit set: not sync-safe, read plain in 2.4 too
        "\x80\x00\x00\x00", "\xFF\xFF\xFF\xFF", "\x01\x02\x03\x04"};
    for (std::size_t i = 0; i < casi.size(); ++i)
        for (const unsigned int versione : {3U, 4U})
            EXPECT_EQ(DimensioneFrameID3v2(casi[i].data(), versione), taglib(casi[i], versione))
                << "case " << i << ", version " << versione;
    // The third byte is worth 1 << 7 in sync-safe form and 1 << 8 in plain form, so the same bytes
    // give 128 here and 256 below.
    EXPECT_EQ(DimensioneFrameID3v2("\x00\x00\x01\x00", 4), 128U);
    EXPECT_EQ(DimensioneFrameID3v2("\x00\x00\x01\x00", 3), 256U);

    std::mt19937 caso(20261217);
    // One byte in sixteen has its top bit set on average, so roughly three quarters of the sizes
    // are sync-safe and the rest go through the plain reading in version 4 as well.
    for (int i = 0; i < 20000; ++i) {
        std::string quattro(4, '\0');
        // Mostly bytes below 0x80 (sync-safe), now and then one above.
        for (char& c : quattro) c = static_cast<char>(caso() % 8 == 0 ? caso() % 256 : caso() % 128);
        // The same four bytes are read as both versions, so each draw covers the two rules.
        for (const unsigned int versione : {3U, 4U})
            ASSERT_EQ(DimensioneFrameID3v2(quattro.data(), versione), taglib(quattro, versione)) << "case " << i;
    }
}

}  // namespace
}  // namespace rubricanto
