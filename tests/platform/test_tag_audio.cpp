// The tags of the audio formats other than MP3: files encoded by each
// format's own encoder and tagged by the tools users tag with (metaflac,
// vorbiscomment, opusenc, ffmpeg, mutagen), made by crea_audio.py;
// then the same files cut, spoiled, empty, misnamed and with large covers.

#include "core/formati_audio.h"
#include "platform/file_system_posix.h"
#include "platform/tag_audio.h"
#include "support/utf8_corretto.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace rubricanto {
namespace {

namespace fs = std::filesystem;

using Cinque = std::array<std::string, 5>;

// The five texts; "-" for an absent one.
Cinque Testi(const TestiTag& t) {
    const auto o = [](const std::optional<std::string>& s) { return s ? *s : std::string("-"); };
    return {o(t.titolo), o(t.artista), o(t.album), o(t.anno), o(t.commento)};
}

// What crea_audio.py writes into every tagged file.
const Cinque kPieno = {"Città di notte ☃ 𝄞", "Anna / Bea", "Àlbum più lungo", "2003", "Commento è ✓"};
const Cinque kNessuno = {"-", "-", "-", "-", "-"};

// The formats crea_audio.py makes, and the extension each file gets.
struct Formato {
    const char* nome;
    const char* estensione;
};
constexpr std::array<Formato, 13> kFormati = {{{"flac", "flac"},
                                               {"oga", "oga"},
                                               {"ogg", "ogg"},
                                               {"opus", "opus"},
                                               {"spx", "spx"},
                                               {"m4a", "m4a"},
                                               {"wma", "wma"},
                                               {"ape", "ape"},
                                               {"wv", "wv"},
                                               {"mpc", "mpc"},
                                               {"aiff", "aiff"},
                                               {"wav", "wav"},
                                               {"wav-info", "wav"}}};

class TagAudio : public ::testing::Test {
protected:
    void SetUp() override {
        char modello[] = "/tmp/rubricanto-tag-audio-XXXXXX";
        ASSERT_NE(mkdtemp(modello), nullptr);
        radice = std::string(modello) + "/";
    }
    void TearDown() override { fs::remove_all(radice); }

    // Makes `nome` with crea_audio.py; the extra arguments pass on.
    bool Crea(const std::string& formato, const std::string& nome, std::vector<std::string> altri = {}) {
        std::vector<std::string> argomenti = {"/usr/bin/python3", RUBRICANTO_CREA_AUDIO, formato, radice + nome};
        argomenti.insert(argomenti.end(), altri.begin(), altri.end());
        const pid_t figlio = fork();
        if (figlio == 0) {
            std::vector<char*> argv;
            for (auto& a : argomenti) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int stato = 0;
        return figlio > 0 && waitpid(figlio, &stato, 0) == figlio && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
    }

    std::string Contenuto(const std::string& nome) {
        std::ifstream f(radice + nome, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    void Scrivi(const std::string& nome, const std::string& contenuto) {
        std::ofstream(radice + nome, std::ios::binary) << contenuto;
    }

    // What the walk reads of a file asked as the format of its extension.
    FattiFile Leggi(const std::string& nome) {
        RichiestaFile richiesta;
        richiesta.tag = FormatoDaEstensione(fs::path(nome).extension().string().substr(1));
        FattiFile fatti;
        posix.Leggi(radice, nome, richiesta, fatti);
        return fatti;
    }

    std::string radice;
    PosixFileSystem posix;
};

TEST_F(TagAudio, EveryFormatTaggedByIndependentToolsIsReadWhole) {
    for (const Formato& f : kFormati) {
        SCOPED_TRACE(f.nome);
        const std::string pieno = std::string("pieno-") + f.nome + "." + f.estensione;
        const std::string vuoto = std::string("vuoto-") + f.nome + "." + f.estensione;
        ASSERT_TRUE(Crea(f.nome, pieno)) << "scripts/dipendenze test installs the encoders and mutagen";
        ASSERT_TRUE(Crea(f.nome, vuoto, {"--vuoto"}));

        const FattiFile letto = Leggi(pieno);
        EXPECT_TRUE(letto.letti);
        EXPECT_EQ(letto.tag.esito, TestiTag::Esito::Letto);
        EXPECT_EQ(Testi(letto.tag), kPieno);
        // No tail is read for these formats.
        EXPECT_EQ(letto.coda.esito, CodaFile::Esito::Errore);
        EXPECT_TRUE(letto.coda.errore.empty());
        EXPECT_EQ(Testi(Leggi(vuoto).tag), kNessuno);

        // The same bytes in memory (as the fuzz target reads them) give the same texts.
        TestiTag inMemoria;
        LeggiTagAudio(Contenuto(pieno), FormatoDaEstensione(f.estensione), inMemoria);
        EXPECT_EQ(Testi(inMemoria), kPieno);
    }
}

// Cut short at many points, and with a run of bytes spoiled across the
// tag: no crash, no failure, and each text either whole or absent (or, when
// a text's own bytes were spoiled, still well-formed UTF-8).
TEST_F(TagAudio, DamagedFilesGiveWhatCanBeReadOfThem) {
    for (const Formato& f : kFormati) {
        SCOPED_TRACE(f.nome);
        const std::string nome = std::string("pieno.") + f.estensione;
        ASSERT_TRUE(Crea(f.nome, nome));
        const std::string intero = Contenuto(nome);
        for (int parte = 0; parte < 16; ++parte) {
            const std::size_t taglio = intero.size() * static_cast<std::size_t>(parte) / 16;
            SCOPED_TRACE(taglio);
            Scrivi(nome, intero.substr(0, taglio));
            const TestiTag corto = Leggi(nome).tag;
            EXPECT_NE(corto.esito, TestiTag::Esito::Errore);
            const Cinque testi = Testi(corto);
            for (std::size_t i = 0; i < testi.size(); ++i)
                EXPECT_TRUE(testi[i] == "-" || testi[i] == kPieno[i]) << testi[i];

            std::string guasto = intero;
            for (std::size_t i = taglio; i < std::min(guasto.size(), taglio + 24); ++i) guasto[i] = '\xFF';
            Scrivi(nome, guasto);
            const TestiTag rovinato = Leggi(nome).tag;
            EXPECT_NE(rovinato.esito, TestiTag::Esito::Errore);
            for (const std::string& t : Testi(rovinato)) EXPECT_TRUE(test::Utf8Corretto(t)) << t;
        }
    }
}

TEST_F(TagAudio, EmptyMisnamedAndLargeFiles) {
    // A zero-byte file of every extension: no tag, no failure.
    for (const Formato& f : kFormati) {
        const std::string nome = std::string("zero.") + f.estensione;
        Scrivi(nome, "");
        const FattiFile fatti = Leggi(nome);
        EXPECT_TRUE(fatti.letti) << nome;
        EXPECT_EQ(fatti.tag.esito, TestiTag::Esito::Nessuno) << nome;
        EXPECT_EQ(Testi(fatti.tag), kNessuno) << nome;
    }
    // An extension that lies: an Opus file named .flac and an MP4 named
    // .wma have no tag of the named format; in Ogg the codec inside is
    // found whatever the extension says.
    ASSERT_TRUE(Crea("opus", "opus.flac"));
    EXPECT_EQ(Testi(Leggi("opus.flac").tag), kNessuno);
    ASSERT_TRUE(Crea("m4a", "m4a.wma"));
    EXPECT_EQ(Testi(Leggi("m4a.wma").tag), kNessuno);
    for (const char* nome : {"opus.ogg", "flac.ogg", "vorbis.opus", "speex.oga"}) {
        const std::string formato = std::string(nome).substr(0, std::string(nome).find('.'));
        ASSERT_TRUE(Crea(formato == "vorbis" ? "ogg" : formato == "speex" ? "spx" : formato == "flac" ? "oga" : formato,
                         nome));
        EXPECT_EQ(Testi(Leggi(nome).tag), kPieno) << nome;
    }
    // A cover of several megabytes before or after the texts.
    for (const char* formato : {"flac", "opus", "m4a"}) {
        const std::string nome = std::string("copertina.") + (std::string(formato) == "m4a" ? "m4a" : formato);
        ASSERT_TRUE(Crea(formato, nome, {"--copertina", std::to_string(6 * 1024 * 1024)}));
        EXPECT_GT(fs::file_size(radice + nome), 6u * 1024 * 1024);
        EXPECT_EQ(Testi(Leggi(nome).tag), kPieno) << nome;
    }
}

// The file is read in blocks of 16 KiB with smaller reads served from the
// last block: covers that end just before, at and past a block's end, and
// one spanning blocks, leave the texts to be found where they are, the same
// as from the whole file in memory.
TEST_F(TagAudio, CoversAcrossTheReadBlocksLeaveTheTextsWhole) {
    for (const char* formato : {"flac", "opus", "m4a"}) {
        for (const int cover : {16 * 1024 - 300, 16 * 1024 - 40, 16 * 1024 + 40, 40 * 1024}) {
            const std::string nome = std::string("copertina-") + std::to_string(cover) + "." + formato;
            SCOPED_TRACE(nome);
            ASSERT_TRUE(Crea(formato, nome, {"--copertina", std::to_string(cover)}));
            EXPECT_EQ(Testi(Leggi(nome).tag), kPieno);
            TestiTag inMemoria;
            LeggiTagAudio(Contenuto(nome), FormatoDaEstensione(formato), inMemoria);
            EXPECT_EQ(Testi(inMemoria), kPieno);
        }
    }
}

// The readers that step over covers give what TagLib's own classes give:
// for every format they serve on whole files with and without a tag and
// with covers, and for MP4 also on files cut short or spoiled anywhere.
TEST_F(TagAudio, ReadersSteppingOverCoversAgreeWithTagLib) {
    const auto confronta = [](const std::string& contenuto, const char* estensione) {
        TestiTag snello, taglib;
        LeggiTagAudio(contenuto, FormatoDaEstensione(estensione), snello);
        LeggiTagAudioConTagLib(contenuto, FormatoDaEstensione(estensione), taglib);
        EXPECT_EQ(snello.esito, taglib.esito);
        EXPECT_EQ(Testi(snello), Testi(taglib));
    };
    for (const char* formato : {"flac", "ogg", "opus", "m4a"}) {
        SCOPED_TRACE(formato);
        const std::string estensione = formato;
        ASSERT_TRUE(Crea(formato, "pieno." + estensione));
        ASSERT_TRUE(Crea(formato, "vuoto." + estensione, {"--vuoto"}));
        ASSERT_TRUE(Crea(formato, "copertina." + estensione, {"--copertina", "70000"}));
        for (const char* nome : {"pieno.", "vuoto.", "copertina."}) confronta(Contenuto(nome + estensione), formato);
    }
    const std::string intero = Contenuto("copertina.m4a");
    for (int parte = 0; parte < 64; ++parte) {
        const std::size_t taglio = intero.size() * static_cast<std::size_t>(parte) / 64;
        SCOPED_TRACE(taglio);
        confronta(intero.substr(0, taglio), "m4a");
        std::string guasto = intero;
        for (std::size_t i = taglio; i < std::min(guasto.size(), taglio + 8); ++i) guasto[i] = '\xFF';
        confronta(guasto, "m4a");
    }
}

// A FLAC file that also carries an ID3v2 tag: each text from the Vorbis
// comment when it has it, else from the ID3v2 tag.
TEST_F(TagAudio, FlacTakesEachTextFromItsVorbisCommentThenItsID3v2Tag) {
    ASSERT_TRUE(Crea("flac", "a.flac", {"--testi", R"({"titolo": "Dal commento", "artisti": [""], "album": "",
        "data": "", "commento": ""})"}));
    const pid_t figlio = fork();
    if (figlio == 0) {
        const std::string percorso = radice + "a.flac";
        execl("/usr/bin/python3", "/usr/bin/python3", "-c",
              "import sys\nfrom mutagen.id3 import ID3, TIT2, TPE1, TDRC\nt = ID3()\n"
              "t.add(TIT2(encoding=3, text='Dal tag ID3v2'))\nt.add(TPE1(encoding=1, text='Artista ID3v2 𝄞'))\n"
              "t.add(TDRC(encoding=3, text='1999'))\nt.save(sys.argv[1])\n",
              percorso.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    EXPECT_EQ(Testi(Leggi("a.flac").tag), (Cinque{"Dal commento", "Artista ID3v2 𝄞", "-", "1999", "-"}));
}

}  // namespace
}  // namespace rubricanto
