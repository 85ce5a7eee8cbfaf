// The command line over real folders and files: arguments, settings, the
// five output kinds, refusals and exit statuses.

#include "batch/batch.h"
#include "batch/segnali.h"

#include "platform/file_system_posix.h"
#include "platform/collazione_icu.h"
#include "support/finti.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <regex>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <thread>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rubricanto {
namespace {

namespace fs = std::filesystem;

std::string Leggi(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void Scrivi(const fs::path& p, std::string_view contenuto, std::int64_t modifica = 1054130586) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contenuto;
    const timespec tempi[2] = {{modifica, 0}, {modifica, 0}};
    utimensat(AT_FDCWD, p.c_str(), tempi, 0);
}

std::string Tag(const std::string& titolo) {
    std::string t = "TAG" + titolo;
    t.resize(128, '\0');
    return t;
}

class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        char modello[] = "/tmp/rubricanto-batch-XXXXXX";
        ASSERT_NE(mkdtemp(modello), nullptr);
        radice = modello;
        albero = radice / "Musica";
        Scrivi(albero / "song.mp3", std::string(4211 - 128, 'x') + Tag("Title"));
        Scrivi(albero / "Rock" / "a;b & c.mp3", std::string(300, 'y') + Tag("Perch\xe9"));
        Scrivi(albero / "Rock" / "#1 100%.mp3", "z");
        Scrivi(albero / "Rock" / ".nascosto.mp3", "z");
        Scrivi(albero / "note.txt", "z");
        impostazioni = radice / "imp.txt";
        Scrivi(impostazioni,
               "# settings of a test\n"
               "FASE1_DIRECTORY=" + albero.string() + "\r\n"
               "FASE1_VOLUME=dati\n"
               "\n"
               "FASE1_SOTTODIRECTORY=TRUE\n"
               "FASE2_TIPOFILE=MP3\n"
               "fase2_ordinamento=Provenienza\n"
               "FASE3_CONTENUTI= Nome file;Dimensione;Titolo;\n"
               "FASE3_LUNGHEZZA=Variabile\n"
               "FASE4_CANCELLALISTA=TRUE\n"
               "FASE4_INTESTAZIONE=TRUE\n"
               "FASE4_SEPARATORE=#9\n");
    }
    void TearDown() override { fs::remove_all(radice); }

    int Esegui(std::vector<std::string> argomenti, FileSystem* altro = nullptr) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        batch::Servizi servizi{altro != nullptr ? *altro : posix, orologio, locale, *collazione, radice.string(),
                               radice.string(), out, err};
        const int esito = batch::Esegui(argomenti, servizi);
        const auto prendi = [](std::FILE* f) {
            std::fflush(f);
            std::rewind(f);
            std::string s;
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) s.append(buffer, n);
            std::fclose(f);
            return s;
        };
        uscita = prendi(out);
        errori = prendi(err);
        return esito;
    }

    fs::path radice;
    fs::path albero;
    fs::path impostazioni;
    PosixFileSystem posix;
    test::OrologioFinto orologio;
    test::LocaleFinto locale;
    test::CollazioneSemplice semplice;
    Collazione* collazione = &semplice;
    std::string uscita;
    std::string errori;
};

TEST_F(Batch, ListGoesToStandardOutputAsTheTextFileWouldHoldIt) {
    ASSERT_EQ(Esegui({impostazioni}), 0) << errori;
    EXPECT_EQ(uscita,
              "Nome file\tDimensione\tTitolo\t\r\n"
              "song.mp3\t   4.211\tTitle\t\r\n"
              "#1 100%.mp3\t       1\t\t\r\n"
              "a;b & c.mp3\t     428\tPerché\t\r\n"
              "TOT = 3\t\t\t\r\n");
    EXPECT_EQ(errori, "");

    const fs::path testo = radice / "lista.txt";
    ASSERT_EQ(Esegui({impostazioni, "--save", "text", testo}), 0);
    EXPECT_EQ(errori, "Salvataggio effettuato.\n");
    const std::string salvato = Leggi(testo);
    ASSERT_EQ(Esegui({impostazioni}), 0);
    EXPECT_EQ(salvato, uscita);
}

TEST_F(Batch, EveryOutputKind) {
    // Append: the list and an empty line after what the file held.
    const fs::path txt = radice / "vecchio.txt";
    Scrivi(txt, "prima\r\n\x1a");
    ASSERT_EQ(Esegui({impostazioni, "--save", "append", txt}), 0) << errori;
    ASSERT_EQ(Esegui({impostazioni}), 0);
    EXPECT_EQ(Leggi(txt), "prima\r\n" + uscita + "\r\n");

    // XML: well formed, grouped by folder.
    const fs::path xml = radice / "lista.xml";
    ASSERT_EQ(Esegui({impostazioni, "--save", "xml", xml}), 0) << errori;
    const std::string documento = Leggi(xml);
    xmlDocPtr doc = xmlReadMemory(documento.data(), static_cast<int>(documento.size()), "lista.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    EXPECT_NE(doc, nullptr) << documento;
    xmlFreeDoc(doc);
    EXPECT_NE(documento.find("<box nome=\"Rock\">\r\n\r\n<item>#1 100%.mp3</item>\r\n\r\n<item>a;b   c.mp3</item>"),
              std::string::npos)
        << documento;

    // HTML with links on the name field: the href opens the real file.
    const fs::path html = radice / "lista.htm";
    ASSERT_EQ(Esegui({impostazioni, "--save", "html-links", html, "--link", "Nome file"}), 0) << errori;
    const std::string pagina = Leggi(html);
    EXPECT_NE(pagina.find("<a CLASS=\"link_apri\" href=\"" + albero.string() + "/Rock/a;b%20%26%20c.mp3\">a;b &amp; c.mp3</a>"),
              std::string::npos)
        << pagina;
    EXPECT_EQ(pagina.find("[APRI]"), std::string::npos);

    ASSERT_EQ(Esegui({impostazioni, "--save", "html", html, "--yes"}), 0) << errori;
    EXPECT_EQ(Leggi(html).find("href=\"/"), std::string::npos);
}

TEST_F(Batch, RefusalsAndTheirExitStatus) {
    struct Caso {
        std::vector<std::string> argomenti;
        int esito;
        std::string messaggio;
    };
    const fs::path esistente = radice / "c'e.txt";
    Scrivi(esistente, "mio");
    const std::string imp = impostazioni;
    const std::vector<Caso> casi = {
        {{}, 2, "manca il file delle impostazioni"},
        {{imp, "--bogus"}, 2, "opzione sconosciuta: --bogus"},
        {{imp, "--save", "pdf", "x"}, 2, "tipo di output sconosciuto: pdf"},
        {{imp, "--link", "Nome file"}, 2, "--link vale solo con --save html-links"},
        {{imp, "--set", "FASE9=1"}, 2, "--set: chiave sconosciuta \"FASE9\""},
        {{imp, "--set", "FASE1_DIRECTORY=  "}, 2, "Attenzione, la directory di partenza non è specificata!"},
        {{imp, "--set", "FASE1_DIRECTORY=/non/esiste"}, 2, "Attenzione, la directory di partenza non esiste!"},
        {{imp, "--set", "FASE2_TIPOFILE=mp3;;wav"}, 2, "Attenzione, l'estensione dei file da ricercare non è corretta!"},
        {{imp, "--set", "FASE2_TIPOFILE="}, 2, "Attenzione, l'estensione dei file da ricercare non è specificata!"},
        {{imp, "--set", "FASE2_ORDINAMENTO=Alfabetico", "--save", "xml", (radice / "a.xml").string()}, 2,
         "Errore! Creare la lista con ordinamento PER DIRECTORY (fase 2)!"},
        {{imp, "--save", "append", (radice / "manca.txt").string()}, 2, "Errore! File non trovato!"},
        {{imp, "--save", "text", esistente}, 2, "Attenzione: il file esiste già! Sovrascriverlo?"},
        {{imp, "--save", "html-links", (radice / "l.htm").string(), "--link", "Percorso"}, 2,
         "--link: \"Percorso\" non è uno dei campi scelti"},
        {{imp, "--set", "FASE2_TIPOFILE=flac"}, 1, "ATTENZIONE! Nessun elemento trovato!"},
        {{imp, "--save", "text", "/dev/full", "--yes"}, 3, "Errore di scrittura nel file \"/dev/full\""},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(Esegui(c.argomenti), c.esito) << errori;
        EXPECT_NE(errori.find(c.messaggio), std::string::npos) << "got: " << errori;
    }
    EXPECT_EQ(Leggi(esistente), "mio");
    EXPECT_FALSE(fs::exists(radice / "a.xml"));
}

// A settings file that is no file, that would make the walk or the list go
// wrong, or that lacks a key the list needs: refused at once with the reason
// (exit 2), or read as the wizard would have written it.
TEST_F(Batch, SettingsFilesThatAreNoFilesOrLackWhatTheListNeeds) {
    ASSERT_EQ(Esegui({impostazioni}), 0) << errori;
    const std::string riferimento = uscita;
    const std::string testo = Leggi(impostazioni);
    const auto senza = [&testo](const std::string& riga) {
        std::string r = testo;
        r.erase(r.find(riga), riga.size());
        return r;
    };
    const fs::path fifo = radice / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path grande = radice / "grande.txt";
    Scrivi(grande, testo);
    fs::resize_file(grande, (16u << 20) + 1);
    const std::string non = "Impossibile leggere il file delle impostazioni \"";
    struct Caso {
        const char* nome;
        std::string percorso;   // empty: `contenuto` written to the settings file
        std::string contenuto;
        int esito;
        std::string errori;     // in full; for exit 0 the list is the reference
    };
    const std::string imp = impostazioni.string();
    const std::vector<Caso> casi = {
        {"a NUL byte in a value", "", "FASE1_DIRECTORY=" + albero.string() + std::string("\0/x", 3) + "\n" + testo, 2,
         imp + ":1: la riga contiene un byte NUL\n"},
        {"/dev/zero, which never ends", "/dev/zero", "", 2, non + "/dev/zero\": è un dispositivo, non un file regolare\n"},
        {"/dev/null", "/dev/null", "", 2, non + "/dev/null\": è un dispositivo, non un file regolare\n"},
        {"a folder", radice.string(), "", 2, non + radice.string() + "\": è una directory, non un file\n"},
        {"a FIFO no one writes to", fifo.string(), "", 2,
         non + fifo.string() + "\": è una FIFO (pipe con nome), non un file regolare\n"},
        {"past 16 MiB", grande.string(), "", 2,
         non + grande.string() + "\": è più grande di 16 MiB: non è un file di impostazioni\n"},
        {"a byte order mark, as Notepad writes", "", "\xEF\xBB\xBF" + testo, 0, ""},
        {"FASE3_LUNGHEZZA absent: variable widths", "", senza("FASE3_LUNGHEZZA=Variabile\n"), 0, ""},
        {"no field chosen", "", senza(" Nome file;Dimensione;Titolo;"), 2,
         "Attenzione, nessun dato selezionato!\n(FASE3_CONTENUTI: i campi della lista, ciascuno seguito da \";\")\n"},
        {"FASE3_CONTENUTI absent", "", senza("FASE3_CONTENUTI= Nome file;Dimensione;Titolo;\n"), 2,
         "Attenzione, nessun dato selezionato!\n(FASE3_CONTENUTI: i campi della lista, ciascuno seguito da \";\")\n"},
        {"a field that is none of the ten", "", testo + "FASE3_CONTENUTI= Nome File;\n", 2,
         "FASE3_CONTENUTI: \"Nome File\" non è un campo (Nome file, Dimensione, Data creazione, Percorso, Volume, "
         "Titolo, Artista, Album, Anno, Commento)\n"},
        {"fixed widths that give no field a column", "", testo + "FASE3_LUNGHEZZA=20\n", 2,
         "FASE3_LUNGHEZZA: nessuno dei campi scelti ha una larghezza (Variabile, oppure NOME(LARGHEZZA); per ogni "
         "campo)\n"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.percorso.empty()) Scrivi(impostazioni, c.contenuto);
        // No case may wait: past the deadline a writer ends a wait on the FIFO.
        int esito = -1;
        std::promise<void> finito;
        std::future<void> fine = finito.get_future();
        std::thread giro([&] {
            esito = Esegui({c.percorso.empty() ? imp : c.percorso});
            finito.set_value();
        });
        if (fine.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "still running after 10 s";
            close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        }
        giro.join();
        EXPECT_EQ(esito, c.esito) << errori;
        EXPECT_EQ(errori, c.errori);
        EXPECT_EQ(uscita, c.esito == 0 ? riferimento : "");
    }
}

// A target that cannot be saved to is found before any folder is walked:
// exit 2, the save's own words, nothing made.
TEST_F(Batch, EveryTargetIsCheckedBeforeTheWalk) {
    test::FileSystemFinto finto;
    finto.AggiungiFile("/m/a.mp3");
    const fs::path cartella = radice / "cartella";
    fs::create_directories(cartella);
    const fs::path file = radice / "file.txt";
    Scrivi(file, "mio");
    const std::string scrivere = "Impossibile scrivere nel file specificato:\n";
    const auto creare = [&](const fs::path& p, int codice) {
        return scrivere + "Impossibile creare il file \"" + p.string() + "\": " + std::strerror(codice) + "\n";
    };
    struct Caso {
        const char* tipo;
        std::string percorso;
        std::string errori;
    };
    const std::vector<Caso> casi = {
        {"text", "", scrivere + "il percorso del file è vuoto\n"},
        {"append", "", scrivere + "il percorso del file è vuoto\n"},
        {"text", cartella.string(), creare(cartella, EISDIR)},
        {"xml", cartella.string() + "/", creare(cartella.string() + "/", EISDIR)},
        {"append", cartella.string(), "Errore! File non trovato!\n"},
        {"html", (radice / "manca" / "l.htm").string(), creare(radice / "manca" / "l.htm", ENOENT)},
        {"append", (radice / "manca" / "l.txt").string(), "Errore! File non trovato!\n"},
        {"text", (file / "l.txt").string(), creare(file / "l.txt", ENOTDIR)},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + " \"" + c.percorso + "\"");
        finto.elencate.clear();
        EXPECT_EQ(Esegui({impostazioni, "--set", "FASE1_DIRECTORY=/m", "--save", c.tipo, c.percorso, "--yes"}, &finto), 2);
        EXPECT_EQ(errori, c.errori);
        EXPECT_TRUE(finto.elencate.empty()) << "walked " << finto.elencate.front();
    }
    EXPECT_EQ(Leggi(file), "mio");
    EXPECT_TRUE(fs::is_empty(cartella));
    EXPECT_FALSE(fs::exists(radice / "manca"));
}

// A file that takes the target's name while the list is being made is not
// replaced without --yes: the same words as before the walk, exit 2.
TEST_F(Batch, AFileThatTakesTheTargetsNameDuringTheWalkIsReplacedOnlyWithYes) {
    class NasceDurante : public test::FileSystemFinto {
    public:
        void Elenca(const std::string& directory, std::vector<std::string>& file,
                    std::vector<std::string>& sottodirectory) override {
            if (!bersaglio.empty()) Scrivi(bersaglio, "di un altro");
            FileSystemFinto::Elenca(directory, file, sottodirectory);
        }
        fs::path bersaglio;
    } finto;
    finto.AggiungiFile("/m/a.mp3");
    for (const char* tipo : {"text", "html", "xml"}) {
        SCOPED_TRACE(tipo);
        finto.bersaglio = radice / (std::string("nuovo.") + tipo);
        const std::vector<std::string> argomenti = {impostazioni, "--set", "FASE1_DIRECTORY=/m", "--save", tipo,
                                                    finto.bersaglio.string()};
        EXPECT_EQ(Esegui(argomenti, &finto), 2);
        EXPECT_EQ(errori, "Attenzione: il file esiste già! Sovrascriverlo?\n(usare --yes per sostituirlo)\n");
        EXPECT_EQ(Leggi(finto.bersaglio), "di un altro");
        fs::remove(finto.bersaglio);
        std::vector<std::string> conSi = argomenti;
        conSi.push_back("--yes");
        EXPECT_EQ(Esegui(conSi, &finto), 0) << errori;
        EXPECT_NE(Leggi(finto.bersaglio), "di un altro");
    }
    // Nothing left behind but the targets.
    std::vector<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(radice)) nomi.push_back(voce.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    EXPECT_EQ(nomi, (std::vector<std::string>{"Musica", "imp.txt", "nuovo.html", "nuovo.text", "nuovo.xml"}));
}

// While the settings file is read, a read that waits (a share that does
// not answer; here an empty pipe) ends with the first SIGTERM instead of
// being started again, and the flag says why; afterwards the handlers that
// are still there start calls again as before. In a child process of one
// thread, as the program is when it reads its settings.
TEST(Segnali, AReadThatWaitsEndsWithTheFirstSignalWhileTheSettingsAreRead) {
    int pronto[2];
    int vuoto[2];
    ASSERT_EQ(pipe2(pronto, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(vuoto, O_CLOEXEC), 0);
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        const std::atomic<int>& segnale = batch::SegnaliDiArresto();
        ssize_t letti = 0;
        int codice = 0;
        {
            const batch::ChiamateInterrompibili interrompibili;
            alarm(10);  // the deadline: SIGALRM ends a read that was started again
            char c = 0;
            static_cast<void>(write(pronto[1], &c, 1));
            letti = read(vuoto[0], &c, 1);
            codice = errno;
        }
        struct sigaction intatto {};
        sigaction(SIGINT, nullptr, &intatto);
        const bool ok = letti == -1 && codice == EINTR && segnale.load() == SIGTERM &&
                        (intatto.sa_flags & SA_RESTART) != 0;
        _exit(ok ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(read(pronto[0], &c, 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(figlio, SIGTERM);
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    EXPECT_TRUE(WIFEXITED(stato)) << "ended by signal " << WTERMSIG(stato);
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    for (const int fd : {pronto[0], pronto[1], vuoto[0], vuoto[1]}) close(fd);
}

TEST_F(Batch, SettingsFileErrorsNameTheirLine) {
    Scrivi(impostazioni, "FASE1_DIRECTORY=/tmp\n\n# ok\nFASE7=x\n");
    EXPECT_EQ(Esegui({impostazioni}), 2);
    EXPECT_EQ(errori, impostazioni.string() + ":4: chiave sconosciuta \"FASE7\"\n");
    Scrivi(impostazioni, "FASE1_DIRECTORY\n");
    EXPECT_EQ(Esegui({impostazioni}), 2);
    EXPECT_EQ(errori, impostazioni.string() + ":1: manca il segno \"=\"\n");
    EXPECT_EQ(Esegui({(radice / "nessuno.txt").string()}), 2);
}

TEST_F(Batch, RelativeAndHomeStartDirectoriesAndOverrides) {
    // Home and working directory are both the temporary root here.
    for (const std::string d : {"~/Musica", "Musica", "./Musica/"}) {
        EXPECT_EQ(Esegui({impostazioni, "--set", "FASE1_DIRECTORY=" + d, "--set", "FASE1_SOTTODIRECTORY=FALSE"}), 0)
            << d << errori;
        EXPECT_NE(uscita.find("song.mp3"), std::string::npos);
        EXPECT_EQ(uscita.find("Rock"), std::string::npos);
    }
}

// A folder that cannot be read is left out: its line on standard error,
// the list of the rest saved, and the status that says something is
// missing. An unreadable start folder is the run's failure: no list.
TEST_F(Batch, AFolderThatCannotBeReadIsLeftOutAndTheListOfTheRestSaved) {
    test::FileSystemFinto finto;
    finto.AggiungiFile("/m/a.mp3");
    finto.AggiungiFile("/m/b/c.mp3");
    finto.AggiungiFile("/m/d/e.mp3");
    finto.RendiIlleggibile("/m/b/");
    const std::vector<std::string> salva = {"--set", "FASE1_DIRECTORY=/m", "--set", "FASE3_CONTENUTI= Nome file;",
                                            "--save", "text", (radice / "x.txt").string()};
    std::vector<std::string> argomenti = {impostazioni.string()};
    argomenti.insert(argomenti.end(), salva.begin(), salva.end());
    EXPECT_EQ(Esegui(argomenti, &finto), 3);
    EXPECT_EQ(errori,
              "Impossibile aprire la directory \"/m/b/\" (lasciata fuori dalla lista)\nSalvataggio effettuato.\n");
    EXPECT_EQ(Leggi(radice / "x.txt"), "Nome file\t\r\na.mp3\t\r\ne.mp3\t\r\nTOT = 2\t\r\n");

    finto.RendiIlleggibile("/m/");
    fs::remove(radice / "x.txt");
    EXPECT_EQ(Esegui(argomenti, &finto), 3);
    EXPECT_EQ(errori, "Impossibile aprire la directory \"/m/\"\n");
    EXPECT_FALSE(fs::exists(radice / "x.txt"));
}

TEST_F(Batch, SubfoldersAreWalkedInTheOrderOfTheirBracketedNames) {
    const fs::path fratelli = radice / "Fratelli";
    for (const char* d : {"Rock", "Rock 2", "Rock_old", "Rock-Live", "Rock.x", "a", "a b"})
        Scrivi(fratelli / d / "x.mp3", "z");
    CollazioneIcu italiana("it_IT");
    collazione = &italiana;
    ASSERT_EQ(Esegui({impostazioni, "--set", "FASE1_DIRECTORY=" + fratelli.string(), "--set",
                      "FASE3_CONTENUTI= Percorso;", "--set", "FASE4_INTESTAZIONE=FALSE"}),
              0)
        << errori;
    std::string atteso;
    for (const char* d : {"a b", "a", "Rock 2", "Rock_old", "Rock-Live", "Rock.x", "Rock"})
        atteso += (fratelli / d).string() + "/\t\r\n";
    EXPECT_EQ(uscita, atteso);
}

TEST_F(Batch, HelpAndVersion) {
    EXPECT_EQ(Esegui({"--version"}), 0);
    EXPECT_EQ(uscita, "1.0.2.2 (28/05/2003)\n");
    EXPECT_EQ(Esegui({"--help"}), 0);
    EXPECT_EQ(uscita.rfind("Uso: rubricanto-batch IMPOSTAZIONI", 0), 0u);
    EXPECT_NE(uscita.find("  FASE3_TAG_COMPLETI=TRUE\n                      se si cercano solo i file di un formato audio"),
              std::string::npos);
    EXPECT_NE(uscita.find("FASE3_ID3V2, il nome di prima, vale quando"), std::string::npos);
}

// ---- The line of progress ---------------------------------------------------------

// What the real rubricanto-batch writes to standard error when that is a
// terminal (a pseudo-terminal of the test's own), the list going nowhere.
std::string ErroriSuTerminale(const std::vector<std::string>& argomenti, int& stato) {
    int master = -1;
    const pid_t figlio = forkpty(&master, nullptr, nullptr, nullptr);
    if (figlio < 0) return "<forkpty: " + std::string(std::strerror(errno)) + ">";
    if (figlio == 0) {
        const int nulla = open("/dev/null", O_WRONLY);
        dup2(nulla, STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(RUBRICANTO_BATCH)};
        for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(RUBRICANTO_BATCH, argv.data());
        _exit(127);
    }
    std::string letto;
    char buffer[4096];
    // EIO once the child has closed its end.
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) letto.append(buffer, static_cast<std::size_t>(n));
    close(master);
    waitpid(figlio, &stato, 0);
    return letto;
}

TEST_F(Batch, TheLineOfProgressOnlyOnATerminalAndNotWithNoProgress) {
    const std::string lista = (radice / "lista.txt").string();
    // Standard error a file: no line.
    const std::string errori = (radice / "errori.txt").string();
    const std::string comando = std::string(RUBRICANTO_BATCH) + " '" + impostazioni.string() + "' --save text '" +
                                lista + "' 2>'" + errori + "' >/dev/null";
    ASSERT_EQ(std::system(comando.c_str()), 0);
    EXPECT_EQ(Leggi(errori), "Salvataggio effettuato.\n");
    fs::remove(lista);

    // A terminal of the test's own, where the machine gives one (a chroot
    // without /dev/pts does not).
    int stato = -1;
    const std::string terminale = ErroriSuTerminale({impostazioni.string(), "--save", "text", lista}, stato);
    if (terminale.rfind("<forkpty: ", 0) == 0) GTEST_SKIP() << "no pseudo-terminal here " << terminale;
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << terminale;
    // Rewritten in place: the facts of step 5 on one line, cleared at the end
    // before the outcome.
    const std::regex riga("\r\x1b\\[K[0-9.]+ file trovati, [0-9.]+ cartelle, [0-9]+:[0-9]{2} - " +
                          albero.string() + "/");
    EXPECT_TRUE(std::regex_search(terminale, riga)) << terminale;
    EXPECT_NE(terminale.find("\r\x1b[KSalvataggio effettuato."), std::string::npos) << terminale;

    fs::remove(lista);
    const std::string senza =
        ErroriSuTerminale({impostazioni.string(), "--save", "text", lista, "--no-progress"}, stato);
    EXPECT_EQ(senza.find("\x1b"), std::string::npos) << senza;
    EXPECT_NE(senza.find("Salvataggio effettuato."), std::string::npos) << senza;
}

// ---- The language of the messages --------------------------------------------

struct Lanciato {
    int stato = -1;
    std::string uscita;
    std::string errori;
};

// The real rubricanto-batch with the environment of this process (the C.UTF-8
// locale of the tests for numbers, dates and ordering) and `lingua` over it:
// "NAME=value" entries, or "NAME=" to take NAME away.
Lanciato Lancia(const std::vector<std::string>& argomenti, const std::vector<std::string>& lingua,
                const fs::path& cartella) {
    const std::string uscita = (cartella / "uscita.txt").string();
    const std::string errori = (cartella / "errori.txt").string();
    const pid_t figlio = fork();
    if (figlio == 0) {
        for (const char* v : {"LC_ALL", "LANGUAGE", "LC_MESSAGES", "LANG"}) unsetenv(v);
        const std::string locale = setlocale(LC_NUMERIC, nullptr);
        setenv("LANG", "C.UTF-8", 1);
        for (const char* v : {"LC_NUMERIC", "LC_TIME", "LC_COLLATE"}) setenv(v, locale.c_str(), 1);
        for (const std::string& v : lingua) {
            const auto uguale = v.find('=');
            if (uguale + 1 == v.size())
                unsetenv(v.substr(0, uguale).c_str());
            else
                setenv(v.substr(0, uguale).c_str(), v.substr(uguale + 1).c_str(), 1);
        }
        const int out = open(uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(RUBRICANTO_BATCH)};
        for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(RUBRICANTO_BATCH, argv.data());
        _exit(127);
    }
    Lanciato l;
    int stato = 0;
    waitpid(figlio, &stato, 0);
    l.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    l.uscita = Leggi(uscita);
    l.errori = Leggi(errori);
    return l;
}

struct Parlata {
    const char* nome;
    std::vector<std::string> ambiente;
    bool inglese;
};

// Italian, English, German (English: no German translation) and C (the
// design's Italian, LANGUAGE not read), as LANGUAGE and LC_MESSAGES say.
const std::vector<Parlata>& Parlate() {
    static const std::vector<Parlata> parlate = {
        {"italiano", {"LANGUAGE=it", "LC_MESSAGES=it_IT.UTF-8"}, false},
        {"inglese", {"LANGUAGE=en_GB:en", "LC_MESSAGES=en_US.UTF-8"}, true},
        {"tedesco", {"LANGUAGE=de", "LC_MESSAGES=de_DE.UTF-8"}, true},
        {"C", {"LANGUAGE=en", "LC_MESSAGES=C"}, false},
    };
    return parlate;
}

TEST_F(Batch, HelpAndAnErrorInEachLanguage) {
    for (const Parlata& p : Parlate()) {
        SCOPED_TRACE(p.nome);
        const Lanciato aiuto = Lancia({"--help"}, p.ambiente, radice);
        EXPECT_EQ(aiuto.stato, 0);
        EXPECT_EQ(aiuto.uscita.rfind(
                      p.inglese ? "Usage: rubricanto-batch SETTINGS [--set NAME=VALUE]... [--save KIND PATH]\n"
                                : "Uso: rubricanto-batch IMPOSTAZIONI [--set NOME=VALORE]... [--save TIPO PERCORSO]\n",
                      0),
                  0u)
            << aiuto.uscita;
        EXPECT_NE(aiuto.uscita.find(p.inglese ? "\nExit status: 0 done; 1 nothing found (no file written);"
                                              : "\nStato di uscita: 0 fatto; 1 nessun elemento trovato"),
                  std::string::npos);
        const Lanciato sbagliato = Lancia({"--nessuna"}, p.ambiente, radice);
        EXPECT_EQ(sbagliato.stato, 2);
        EXPECT_EQ(sbagliato.errori.rfind(
                      p.inglese ? "unknown option: --nessuna\nUsage: " : "opzione sconosciuta: --nessuna\nUso: ", 0),
                  0u)
            << sbagliato.errori;
        // A message of the platform's, the system's words in English too.
        const Lanciato assente = Lancia({(radice / "assente.txt").string()}, p.ambiente, radice);
        EXPECT_EQ(assente.stato, 2);
        if (p.inglese) {
            EXPECT_EQ(assente.errori, "Cannot read the settings file \"" + (radice / "assente.txt").string() +
                                          "\": No such file or directory\n");
        } else {
            EXPECT_EQ(assente.errori.rfind("Impossibile leggere il file delle impostazioni \"", 0), 0u)
                << assente.errori;
        }
    }
}

TEST_F(Batch, EveryKindOfListIsTheSameBytesWhateverLanguageTheMessagesAreIn) {
    struct Tipo {
        const char* nome;
        std::vector<std::string> altri;
    };
    const std::vector<Tipo> tipi = {{"text", {}}, {"html", {}},     {"html-links", {"--link", "Titolo"}},
                                    {"xml", {}},  {"catalogo", {}}, {"append", {}}};
    std::map<std::string, std::string> attesi;
    for (const Parlata& p : Parlate()) {
        SCOPED_TRACE(p.nome);
        const fs::path cartella = radice / p.nome;
        fs::create_directories(cartella);
        for (const Tipo& t : tipi) {
            const std::string lista = (cartella / (std::string("lista.") + t.nome)).string();
            if (std::string(t.nome) == "append") Scrivi(lista, "prima\r\n");
            std::vector<std::string> argomenti{impostazioni.string(), "--save", t.nome, lista};
            argomenti.insert(argomenti.end(), t.altri.begin(), t.altri.end());
            const Lanciato l = Lancia(argomenti, p.ambiente, cartella);
            EXPECT_EQ(l.stato, 0) << l.errori;
            // The messages in the language asked for.
            EXPECT_EQ(l.errori, p.inglese ? "List saved.\n" : "Salvataggio effettuato.\n") << t.nome;
            const std::string byte = Leggi(lista);
            EXPECT_FALSE(byte.empty());
            const auto [posto, nuovo] = attesi.emplace(t.nome, byte);
            if (!nuovo) {
                EXPECT_EQ(byte, posto->second) << t.nome;
            }
        }
        // Without --save, on standard output.
        const Lanciato l = Lancia({impostazioni.string()}, p.ambiente, cartella);
        const auto [posto, nuovo] = attesi.emplace("stdout", l.uscita);
        if (!nuovo) {
            EXPECT_EQ(l.uscita, posto->second);
        }
    }
    EXPECT_EQ(attesi.size(), 7u);
}

// ---- The ID3v2 choice -----------------------------------------------------------

std::string Sincronizzato(std::size_t n) {
    return {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F),
            static_cast<char>((n >> 7) & 0x7F), static_cast<char>(n & 0x7F)};
}

// An ID3v2.4 tag of Latin-1 (encoding 0) or UTF-8 (encoding 3) text frames.
std::string TagV2(const std::vector<std::pair<std::string, std::string>>& frame, char codifica = '\3') {
    std::string corpo;
    for (const auto& [id, testo] : frame) corpo += id + Sincronizzato(testo.size() + 1) + std::string(2, '\0') + codifica + testo;
    return std::string("ID3\x04\0\0", 6) + Sincronizzato(corpo.size()) + corpo;
}

class SceltaID3v2 : public Batch {
protected:
    void SetUp() override {
        Batch::SetUp();
        cartella = radice / "Tag";
        const std::string v1 = Tag("Titolo v1");
        std::string v1Album = v1;
        v1Album.replace(63, 8, "Album v1");
        // A size past the end of the file, and an album frame longer than what is left of it.
        const std::string rotto = TagV2({{"TIT2", "Letto"}}).substr(0, 6) + Sincronizzato(900000) +
                                  TagV2({{"TIT2", "Letto"}}).substr(10) + "TALB" + Sincronizzato(5000) +
                                  std::string("\0\0\3Tagli", 8);
        testa = {
            {"v2 e v1.mp3", TagV2({{"TIT2", "Titolo ID3v2 più lungo di trenta caratteri"}, {"TPE1", "Artista ☃"},
                                   {"TALB", "Album"}, {"TDRC", "2003-05-28"}, {"COMM", std::string("ita\0Nota", 8)}})},
            {"solo v2.mp3", TagV2({{"TIT2", "Solo ID3v2"}, {"TPE1", std::string("Uno\0Due", 7)}})},
            {"rotto.mp3", rotto},
        };
        for (const auto& [nome, tag] : testa)
            Scrivi(cartella / nome, tag + std::string(200, 'a') +
                                        (nome == "solo v2.mp3" ? "" : nome == "rotto.mp3" ? v1Album : v1));
        Scrivi(cartella / "solo v1.mp3", std::string(200, 'a') + v1);
        Scrivi(cartella / "nessuno.mp3", std::string(200, 'a'));
        Scrivi(impostazioni,
               "FASE1_DIRECTORY=" + cartella.string() + "\n"
               "FASE1_SOTTODIRECTORY=TRUE\n"
               "FASE2_TIPOFILE=*.mp3;\n"
               "FASE2_ORDINAMENTO=Provenienza\n"
               "FASE3_CONTENUTI= Nome file;Dimensione;Data creazione;Percorso;Volume;Titolo;Artista;Album;Anno;Commento;\n"
               "FASE3_LUNGHEZZA=Variabile\n"
               "FASE4_CANCELLALISTA=TRUE\n"
               "FASE4_INTESTAZIONE=TRUE\n"
               "FASE4_SEPARATORE=;\n");
    }

    // Every output kind, as bytes, for the settings with `scelta` added
    // (nothing: the key absent).
    std::vector<std::string> Uscite(const std::vector<std::string>& scelta) {
        std::vector<std::string> r;
        const auto con = [&](std::vector<std::string> a) {
            a.insert(a.begin(), impostazioni.string());
            a.insert(a.end(), scelta.begin(), scelta.end());
            return a;
        };
        EXPECT_EQ(Esegui(con({})), 0) << errori;
        r.push_back(uscita);
        const fs::path file = radice / "uscita";
        for (const char* tipo : {"html", "html-links", "xml"}) {
            EXPECT_EQ(Esegui(con({"--save", tipo, file.string(), "--yes"})), 0) << errori;
            r.push_back(Leggi(file));
        }
        Scrivi(file, "prima\r\n");
        EXPECT_EQ(Esegui(con({"--save", "append", file.string()})), 0) << errori;
        r.push_back(Leggi(file));
        return r;
    }

    // Puts zeros over the ID3v2 tags, keeping every size and time.
    void CancellaTagV2() {
        for (const auto& [nome, tag] : testa) {
            std::string c = Leggi(cartella / nome);
            c.replace(0, tag.size(), std::string(tag.size(), '\0'));
            Scrivi(cartella / nome, c);
        }
    }

    fs::path cartella;
    std::vector<std::pair<std::string, std::string>> testa;
};

TEST_F(SceltaID3v2, OffEveryOutputIsTheOneTheID3v1BlocksGive) {
    const std::vector<std::string> assente = Uscite({});
    ASSERT_EQ(assente.size(), 5u);
    EXPECT_NE(assente[0].find(";Titolo v1;"), std::string::npos) << assente[0];
    EXPECT_EQ(assente[0].find("ID3v2"), std::string::npos) << assente[0];
    // Only the exact "TRUE" is the choice.
    for (const char* valore : {"FASE3_ID3V2=FALSE", "FASE3_ID3V2=true", "FASE3_ID3V2= TRUE"})
        EXPECT_EQ(Uscite({"--set", valore}), assente) << valore;

    // The same files without their ID3v2 tags give the same bytes, off and
    // on: with the choice off nothing of an ID3v2 tag reaches an output.
    CancellaTagV2();
    EXPECT_EQ(Uscite({}), assente);
    EXPECT_EQ(Uscite({"--set", "FASE3_ID3V2=TRUE"}), assente);
}

TEST_F(SceltaID3v2, OnTheFullTextsReachEveryOutput) {
    Scrivi(impostazioni, Leggi(impostazioni) + "FASE3_ID3V2=TRUE\n");
    const std::vector<std::string> uscite = Uscite({});
    const std::string& testo = uscite[0];
    const auto riga = [&](const std::string& nome) {
        const auto inizio = testo.find(nome + ";");
        return inizio == std::string::npos ? std::string() : testo.substr(inizio, testo.find("\r\n", inizio) - inizio);
    };
    const auto tag = [&](const std::string& nome) {
        // The five fields after name, size, date, path and volume.
        std::string r = riga(nome);
        for (int i = 0; i < 5 && !r.empty(); ++i) r.erase(0, r.find(';') + 1);
        return r;
    };
    EXPECT_EQ(tag("v2 e v1.mp3"), "Titolo ID3v2 più lungo di trenta caratteri;Artista ☃;Album;2003;Nota;");
    EXPECT_EQ(tag("solo v2.mp3"), "Solo ID3v2;Uno / Due;;;;");
    // A size past the end of the file and a frame cut by it: the title is
    // read, the album comes from the ID3v1 block.
    EXPECT_EQ(tag("rotto.mp3"), "Letto;;Album v1;;;");
    EXPECT_EQ(tag("solo v1.mp3"), "Titolo v1;;;;;");
    EXPECT_EQ(tag("nessuno.mp3"), ";;;;;");
    // The pages and the appended list (the XML tree holds names only).
    for (std::size_t i : {1, 2, 4})
        EXPECT_NE(uscite[i].find("Titolo ID3v2 più lungo di trenta caratteri"), std::string::npos) << uscite[i];
}

}  // namespace
}  // namespace rubricanto
