// The Linux side: listing rules on a real folder, tails of files, files the
// writers create and append to, the locale's separators and ICU ordering.

#include "core/data_ora.h"
#include "core/maschere.h"
#include "core/scansione.h"
#include "platform/scrittura_file.h"
#include "platform/file_system_posix.h"
#include "platform/ambiente_utente.h"
#include "platform/collazione_icu.h"

#include <gtest/gtest.h>

#include <random>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace rubricanto {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own. The path in radice ends with a slash, so a bare name can be
// appended to it directly.
class Cartella : public ::testing::Test {
protected:
    void SetUp() override {
        char modello[] = "/tmp/rubricanto-pf-XXXXXX";
        // mkdtemp writes the unique name over the X's of the array itself, so radice can be built
        // only after this call.
        ASSERT_NE(mkdtemp(modello), nullptr);
        radice = std::string(modello) + "/";
    }
    // remove_all deletes symbolic links without following them, so a link that points back to the
    // root does no harm here.
    void TearDown() override { fs::remove_all(radice); }
    // Missing parent folders are created first. The stream is a temporary that closes at the end
    // of its statement, so the bytes are in the file when the method returns. The default content
    // makes a file of one byte.
    void File(const std::string& nome, const std::string& contenuto = "x") {
        fs::create_directories(fs::path(radice + nome).parent_path());
        std::ofstream(radice + nome, std::ios::binary) << contenuto;
    }
    std::string radice;
};

TEST_F(Cartella, ListingLeavesOutHiddenAndSystemEntriesAndFollowsOnlyFileLinks) {
    File("a.mp3");
    File(".nascosto.mp3");
    File("sub/b.mp3");
    File(".dir/c.mp3");
    // The byte 0xFF cannot occur in UTF-8; the name must come back from the listing byte for byte.
    File("nome\xff non utf8.mp3");
    fs::create_directory(radice + "vuota");
    fs::create_symlink(radice + "a.mp3", radice + "link.mp3");
    fs::create_symlink(radice + "manca.mp3", radice + "rotto.mp3");
    fs::create_directory_symlink(radice + "sub", radice + "giro");
    // This link leads from sub back to the root: a walk that followed folder links would go round
    // in a circle.
    fs::create_directory_symlink(radice, radice + "sub/cappio");
    ASSERT_EQ(mkfifo((radice + "fifo.mp3").c_str(), 0600), 0);
    // Binding a Unix socket to a path creates an entry of that kind in the folder, neither a
    // regular file nor a directory. The zeroed structure supplies the terminator after the copied
    // path, which must stay shorter than sun_path.
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    const std::string presa = radice + "presa.mp3";
    std::copy(presa.begin(), presa.end(), indirizzo.sun_path);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo), 0);

    PosixFileSystem posix;
    std::vector<std::string> file, dir;
    posix.Elenca(radice, file, dir);
    // A directory is read in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(file.begin(), file.end());
    std::sort(dir.begin(), dir.end());
    EXPECT_EQ(file, (std::vector<std::string>{"a.mp3", "link.mp3", "nome\xff non utf8.mp3"}));
    EXPECT_EQ(dir, (std::vector<std::string>{"sub", "vuota"}));
    close(s);

    DatiFile dati;
    ASSERT_TRUE(posix.Dati(radice, "link.mp3", dati));
    // The size is that of the file the link points to, one byte, and not the length of the link's
    // own path.
    EXPECT_EQ(dati.dimensione, 1u);
    EXPECT_FALSE(posix.Dati(radice, "svanito.mp3", dati));
    EXPECT_TRUE(posix.EsisteDirectory(radice + "sub"));
    EXPECT_FALSE(posix.EsisteDirectory(radice + "a.mp3"));

    EXPECT_THROW(posix.Elenca(radice + "manca/", file, dir), ErroreDirectory);
    try {
        posix.Elenca(radice + "a.mp3/", file, dir);
    } catch (const ErroreDirectory& e) {
        // Finding the text at position 0 makes this a prefix check: the message names the folder
        // without its final slash, and the system's reason after the colon is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Impossibile aprire la directory \"" + radice + "a.mp3\": ", 0), 0u)
            << e.what();
    }
}

TEST_F(Cartella, TailOfAFile) {
    // The two sides of the limit: with 128 bytes asked for, a file of 127 is too short and one of
    // exactly 128 is read whole.
    File("127", std::string(127, 'T'));
    File("128", "TAG" + std::string(125, 'x'));
    // In these 1128 bytes the tail starts at offset 1000, just where TAG stands; a start one byte
    // off would change the result.
    File("lungo", std::string(1000, 'a') + "TAG" + std::string(125, 'y'));
    PosixFileSystem posix;
    EXPECT_EQ(posix.LeggiCoda(radice, "127", 128).esito, CodaFile::Esito::TroppoCorto);
    const CodaFile c128 = posix.LeggiCoda(radice, "128", 128);
    ASSERT_EQ(c128.esito, CodaFile::Esito::Letta);
    EXPECT_EQ(c128.byte.substr(0, 3), "TAG");
    EXPECT_EQ(posix.LeggiCoda(radice, "lungo", 128).byte, "TAG" + std::string(125, 'y'));
    const CodaFile manca = posix.LeggiCoda(radice, "manca.mp3", 128);
    EXPECT_EQ(manca.esito, CodaFile::Esito::Errore);
    EXPECT_NE(manca.errore.find(radice + "manca.mp3"), std::string::npos);
    // Opening a FIFO for reading normally waits for a writer, and here there is none.
    ASSERT_EQ(mkfifo((radice + "fifo").c_str(), 0600), 0);
    EXPECT_EQ(posix.LeggiCoda(radice, "fifo", 128).esito, CodaFile::Esito::TroppoCorto);  // never blocks
}

TEST_F(Cartella, AppendsOnDisk) {
    ListaCreata lista;
    lista.Aggiungi("a");
    {
        std::ofstream vecchio(radice + "n.txt", std::ios::binary);
        vecchio << "a\r\n\x1a";  // an older list, ending with the end-of-file byte
    }
    std::string errore;
    auto aggiunta = FileAggiunta::Apri(radice + "n.txt", errore);
    ASSERT_TRUE(aggiunta) << errore;
    AggiungiLista(lista, *aggiunta);
    aggiunta->Chiudi();
    std::ifstream f(radice + "n.txt", std::ios::binary);
    // The old list keeps its first three bytes and loses the 0x1A. Then come the new line "a" and
    // an empty line, five more bytes, eight in all.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "a\r\na\r\n\r\n");

    EXPECT_FALSE(FileAggiunta::Apri(radice + "manca.txt", errore));
    EXPECT_FALSE(errore.empty());
}

TEST(Locale, SeparatorsFromStrftimePatterns) {
    EXPECT_EQ(LocaleUtente::SeparatoreDaFormato("%d/%m/%Y", "?"), "/");
    EXPECT_EQ(LocaleUtente::SeparatoreDaFormato("%d.%m.%Y", "?"), ".");
    EXPECT_EQ(LocaleUtente::SeparatoreDaFormato("%Y-%m-%d", "?"), "-");
    EXPECT_EQ(LocaleUtente::SeparatoreDaFormato("%H:%M:%S", "?"), ":");
    // The flag in "%-d" belongs to the conversion, so its hyphen must not be taken for the
    // separator.
    EXPECT_EQ(LocaleUtente::SeparatoreDaFormato("%-d/%-m/%Y", "?"), "/");
    // "%T" has no literal text between fields, so the caller's fallback comes back, as it does for
    // an empty pattern.
    EXPECT_EQ(LocaleUtente::SeparatoreDaFormato("%T", "?"), "?");
    EXPECT_EQ(LocaleUtente::SeparatoreDaFormato("", "?"), "?");
}

TEST(Locale, TheCLocaleOfTheTests) {
    // CTest runs this program with LC_ALL=C.UTF-8.
    LocaleUtente l;
    EXPECT_EQ(l.SeparatoreMigliaia(), "");
    EXPECT_EQ(l.SeparatoreData(), "/");
    EXPECT_EQ(l.SeparatoreOra(), ":");
}

TEST(Orologio, LocalTimeFollowsTheZoneAcrossItsChanges) {
    const char* prima = std::getenv("TZ");
    // The value is copied because setenv may invalidate what getenv returned. Afterwards the
    // pointer serves only to tell an unset variable from an empty one.
    const std::string vecchio = prima != nullptr ? prima : "";
    setenv("TZ", "Europe/Rome", 1);
    {
        OrologioSistema o;
        // 28/05/2003 12:03:06 UTC is 14:03:06 summer time in Rome.
        DataOra d = o.OraLocale(1054123386);
        EXPECT_EQ(std::make_tuple(d.giorno, d.mese, d.anno, d.ora, d.minuti, d.secondi),
                  std::make_tuple(28, 5, 2003, 14, 3, 6));
        // Around the change of 30/03/2025 01:00 UTC: 01:59:59 winter, then 03:00:00 summer.
        d = o.OraLocale(1743296399);
        // One second later the clock reads 03:00:00, as no local time from 02:00:00 to 02:59:59
        // exists that night.
        EXPECT_EQ(std::make_tuple(d.ora, d.minuti, d.secondi), std::make_tuple(1, 59, 59));
        d = o.OraLocale(1743296400);
        EXPECT_EQ(std::make_tuple(d.ora, d.minuti, d.secondi), std::make_tuple(3, 0, 0));
        d = o.OraLocale(-86400 * 365);  // 1969
        EXPECT_EQ(d.anno, 1969);
        d = o.OraLocale(7258118400);  // 2200
        EXPECT_EQ(std::make_tuple(d.giorno, d.mese, d.anno, d.ora), std::make_tuple(1, 1, 2200, 1));
        // The last stamp a signed 64-bit count of seconds can hold.
        d = o.OraLocale(INT64_MAX);
        // This year does not fit in 32 bits, so the int year of the C library's tm could not hold
        // it.
        EXPECT_EQ(d.anno, 292277026596);
        // The day, the month and their separators take six characters; the twelve digits after
        // them must come out uncut.
        EXPECT_EQ(FormattaDataFile(d, "/").substr(6, 12), "292277026596");
    }
    if (prima != nullptr)
        setenv("TZ", vecchio.c_str(), 1);
    else
        unsetenv("TZ");
    // Changing the variable alone does not reset the C library's zone data; tzset reads it again
    // for the tests that follow in this process.
    tzset();
}

TEST(Collazione, IcuIgnoresCaseKeepsAccentsAndSortsLikeAPerson) {
    CollazioneIcu c("it_IT.UTF-8");
    EXPECT_EQ(c.Confronta("song.mp3", "SONG.MP3"), 0);
    EXPECT_LT(c.Confronta("a.mp3", "B.mp3"), 0);
    EXPECT_NE(c.Confronta("e", "è"), 0);
    EXPECT_LT(c.Confronta("città", "cittadino"), 0);
    std::vector<std::string> nomi = {"Zeta", "èlite", "alba", "Elite", "10 b", "9 a", "Ärger", "zorro"};
    OrdinaTesti(nomi, c);
    // Digits compare as characters, so "10 b" comes before "9 a". An accent counts only between
    // otherwise equal letters, which puts "Ärger" between "alba" and "Elite".
    EXPECT_EQ(nomi, (std::vector<std::string>{"10 b", "9 a", "alba", "Ärger", "Elite", "èlite", "Zeta", "zorro"}));
    EXPECT_EQ(c.Ripiega(U'À'), U'à');
    EXPECT_TRUE(CorrispondeMaschera("CANZONE.MP3", "*.mp3", c));
    EXPECT_TRUE(CorrispondeMaschera("ÉTÉ.mp3", "été.*", c));
    EXPECT_EQ(CollazioneIcu::NomeIcu("it_IT.UTF-8@euro"), "it_IT");
    EXPECT_EQ(CollazioneIcu::NomeIcu("C.UTF-8"), "");
}

TEST(Collazione, EndingMasksMatchAsTheFullMatcherDoes) {
    // "*.mp3" takes a short road; "**.mp3" means the same and takes the
    // full one. Names mix case, accents, characters that fold to ASCII
    // (the Kelvin sign, the long s) and bytes that are not UTF-8.
    CollazioneIcu c("it_IT");
    const std::vector<std::string> pezzi = {"a", "K", "\u212A", "s", "\u017F", ".", "mp3", "MP3", "\xE8", "è",
                                            "È", "\xC3", "\xFF", "ß", "SS", " ", "?", "*"};
    // The fixed seed lets a failing case be repeated.
    std::mt19937 caso(11);
    const auto testo = [&](int quanti) {
        std::string t;
        for (int i = 0; i < quanti; ++i) t += pezzi[caso() % pezzi.size()];
        return t;
    };
    int vere = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string fine = testo(static_cast<int>(caso() % 3)) + (caso() % 2 ? ".mp3" : "");
        // A wildcard inside the ending would make the mask more than a plain ending. In the names
        // the same characters stay, as ordinary text.
        if (fine.find_first_of("*?") != std::string::npos) continue;
        // Half of the names are given the ending itself, otherwise matches would be rare.
        const std::string nome = testo(static_cast<int>(caso() % 6)) + (caso() % 2 ? fine : testo(2));
        const bool corta = CorrispondeMaschera(nome, "*" + fine, c);
        ASSERT_EQ(corta, CorrispondeMaschera(nome, "**" + fine, c)) << nome << " ~ *" << fine;
        vere += corta;
    }
    // Two matchers that both refused everything would agree too; this count shows that many of the
    // cases really matched.
    EXPECT_GT(vere, 1000);
    // The Kelvin sign takes three bytes in UTF-8 and "k" one, so the byte lengths of name and
    // ending cannot decide a match.
    EXPECT_TRUE(CorrispondeMaschera("\u212A.MP3", "*k.mp3", c));  // the Kelvin sign folds to k
    // The ending is one character longer than the whole name.
    EXPECT_FALSE(CorrispondeMaschera("a.mp3", "*xa.mp3", c));
}

TEST(Collazione, SubfoldersSortAsTheirBracketedNames) {
    CollazioneIcu c("it_IT");
    std::vector<std::string> nomi = {"Rock", "Rock 2", "Rock_old", "Rock-Live", "Rock.x", "a", "a b"};
    OrdinaSottodirectory(nomi, c);
    // With brackets, "[Rock 2]" and "[Rock]" first differ where a space meets the closing bracket.
    // The space, "_", "-" and "." all sort before it, so the shorter name comes last.
    EXPECT_EQ(nomi, (std::vector<std::string>{"a b", "a", "Rock 2", "Rock_old", "Rock-Live", "Rock.x", "Rock"}));
    // The bare names sort the other way round.
    std::vector<std::string> nude = {"Rock", "Rock 2", "a", "a b"};
    OrdinaTesti(nude, c);
    EXPECT_EQ(nude, (std::vector<std::string>{"a", "a b", "Rock", "Rock 2"}));
}

TEST(Collazione, PrefixKeysAgreeWithFullComparison) {
    CollazioneIcu c("it_IT");
    // Texts that tie on a long prefix, so the short keys cannot decide.
    const std::string comune(40, 'x');
    std::vector<std::string> testi = {comune + "b", comune + "A", comune + "a", comune, comune + "à", comune + "B"};
    OrdinaTesti(testi, c);
    // Neighbours may compare equal, as the endings "A" and "a" do, hence less than or equal.
    for (std::size_t i = 1; i < testi.size(); ++i)
        EXPECT_LE(c.Confronta(testi[i - 1], testi[i]), 0) << testi[i - 1] << " / " << testi[i];
    EXPECT_EQ(testi.front(), comune);
    // "A" is byte 0x41 and "a" is 0x61, so the capital comes first whatever the order of the
    // input.
    EXPECT_EQ(testi[1], comune + "A");  // equal apart from case: the bytes decide
    EXPECT_EQ(testi[2], comune + "a");
}

}  // namespace
}  // namespace rubricanto
