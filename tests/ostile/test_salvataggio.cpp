// A save that nothing cuts in half: rubricanto-batch killed at any instant
// of a run, stopped by SIGINT, SIGTERM or SIGHUP, and saving to targets of
// every sort (links, hard links, private files, FIFOs, the standard output).

#include "albero_ostile.h"
#include "batch_prova.h"
#include "controlli.h"

#include "platform/scrittura_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rubricanto {
namespace {

using test::Voci;

using Orologio = std::chrono::steady_clock;

// rubricanto-batch as a child process, its standard error caught.
class Processo {
public:
    // `uscita`: where its standard output goes (-1: /dev/null);
    // `limiteFile`: the size its files may not grow past (RLIMIT_FSIZE; 0:
    // none), with SIGXFSZ as a new process has it (it would kill it).
    Processo(const std::vector<std::string>& argomenti, int uscita = -1, rlim_t limiteFile = 0) {
        int tubo[2];
        if (pipe2(tubo, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limite{limiteFile, limiteFile};
            if (limiteFile > 0 && setrlimit(RLIMIT_FSIZE, &limite) != 0) _exit(126);
            const int nulla = open("/dev/null", O_WRONLY);
            dup2(uscita >= 0 ? uscita : nulla, STDOUT_FILENO);
            dup2(tubo[1], STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(RUBRICANTO_BATCH)};
            for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(RUBRICANTO_BATCH, argv.data());
            _exit(127);
        }
        close(tubo[1]);
        m_errori = tubo[0];
        m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
    }
    ~Processo() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            Attendi();
        }
        close(m_errori);
        if (m_pidfd >= 0) close(m_pidfd);
    }
    Processo(const Processo&) = delete;
    Processo& operator=(const Processo&) = delete;

    pid_t Pid() const { return m_pid; }

    // Waits up to `ms` milliseconds for the process to end; true when it has.
    bool FinitoEntro(int ms) const {
        pollfd p{m_pidfd, POLLIN, 0};
        return m_pidfd >= 0 && poll(&p, 1, ms) == 1;
    }

    // Bytes the process has written so far (its write calls), 0 when unknown.
    std::uint64_t Scritti() const {
        std::ifstream io("/proc/" + std::to_string(m_pid) + "/io");
        std::string chiave;
        std::uint64_t valore = 0;
        while (io >> chiave >> valore)
            if (chiave == "wchar:") return valore;
        return 0;
    }

    // Waits until it has written `byte` bytes or ended; false when it ended first.
    bool AttendiScritti(std::uint64_t byte) const {
        while (Scritti() < byte)
            if (FinitoEntro(1)) return false;
        return true;
    }

    // Once it has written `byte` bytes, holds it still (SIGSTOP) and says
    // whether it is still writing: fewer than `totale` bytes written, so its
    // save has not reached the rename. A signal sent now is handled by the
    // save once the process goes on (Riprendi), however busy the machine is.
    bool FermaDuranteLaScrittura(std::uint64_t byte, std::uint64_t totale) const {
        if (!AttendiScritti(byte)) return false;
        kill(m_pid, SIGSTOP);
        while (Stato() != 'T')
            if (FinitoEntro(1)) return false;
        return Scritti() < totale;
    }
    void Riprendi() const { kill(m_pid, SIGCONT); }

    // Waits until the process catches SIGINT, SIGTERM and SIGHUP (its
    // handlers are installed); false when it ended first.
    bool AttendiGestori() const {
        const unsigned long long attesi = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1)) | (1ull << (SIGHUP - 1));
        for (;;) {
            std::ifstream stato("/proc/" + std::to_string(m_pid) + "/status");
            std::string riga;
            while (std::getline(stato, riga))
                if (riga.rfind("SigCgt:", 0) == 0 && (std::stoull(riga.substr(7), nullptr, 16) & attesi) == attesi)
                    return true;
            if (FinitoEntro(1)) return false;
        }
    }

    struct Fine {
        int stato = -1;    // exit status, or -1
        int segnale = 0;   // the signal that ended it, or 0
        std::string errori;
    };
    Fine Attendi() {
        Fine f;
        int s = 0;
        while (waitpid(m_pid, &s, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        if (WIFEXITED(s)) f.stato = WEXITSTATUS(s);
        if (WIFSIGNALED(s)) f.segnale = WTERMSIG(s);
        char buf[4096];
        for (ssize_t n; (n = read(m_errori, buf, sizeof buf)) > 0;) f.errori.append(buf, static_cast<std::size_t>(n));
        return f;
    }

private:
    // The state letter of /proc/PID/stat ('T' when stopped).
    char Stato() const {
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
        std::string riga;
        std::getline(stat, riga);
        const auto chiusa = riga.rfind(')');
        return chiusa == std::string::npos || chiusa + 2 >= riga.size() ? '?' : riga[chiusa + 2];
    }

    pid_t m_pid = -1;
    int m_pidfd = -1;
    int m_errori = -1;
};

// A tree whose list (each name in a column of 2000 characters) is about
// 20 MB, an old list to save over, and the new list as an uninterrupted
// run writes it.
class Salvataggio : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_cartella = new test::CartellaTemporanea;
        const std::string& c = s_cartella->Percorso();
        const std::string radice = c + "Musica/";
        mkdir(radice.c_str(), 0755);
        for (int d = 0; d < 40; ++d) {
            const std::string cartella = radice + "disco " + std::to_string(d) + "/";
            mkdir(cartella.c_str(), 0755);
            for (int i = 0; i < 250; ++i) {
                const int fd = open((cartella + "brano " + std::to_string(i) + ".mp3").c_str(),
                                    O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                close(fd);
            }
        }
        s_impostazioni = c + "impostazioni.txt";
        test::ScriviFile(s_impostazioni, "FASE1_DIRECTORY=" + radice +
                                             "\nFASE1_SOTTODIRECTORY=TRUE\nFASE2_TIPOFILE=*.mp3\n"
                                             "FASE2_ORDINAMENTO=Provenienza\nFASE3_CONTENUTI= Nome file;\n"
                                             "FASE3_LUNGHEZZA=Nome file(2000);\n");
        mkdir((c + "riferimento").c_str(), 0755);
        const auto inizio = Orologio::now();
        Processo p({s_impostazioni, "--save", "text", c + "riferimento/lista.txt"});
        const Processo::Fine f = p.Attendi();
        s_durata = std::chrono::duration_cast<std::chrono::milliseconds>(Orologio::now() - inizio);
        s_nuova = new std::string(test::LeggiTutto(c + "riferimento/lista.txt"));
        if (f.stato != 0) throw std::runtime_error("the reference run failed: " + f.errori);
    }
    static void TearDownTestSuite() {
        delete s_nuova;
        delete s_cartella;
    }

    void SetUp() override {
        liste = s_cartella->Percorso() + "liste-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        ASSERT_EQ(mkdir(liste.c_str(), 0755), 0);
        bersaglio = liste + "lista.txt";
        for (int i = 0; i < 20000; ++i) vecchia += "vecchia riga " + std::to_string(i) + "\r\n";
    }

    // The target holds the old list or the new one, whole, and nothing else
    // is in its folder.
    void ControllaIntera(const std::string& quando, bool& nuova) const {
        SCOPED_TRACE(quando);
        const std::string dopo = test::LeggiTutto(bersaglio);
        nuova = dopo == *s_nuova;
        EXPECT_TRUE(nuova || dopo == vecchia) << "the target holds " << dopo.size() << " bytes of neither list";
        EXPECT_EQ(Voci(liste), std::set<std::string>{"lista.txt"});
    }

    std::vector<std::string> Argomenti(const char* tipo = "text") const {
        return {s_impostazioni, "--save", tipo, bersaglio, "--yes"};
    }

    static test::CartellaTemporanea* s_cartella;
    static std::string s_impostazioni;
    static std::string* s_nuova;
    static std::chrono::milliseconds s_durata;
    std::string liste;
    std::string bersaglio;
    std::string vecchia;
};

test::CartellaTemporanea* Salvataggio::s_cartella = nullptr;
std::string Salvataggio::s_impostazioni;
std::string* Salvataggio::s_nuova = nullptr;
std::chrono::milliseconds Salvataggio::s_durata{};

TEST_F(Salvataggio, AKillAtAnyInstantLeavesTheOldListOrTheNewOneWhole) {
    ASSERT_GT(s_nuova->size(), 10'000'000u);
    int vecchie = 0;
    int nuove = 0;
    const auto uccidi = [&](Processo& p, const std::string& quando) {
        kill(p.Pid(), SIGKILL);
        p.Attendi();
        bool nuova = false;
        ControllaIntera(quando, nuova);
        ++(nuova ? nuove : vecchie);
    };
    // A spread of instants over the whole run, from its start to past its
    // usual end: whatever the run is doing when the kill lands.
    const int istanti = 12;
    for (int i = 0; i < istanti; ++i) {
        test::ScriviFile(bersaglio, vecchia);
        Processo p(Argomenti());
        const auto attesa = s_durata * (i * 12) / (istanti * 10);
        p.FinitoEntro(static_cast<int>(attesa.count()));
        uccidi(p, "after " + std::to_string(attesa.count()) + " ms");
    }
    // And during the write itself: once a share of the list has been written.
    for (const double parte : {0.05, 0.3, 0.6, 0.9, 1.0}) {
        test::ScriviFile(bersaglio, vecchia);
        Processo p(Argomenti());
        p.AttendiScritti(static_cast<std::uint64_t>(static_cast<double>(s_nuova->size()) * parte));
        uccidi(p, "after " + std::to_string(parte) + " of the list was written");
    }
    // Killed early, the old list must have been seen at least once.
    EXPECT_GT(vecchie, 0);
    RecordProperty("old", vecchie);
    RecordProperty("new", nuove);
}

TEST_F(Salvataggio, SigintSigtermAndSighupStopTheRunWithoutTouchingTheTarget) {
    struct Caso {
        int segnale;
        const char* nome;
    };
    for (const Caso c : {Caso{SIGINT, "SIGINT"}, Caso{SIGTERM, "SIGTERM"}, Caso{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(c.nome);
        // During the write: the save is given up and the target stays as it was.
        // (Tried again in the rare run that got past its writing before it
        // could be held still.)
        bool fermato = false;
        for (int prova = 0; prova < 3 && !fermato; ++prova) {
            test::ScriviFile(bersaglio, vecchia);
            Processo p(Argomenti());
            fermato = p.FermaDuranteLaScrittura(s_nuova->size() / 3, s_nuova->size());
            if (!fermato) continue;
            kill(p.Pid(), c.segnale);
            p.Riprendi();
            const Processo::Fine f = p.Attendi();
            EXPECT_EQ(f.stato, 128 + c.segnale);
            EXPECT_EQ(f.errori, std::string("Interrotto da ") + c.nome + ": nessun file è stato scritto.\n");
            EXPECT_EQ(test::LeggiTutto(bersaglio), vecchia);
            EXPECT_EQ(Voci(liste), std::set<std::string>{"lista.txt"});
        }
        ASSERT_TRUE(fermato) << "the save was never caught in the middle of its writing";
        // Early in the run, in the walk as a rule: stopped the same way,
        // unless the run got past its save first.
        Processo p(Argomenti("html"));
        ASSERT_TRUE(p.AttendiGestori());
        p.FinitoEntro(static_cast<int>(s_durata.count() / 10));
        kill(p.Pid(), c.segnale);
        const Processo::Fine f = p.Attendi();
        if (f.stato == 0) {
            EXPECT_EQ(f.errori, "Salvataggio effettuato.\n");
        } else {
            EXPECT_EQ(f.stato, 128 + c.segnale) << f.errori;
            EXPECT_EQ(f.errori, std::string("Interrotto da ") + c.nome + ": nessun file è stato scritto.\n");
            EXPECT_EQ(test::LeggiTutto(bersaglio), vecchia);
        }
        EXPECT_EQ(Voci(liste), std::set<std::string>{"lista.txt"});
    }
}

// A file size limit (ulimit -f) is a write error like a full disk: the
// program says so and ends with 3, the old list stays whole and an append
// is cut back to its old bytes, instead of the program being killed by
// SIGXFSZ with a cut tail left behind.
TEST_F(Salvataggio, AFileSizeLimitIsAWriteErrorAndEveryKindPutsTheOldBytesBack) {
    constexpr rlim_t kLimite = 128 * 1024;
    const std::string breve = "vecchia lista\r\n";  // an append that fails part way
    for (const char* tipo : {"text", "html", "xml", "append"}) {
        SCOPED_TRACE(tipo);
        const bool aggiunta = std::string(tipo) == "append";
        const std::string prima = aggiunta ? breve : vecchia;
        test::ScriviFile(bersaglio, prima);
        Processo p(Argomenti(tipo), -1, kLimite);
        const Processo::Fine f = p.Attendi();
        EXPECT_EQ(f.segnale, 0);
        EXPECT_EQ(f.stato, 3);
        EXPECT_EQ(f.errori, "Errore di scrittura nel file \"" + bersaglio + "\": " + std::strerror(EFBIG) + "\n");
        EXPECT_EQ(test::LeggiTutto(bersaglio), prima);
        EXPECT_EQ(Voci(liste), std::set<std::string>{"lista.txt"});
    }
}

// Two runs saving to one new name, neither with --yes: one saves, the other
// finds the file there (before its walk, as it opens the target, or as its
// list takes the name) and says so; never do both succeed.
TEST_F(Salvataggio, TwoSavesToOneNewNameWithoutYesNeverBothSucceed) {
    const std::string esiste = "Attenzione: il file esiste già! Sovrascriverlo?\n(usare --yes per sostituirlo)\n";
    for (int giro = 0; giro < 6; ++giro) {
        SCOPED_TRACE(giro);
        unlink(bersaglio.c_str());
        const std::vector<std::string> argomenti = {s_impostazioni, "--save", "text", bersaglio};
        Processo a(argomenti);
        Processo b(argomenti);
        const Processo::Fine fa = a.Attendi();
        const Processo::Fine fb = b.Attendi();
        std::multiset<std::string> esiti = {std::to_string(fa.stato) + " " + fa.errori,
                                            std::to_string(fb.stato) + " " + fb.errori};
        EXPECT_EQ(esiti, (std::multiset<std::string>{"0 Salvataggio effettuato.\n", "2 " + esiste}));
        EXPECT_EQ(test::LeggiTutto(bersaglio), *s_nuova);
        EXPECT_EQ(Voci(liste), std::set<std::string>{"lista.txt"});
    }
}

// The last moment of that race, held still: a file takes the name after the
// new list was written, before it takes the target's place. Unless replacing
// was allowed, that file stays and the save says the file exists, by either
// road (the unnamed file linked, the hidden one renamed).
TEST(SalvataggioNuovo, AFileThatAppearsBeforeTheListTakesTheNameIsReplacedOnlyWhenAllowed) {
    test::CartellaTemporanea cartella;
    const std::string t = cartella.Percorso() + "lista.txt";
    for (const bool nascosto : {false, true}) {
        SCOPED_TRACE(nascosto ? "hidden named file" : "unnamed file");
        ServiziFilePosix servizi(nascosto);
        for (const bool sostituibile : {false, true}) {
            SCOPED_TRACE(sostituibile ? "replacing allowed" : "replacing not allowed");
            unlink(t.c_str());
            const auto file = servizi.Sostituisci(t, sostituibile);
            file->Scrivi("la lista\r\n");
            test::ScriviFile(t, "di un altro");
            bool esistente = false;
            try {
                file->Completa();
            } catch (const ErroreFileEsistente&) {
                esistente = true;
                file->Abbandona();
            }
            EXPECT_EQ(esistente, !sostituibile);
            EXPECT_EQ(test::LeggiTutto(t), sostituibile ? "la lista\r\n" : "di un altro");
            EXPECT_EQ(Voci(cartella.Percorso()), std::set<std::string>{"lista.txt"});
        }
        // Already there as the save begins: refused before anything is written.
        EXPECT_THROW(servizi.Sostituisci(t, false), ErroreFileEsistente);
    }
}

// ---- Targets of every sort ------------------------------------------------------

class Bersagli : public ::testing::Test {
protected:
    void SetUp() override {
        radice = cartella.Percorso() + "Musica/";
        ASSERT_EQ(mkdir(radice.c_str(), 0755), 0);
        for (int i = 0; i < 5; ++i) test::ScriviFile(radice + "brano " + std::to_string(i) + ".mp3", "x");
        impostazioni = cartella.Percorso() + "impostazioni.txt";
        test::ScriviFile(impostazioni, "FASE1_DIRECTORY=" + radice +
                                           "\nFASE2_TIPOFILE=*.mp3\nFASE2_ORDINAMENTO=Provenienza\n"
                                           "FASE3_CONTENUTI= Nome file;\nFASE3_LUNGHEZZA=Variabile\n");
        const test::EsitoBatch e = test::EseguiBatch({impostazioni}, cartella.Percorso());
        ASSERT_EQ(e.stato, 0) << e.errori;
        lista = e.uscita;
        liste = cartella.Percorso() + "liste/";
        ASSERT_EQ(mkdir(liste.c_str(), 0755), 0);
    }

    test::EsitoBatch Salva(const std::string& percorso) {
        return test::EseguiBatch({impostazioni, "--save", "text", percorso, "--yes"}, cartella.Percorso());
    }

    static struct stat Stat(const std::string& percorso) {
        struct stat st {};
        lstat(percorso.c_str(), &st);
        return st;
    }

    test::CartellaTemporanea cartella;
    std::string radice;
    std::string impostazioni;
    std::string lista;
    std::string liste;
};

TEST_F(Bersagli, EachSortOfTargetEndsAsItShould) {
    const std::string vecchia = "vecchia lista\r\n";
    struct Caso {
        const char* nome;
        std::function<void(const std::string&)> prepara;  // makes the target
        std::function<void(const std::string&, const struct stat&)> controlla;  // given the target's stat before
    };
    const std::string l = liste;
    const std::vector<Caso> casi = {
        {"a new file",
         [](const std::string&) {},
         [&](const std::string& t, const struct stat&) {
             const mode_t maschera = umask(0);
             umask(maschera);
             EXPECT_EQ(Stat(t).st_mode & 07777, 0666 & ~maschera);
         }},
        {"a symbolic link: the link stays, the file it names is replaced",
         [&](const std::string& t) {
             test::ScriviFile(l + "vera.txt", vecchia);
             ASSERT_EQ(symlink("vera.txt", t.c_str()), 0);
         },
         [&](const std::string& t, const struct stat&) {
             EXPECT_TRUE(S_ISLNK(Stat(t).st_mode));
             char dove[64] = {};
             EXPECT_GT(readlink(t.c_str(), dove, sizeof dove - 1), 0);
             EXPECT_STREQ(dove, "vera.txt");
             EXPECT_EQ(test::LeggiTutto(l + "vera.txt"), lista);
         }},
        {"mode 600 (and, as root, another owner): kept",
         [&](const std::string& t) {
             test::ScriviFile(t, vecchia);
             ASSERT_EQ(chmod(t.c_str(), 0600), 0);
             if (geteuid() == 0) {
                 ASSERT_EQ(chown(t.c_str(), 65534, 65534), 0);
             }
         },
         [](const std::string& t, const struct stat& prima) {
             const struct stat dopo = Stat(t);
             EXPECT_EQ(dopo.st_mode & 07777, 0600u);
             EXPECT_EQ(dopo.st_uid, prima.st_uid);
             EXPECT_EQ(dopo.st_gid, prima.st_gid);
             EXPECT_NE(dopo.st_ino, prima.st_ino) << "written in place, not replaced";
         }},
        {"a hard-linked file: written in place, both names see the list",
         [&](const std::string& t) {
             test::ScriviFile(t, vecchia);
             ASSERT_EQ(link(t.c_str(), (l + "altro nome.txt").c_str()), 0);
         },
         [&](const std::string& t, const struct stat& prima) {
             EXPECT_EQ(Stat(t).st_ino, prima.st_ino);
             EXPECT_EQ(test::LeggiTutto(l + "altro nome.txt"), lista);
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const auto& v : Voci(liste)) unlink((liste + v).c_str());
        const std::string t = liste + "lista.txt";
        c.prepara(t);
        const std::set<std::string> prima = Voci(liste);
        const struct stat st = Stat(t);
        const test::EsitoBatch e = Salva(t);
        EXPECT_EQ(e.stato, 0) << e.errori;
        EXPECT_EQ(e.errori, "Salvataggio effettuato.\n");
        EXPECT_EQ(test::LeggiTutto(t), lista);
        EXPECT_EQ(Voci(liste), prima.empty() ? std::set<std::string>{"lista.txt"} : prima) << "something left behind";
        c.controlla(t, st);
    }
}

TEST_F(Bersagli, AFifoWithAReaderAndTheStandardOutputGetTheListAsItIsWritten) {
    // A FIFO: written in place, read as the program writes it.
    const std::string fifo = liste + "tubo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string letto;
    std::thread lettore([&] { letto = test::LeggiTutto(fifo); });
    const test::EsitoBatch e = Salva(fifo);
    lettore.join();
    EXPECT_EQ(e.stato, 0) << e.errori;
    EXPECT_EQ(letto, lista);
    EXPECT_TRUE(S_ISFIFO(Stat(fifo).st_mode));
    EXPECT_EQ(Voci(liste), std::set<std::string>{"tubo"});

    // /dev/stdout, a pipe here: the program itself, its output read back.
    int tubo[2];
    ASSERT_EQ(pipe2(tubo, O_CLOEXEC), 0);
    std::string uscita;
    std::thread lettoreUscita([&] {
        char buf[4096];
        for (ssize_t n; (n = read(tubo[0], buf, sizeof buf)) > 0;) uscita.append(buf, static_cast<std::size_t>(n));
    });
    Processo::Fine f;
    {
        Processo p({impostazioni, "--save", "text", "/dev/stdout", "--yes"}, tubo[1]);
        close(tubo[1]);
        f = p.Attendi();
    }
    lettoreUscita.join();
    close(tubo[0]);
    EXPECT_EQ(f.stato, 0) << f.errori;
    EXPECT_EQ(uscita, lista);
}

}  // namespace
}  // namespace rubricanto
