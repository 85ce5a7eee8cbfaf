// The walk that reads ahead with threads against the walk alone (one
// thread), over the same trees: the records and their order, the messages
// and their order, every call the walk makes to its window (captions,
// events, the stop flag) and the failure that stops it must be the same,
// and the outputs of rubricanto-batch the same bytes. Trees: the hostile
// tree, a tree of mixed names and depths, a chain 2,000 folders deep, a
// folder of thousands of empty folders, a folder of thousands of files;
// windows small enough that they fill; the stop pressed at every point;
// files that vanish after the listing; folders that cannot be opened, that
// vanish during the walk or whose path is past PATH_MAX.

#include "albero_ostile.h"
#include "batch_prova.h"
#include "scansione_prova.h"

#include "core/archivio.h"
#include "core/piano_giro.h"
#include "core/scansione.h"
#include "platform/lettura_parallela.h"
#include "platform/descrittore.h"
#include "platform/file_system_posix.h"
#include "platform/collazione_icu.h"
#include "platform/squadra.h"
#include "support/finti.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rubricanto {
namespace {

namespace fsys = std::filesystem;

// ---- What a walk did -------------------------------------------------------------

// Every call the walk makes to the outside that a user can see, in order,
// and whether each came from the thread that started the walk.
class Registro : public Avanzamento, public Messaggi {
public:
    void Didascalia(const std::string& testo) override { Nota("D " + testo); }
    void RipristinaDidascalia() override { Nota("R"); }
    void CartellaVisitata(const std::string& percorso) override {
        Nota("C " + percorso);
        Evento();
    }
    void FileRegistrato() override {
        Nota("F");
        Evento();
    }
    void Mostra(const std::string& testo) override { Nota("M " + testo); }
    bool Interrotto() const override { return interrotto; }

    mutable std::vector<std::string> chiamate;
    mutable bool altroThread = false;
    bool interrotto = false;
    int fermaAlEvento = 0;  // the stop is pressed at this event, a folder visited or a file recorded (from 1; 0: never)
    int eventi = 0;

protected:
    void Nota(std::string cosa) const {
        if (std::this_thread::get_id() != m_thread) altroThread = true;
        chiamate.push_back(std::move(cosa));
    }
    const std::thread::id m_thread = std::this_thread::get_id();

private:
    void Evento() {
        if (++eventi == fermaAlEvento) interrotto = true;
    }
};

struct Giro {
    std::vector<std::string> voci;  // each record's fields, joined with their lengths
    std::vector<std::string> omesse;  // what the walk left out, as the user reads it
    std::vector<std::string> chiamate;
    bool fermata = false;
    std::string errore;
    bool altroThread = false;
    int eventi = 0;

    std::string Serializza() const {
        std::string s;
        const auto pezzo = [&s](const std::string& t) { s += std::to_string(t.size()) + ":" + t; };
        pezzo(fermata ? "1" : "0");
        pezzo(errore);
        pezzo(altroThread ? "1" : "0");
        pezzo(std::to_string(voci.size()));
        for (const auto& v : voci) pezzo(v);
        pezzo(std::to_string(omesse.size()));
        for (const auto& o : omesse) pezzo(o);
        for (const auto& c : chiamate) pezzo(c);
        return s;
    }
};

struct Richiesta {
    std::string radice;
    std::string maschere = "*.mp3;";
    bool alfabetico = false;
    bool sottodirectory = true;
    unsigned lavori = 1;
    int fermaAlEvento = 0;
    bool id3v2 = false;
};

Giro Cammina(FileSystem& fs, const Richiesta& r) {
    Archivio archivio;
    Impostazioni& imp = archivio.impostazioni;
    imp.Scrivi(chiavi::FASE1_DIRECTORY, r.radice);
    imp.Scrivi(chiavi::FASE1_SOTTODIRECTORY, r.sottodirectory ? VERO : "FALSE");
    imp.Scrivi(chiavi::FASE1_VOLUME, "DATI");
    imp.Scrivi(chiavi::FASE2_TIPOFILE, r.maschere);
    imp.Scrivi(chiavi::FASE2_ORDINAMENTO, r.alfabetico ? ALFABETICO : PROVENIENZA);
    imp.Scrivi(chiavi::FASE4_CANCELLALISTA, VERO);
    if (r.id3v2) imp.Scrivi(chiavi::FASE3_ID3V2, VERO);

    test::OrologioFinto orologio;
    test::LocaleFinto locale;
    CollazioneIcu collazione("it_IT");
    Registro registro;
    registro.fermaAlEvento = r.fermaAlEvento;
    Ambiente ambiente{fs, orologio, locale, collazione, registro, registro};

    Giro g;
    try {
        Scansione scansione(archivio, ambiente);
        scansione.ImpostaLavori(r.lavori);
        // With threads, the alphabetical order's keys are made on threads too.
        SquadraThread squadra(collazione, r.lavori == 1 ? 1 : 3);
        scansione.ImpostaSquadra(&squadra);
        scansione.EstraiDati(LeggiPiano(imp));
        for (const Omissione& o : scansione.Omissioni()) g.omesse.push_back(TestoOmissione(o));
    } catch (const ErroreDirectory& e) {
        g.fermata = true;
        g.errore = e.what();
    }
    for (std::size_t i = 0; i < archivio.elencoFile.Conta(); ++i) {
        std::string riga;
        for (const auto& c : archivio.elencoFile[i].Copia().campi) riga += std::to_string(c.size()) + ":" + c;
        g.voci.push_back(riga);
    }
    g.chiamate = registro.chiamate;
    g.altroThread = registro.altroThread;
    g.eventi = registro.eventi;
    return g;
}

// Compares two walks field by field, so a failure shows where they part.
void Uguali(const Giro& solo, const Giro& insieme) {
    EXPECT_FALSE(solo.altroThread);
    EXPECT_FALSE(insieme.altroThread) << "a call reached the window from another thread";
    EXPECT_EQ(insieme.fermata, solo.fermata);
    EXPECT_EQ(insieme.errore, solo.errore);
    EXPECT_EQ(insieme.omesse, solo.omesse);
    ASSERT_EQ(insieme.voci.size(), solo.voci.size());
    for (std::size_t i = 0; i < solo.voci.size(); ++i) ASSERT_EQ(insieme.voci[i], solo.voci[i]) << "record " << i;
    ASSERT_EQ(insieme.chiamate.size(), solo.chiamate.size());
    for (std::size_t i = 0; i < solo.chiamate.size(); ++i)
        ASSERT_EQ(insieme.chiamate[i], solo.chiamate[i]) << "call " << i;
}

// The POSIX access telling, when asked, how busy the processors look: always idle (as when every thread
// waits for a slow device) or always busy; and, when asked, a slow device
// whose every listing takes `ritardo`.
class AccessoSimulato : public AccessoCartelle {
public:
    enum class Processori { Veri, Fermi, Occupati };
    explicit AccessoSimulato(Processori processori = Processori::Veri,
                            std::chrono::microseconds ritardo = std::chrono::microseconds(0))
        : m_processori(processori), m_ritardo(ritardo) {}

    int Elenca(const std::string& directory, std::vector<std::string>& file, std::vector<std::string>& sottodirectory,
               std::vector<char>& buffer, const std::function<bool()>& fermo) const override {
        if (m_ritardo.count() > 0) std::this_thread::sleep_for(m_ritardo);
        return AccessoCartelle::Elenca(directory, file, sottodirectory, buffer, fermo);
    }
    std::chrono::nanoseconds TempoUsato() const override {
        switch (m_processori) {
            case Processori::Fermi:
                return std::chrono::nanoseconds(0);
            case Processori::Occupati:
                // An hour of work between any two looks: however the
                // threads are scheduled, more than the processors could give.
                return std::chrono::hours(++m_occupato);
            case Processori::Veri:
                break;
        }
        return AccessoCartelle::TempoUsato();
    }

private:
    Processori m_processori;
    std::chrono::microseconds m_ritardo;
    mutable std::atomic<int> m_occupato{0};
};

// A collation that passes everything on to another and counts the copies
// made for other threads: the reader makes one for every thread it starts.
class CollazioneContata : public Collazione {
public:
    bool Chiave(std::string_view testo, std::size_t massimo, std::string& chiave) const override {
        return m_vera->Chiave(testo, massimo, chiave);
    }
    int Confronta(std::string_view a, std::string_view b) const override { return m_vera->Confronta(a, b); }
    char32_t Ripiega(char32_t c) const override { return m_vera->Ripiega(c); }
    std::unique_ptr<Collazione> PerAltroThread() const override {
        ++copie;
        return m_vera->PerAltroThread();
    }

    const Collazione* m_vera = nullptr;
    mutable unsigned copie = 0;  // asked for on the walk's thread only
};

// The real file system with a read-ahead window of chosen limits.
class PosixConLimiti : public PosixFileSystem {
public:
    explicit PosixConLimiti(LimitiLettura limiti,
                            AccessoSimulato::Processori processori = AccessoSimulato::Processori::Veri,
                            std::chrono::microseconds ritardo = std::chrono::microseconds(0))
        : m_limiti(limiti), m_accesso(processori, ritardo) {}
    std::unique_ptr<LetturaCammino> Anticipa(const PianoLettura& piano) override {
        if (piano.lavori == 1) return nullptr;
        PianoLettura contato = piano;
        m_collazione.m_vera = piano.collazione;
        contato.collazione = &m_collazione;
        return AvviaLetturaParallela(contato, piano.lavori - 1, m_accesso, m_limiti);
    }
    // The threads started by the walks so far.
    unsigned ThreadAvviati() const { return m_collazione.copie; }

private:
    LimitiLettura m_limiti;
    AccessoSimulato m_accesso;
    CollazioneContata m_collazione;
};

LimitiLettura Limiti(std::size_t cartelle, std::size_t file, std::size_t pezzo, std::optional<bool> aiuto,
                     unsigned rinforzi = 0) {
    LimitiLettura l;
    l.cartelle = cartelle;
    l.file = file;
    l.pezzo = pezzo;
    l.aiuto = aiuto;
    l.rinforzi = rinforzi;
    l.misura = std::chrono::milliseconds(0);
    // However slowly the walk goes (a loaded machine, a sanitizer), every
    // look counts.
    l.validita = std::chrono::hours(1);
    return l;
}

// ---- Trees -------------------------------------------------------------------------

void Scrivi(const std::string& percorso, const std::string& contenuto) {
    test::ScriviFile(percorso, contenuto);
}

// Two trees made one after the other give the same records: their files
// are dated alike, however long the first walk took.
void DataFissa(const std::string& percorso) {
    const struct timespec quando[2] = {{1054130586, 0}, {1054130586, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, percorso.c_str(), quando, AT_SYMLINK_NOFOLLOW), 0) << percorso;
}

// Folders of mixed names, depths and sizes: names that differ only in case
// or by a blank ("Rock", "rock", "Rock 2"), accents, hidden entries, links,
// files with and without tags, and extensions in either case.
void AlberoMisto(const std::string& radice, unsigned seme) {
    std::mt19937 caso(seme);
    const std::vector<std::string> cartelle = {"Rock", "rock", "Rock 2", "Città", "Über", "a", "B", "zz", ".nascosta"};
    const std::vector<std::string> file = {"a.mp3", "A.MP3", "b.mp3", "città.mp3", "Z.mp3", "note.txt",
                                           "x.wav", ".h.mp3", "ü.mp3",  "10.mp3",    "9.mp3"};
    std::function<void(const std::string&, int)> riempi = [&](const std::string& d, int profondita) {
        fsys::create_directories(d);
        for (const auto& f : file) {
            if (caso() % 3 == 0) continue;
            const bool tag = caso() % 2 == 0;
            Scrivi(d + f, std::string(caso() % 300, 'x') + (tag ? test::BloccoTag("T " + f) : std::string()));
        }
        if (caso() % 5 == 0) symlink((d + "a.mp3").c_str(), (d + "collegato.mp3").c_str());
        if (profondita == 0) return;
        for (const auto& c : cartelle)
            if (caso() % 3 == 0) riempi(d + c + "/", profondita - 1);
    };
    riempi(radice, 4);
}

void Catena(const std::string& radice, int livelli) {
    std::string d = radice;
    fsys::create_directories(d);
    for (int i = 0; i < livelli; ++i) {
        if (i % 100 == 0) Scrivi(d + "l" + std::to_string(i) + ".mp3", test::BloccoTag("livello"));
        d += "d/";
        if (mkdir(d.c_str(), 0755) != 0) throw std::runtime_error("mkdir " + d);
    }
    Scrivi(d + "fondo.mp3", "fondo");
}

void CartelleVuote(const std::string& radice, int quante) {
    fsys::create_directories(radice);
    for (int i = 0; i < quante; ++i) {
        const std::string d = radice + "v" + std::to_string(i * 7919 % quante);
        if (mkdir(d.c_str(), 0755) != 0) throw std::runtime_error("mkdir " + d);
    }
    Scrivi(radice + "v1/dentro.mp3", "x");
    Scrivi(radice + "v" + std::to_string(quante - 1) + "/ultimo.mp3", "x");
}

void CartellaAffollata(const std::string& radice, int quanti) {
    fsys::create_directories(radice + "dopo/");
    for (int i = 0; i < quanti; ++i)
        Scrivi(radice + "f" + std::to_string(i * 7919 % quanti) + ".mp3",
               i % 3 == 0 ? test::BloccoTag("t" + std::to_string(i)) : std::string(i % 200, 'y'));
    Scrivi(radice + "dopo/dopo.mp3", "x");
}

// An ID3v2.3 tag holding a title and an artist as Latin-1 text frames.
std::string TagID3v2(const std::string& titolo, const std::string& artista, std::uint32_t dichiarata = 0) {
    const auto frame = [](const char* id, const std::string& testo) {
        const std::string corpo = '\0' + testo;
        const auto n = static_cast<std::uint32_t>(corpo.size());
        return std::string(id) + static_cast<char>(n >> 24) + static_cast<char>(n >> 16) +
               static_cast<char>(n >> 8) + static_cast<char>(n) + std::string(2, '\0') + corpo;
    };
    const std::string frames = frame("TIT2", titolo) + frame("TPE1", artista);
    const std::uint32_t n = dichiarata != 0 ? dichiarata : static_cast<std::uint32_t>(frames.size());
    std::string testa = "ID3\x03";
    testa += '\0';
    testa += '\0';
    for (int spostamento : {21, 14, 7, 0}) testa += static_cast<char>((n >> spostamento) & 0x7F);
    return testa + frames;
}

// Tracks with ID3v2 tags, with and without an ID3v1 block, and damaged ones.
void AlberoEtichette(const std::string& radice) {
    for (int d = 0; d < 40; ++d) {
        const std::string cartella = radice + "album " + std::to_string(d) + "/";
        fsys::create_directories(cartella);
        for (int t = 0; t < 12; ++t) {
            const std::string titolo = "Titolo lungo più di trenta caratteri, numero " + std::to_string(d * 12 + t);
            std::string contenuto = TagID3v2(titolo, "Artista " + std::to_string(d)) + std::string(200, 'a');
            if (t % 3 == 0) contenuto += test::BloccoTag("v1 " + std::to_string(t));
            if (t % 5 == 4) contenuto = TagID3v2("rotto", "x", 1u << 20) + "corto";  // sizes past the end
            if (t % 7 == 6) contenuto = test::BloccoTag("solo v1");
            Scrivi(cartella + std::to_string(t) + ".mp3", contenuto);
        }
    }
}

// Thousands of folders are made and removed: in memory when the system
// has a tmpfs at /dev/shm, so the disk's journal does not set the pace.
std::string Memoria() {
    struct stat st {};
    return stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
}

class LetturaParallela : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_cartella = new test::CartellaTemporanea(Memoria());
        const std::string& p = s_cartella->Percorso();
        test::OpzioniAlbero opzioni;
        opzioni.fileEnorme = false;
        s_ostile = new test::AlberoOstile(test::CreaAlberoOstile(p, opzioni));
        AlberoMisto(p + "misto/", 9);
        Catena(p + "catena/", 2000);
        CartelleVuote(p + "vuote/", 5000);
        CartellaAffollata(p + "affollata/", 3000);
        AlberoEtichette(p + "etichette/");
    }
    static void TearDownTestSuite() {
        delete s_ostile;
        delete s_cartella;
    }
    static std::string Dove(const std::string& sotto) { return s_cartella->Percorso() + sotto; }

    static test::CartellaTemporanea* s_cartella;
    static test::AlberoOstile* s_ostile;
};

test::CartellaTemporanea* LetturaParallela::s_cartella = nullptr;
test::AlberoOstile* LetturaParallela::s_ostile = nullptr;

// ---- Equality over whole walks --------------------------------------------------------

TEST_F(LetturaParallela, EveryTreeGivesTheSameWalkWhateverTheThreadsAndTheWindow) {
    struct Caso {
        std::string nome;
        std::string radice;
        std::string maschere;
        bool id3v2 = false;
    };
    const std::vector<Caso> alberi = {
        {"ostile mp3", s_ostile->radice, "*.mp3;"},
        {"ostile tutti", s_ostile->radice, "*.*;"},
        {"ostile id3v2", s_ostile->radice, "*.mp3;", true},
        {"misto mp3", Dove("misto/"), "*.mp3;"},
        {"misto due", Dove("misto/"), "*.mp3;*.wav;*.MP3;"},
        {"catena", Dove("catena/"), "*.mp3;"},
        {"vuote", Dove("vuote/"), "*.mp3;"},
        {"affollata", Dove("affollata/"), "*.mp3;"},
        {"etichette id3v2", Dove("etichette/"), "*.mp3;", true},
    };
    // The default window, and windows so small that they fill at once; the
    // walk doing the threads' work while it waits, or only waiting; threads
    // added as if the processors were idle.
    struct Scelta {
        LimitiLettura finestra;
        unsigned lavori;
        AccessoSimulato::Processori processori = AccessoSimulato::Processori::Veri;
    };
    const LimitiLettura normale = Limiti(256, 16384, 128, true);
    const std::vector<Scelta> scelte = {{normale, 2},
                                        {Limiti(256, 16384, 128, false), 4},
                                        {Limiti(2, 8, 3, true), 3},
                                        {Limiti(1, 1, 1, false), 2},
                                        {Limiti(2, 8, 3, false, 3), 2, AccessoSimulato::Processori::Fermi},
                                        {Limiti(1, 1, 1, true, 2), 2, AccessoSimulato::Processori::Fermi}};
    // Every choice in walk order with the subfolders; the order and the
    // start folder alone each once more (the read-ahead is the same, what
    // is done with the records differs).
    struct Modo {
        bool alfabetico;
        bool sotto;
        std::size_t scelte;
    };
    const std::vector<Modo> modi = {{false, true, scelte.size()}, {true, true, 1}, {false, false, 1}};
    for (const auto& albero : alberi) {
        for (const auto& modo : modi) {
            Richiesta r;
            r.radice = albero.radice;
            r.maschere = albero.maschere;
            r.id3v2 = albero.id3v2;
            r.alfabetico = modo.alfabetico;
            r.sottodirectory = modo.sotto;
            PosixFileSystem posix;
            const Giro solo = Cammina(posix, r);
            ASSERT_FALSE(solo.fermata) << albero.nome << ": " << solo.errore;
            if (albero.nome == "etichette id3v2" && modo.sotto) {
                // The full titles are there to be read ahead too.
                const auto pieno = [](const std::string& v) { return v.find("numero 13") != std::string::npos; };
                ASSERT_TRUE(std::any_of(solo.voci.begin(), solo.voci.end(), pieno));
            }
            for (std::size_t s = 0; s < modo.scelte; ++s) {
                SCOPED_TRACE(albero.nome + (modo.alfabetico ? ", alfabetico" : ", provenienza") +
                             (modo.sotto ? ", sottocartelle" : ", solo la cartella") + ", scelta " +
                             std::to_string(s));
                PosixConLimiti limitato(scelte[s].finestra, scelte[s].processori);
                r.lavori = scelte[s].lavori;
                Uguali(solo, Cammina(limitato, r));
            }
        }
    }
}

TEST_F(LetturaParallela, TheChosenNumberAndTheAutomaticOneGiveTheSameWalk) {
    Richiesta r;
    r.radice = Dove("misto/");
    PosixFileSystem posix;
    const Giro solo = Cammina(posix, r);
    ASSERT_GT(solo.voci.size(), 20u);
    for (const unsigned lavori : {0u, 3u, 16u}) {
        SCOPED_TRACE(lavori);
        r.lavori = lavori;
        Uguali(solo, Cammina(posix, r));
    }
    // One thread per processor to start with, never fewer than two, and
    // room to add more while they wait for the device.
    const LavoriLettura automatici = LavoriAutomatici(r.radice);
    EXPECT_GE(automatici.iniziali, 2u);
    EXPECT_GE(automatici.iniziali, std::min(ProcessoriDisponibili(), 8u));
    EXPECT_GT(automatici.massimo, automatici.iniziali);
}

// While the walk waits for its threads and the processors stay idle, the
// threads are waiting for the device: more are started, up to the limit;
// while the processors are busy none is added.
TEST_F(LetturaParallela, ThreadsAreAddedOnlyWhileTheProcessorsIdleAndTheWalkWaits) {
    Richiesta r;
    r.radice = Dove("catena/");
    PosixFileSystem posix;
    const Giro solo = Cammina(posix, r);
    r.lavori = 2;
    struct Caso {
        AccessoSimulato::Processori processori;
        unsigned avviati;  // the threads started in all
    };
    // One thread to start with, and up to three more. In a chain each
    // folder is known only once its parent is listed, and on this slow
    // device every listing keeps the walk, which here only waits, waiting.
    for (const Caso& c : {Caso{AccessoSimulato::Processori::Fermi, 4}, Caso{AccessoSimulato::Processori::Occupati, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.processori));
        PosixConLimiti fs(Limiti(256, 16384, 128, false, 3), c.processori, std::chrono::microseconds(500));
        Uguali(solo, Cammina(fs, r));
        EXPECT_EQ(fs.ThreadAvviati(), c.avviati);
    }
}

TEST_F(LetturaParallela, TheStopPressedAtAnyPointStopsBothWalksAtTheSamePlace) {
    Richiesta r;
    r.radice = Dove("misto/");
    PosixFileSystem posix;
    const int eventi = Cammina(posix, r).eventi;
    ASSERT_GT(eventi, 50);
    const std::size_t tutte = Cammina(posix, r).voci.size();
    PosixConLimiti piccola(Limiti(2, 8, 3, true));
    PosixConLimiti crescente(Limiti(2, 8, 3, false, 2), AccessoSimulato::Processori::Fermi);
    for (int k = 1; k <= eventi; k += (k < 30 ? 1 : 7)) {
        SCOPED_TRACE("stop at event " + std::to_string(k));
        r.fermaAlEvento = k;
        r.lavori = 1;
        const Giro solo = Cammina(posix, r);
        if (k < eventi / 2) {
            EXPECT_LT(solo.voci.size(), tutte);
        }
        r.lavori = 3;
        Uguali(solo, Cammina(posix, r));
        Uguali(solo, Cammina(piccola, r));
        r.lavori = 2;
        Uguali(solo, Cammina(crescente, r));
    }
}

// ---- A read that does not come back ------------------------------------------------

// The POSIX access whose reads of the files of one folder, on the threads
// (not the walk's own), stop at a gate, as over a share that stopped
// answering, until the test opens it. The gate opens by itself once a read
// has waited a minute, so a walk that never looks fails the test instead
// of hanging it. Every read is counted by its file's path.
class AccessoAlCancello : public AccessoCartelle {
public:
    explicit AccessoAlCancello(std::string cartella) : m_cartella(std::move(cartella)) {}

    void Leggi(int cartella, const std::string& directory, const std::string& nome, const RichiestaFile& richiesta,
               FattiFile& fatti) const override {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_letture[directory + nome];
            if (std::this_thread::get_id() != m_walk && directory == m_cartella) {
                ++m_fermi;
                if (!m_cv.wait_for(lock, std::chrono::minutes(1), [this] { return m_aperto; })) m_aperto = true;
                --m_fermi;
            }
        }
        AccessoCartelle::Leggi(cartella, directory, nome, richiesta, fatti);
    }
    // Opens the gate; true when a thread was stuck at it.
    bool Apri() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_aperto = true;
        m_cv.notify_all();
        return m_fermi > 0;
    }
    bool Aperto() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_aperto;
    }
    bool QualcunoFermo() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_fermi > 0;
    }
    // The files of the gated folder read more than once.
    std::vector<std::string> LettiDueVolte() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> doppi;
        for (const auto& [percorso, volte] : m_letture)
            if (volte > 1) doppi.push_back(percorso);
        return doppi;
    }

private:
    const std::string m_cartella;
    const std::thread::id m_walk = std::this_thread::get_id();
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    mutable int m_fermi = 0;
    mutable bool m_aperto = false;
    mutable std::map<std::string, int> m_letture;
};

class PosixAlCancello : public PosixFileSystem {
public:
    explicit PosixAlCancello(const std::string& cartella) : accesso(cartella) {}
    std::unique_ptr<LetturaCammino> Anticipa(const PianoLettura& piano) override {
        return AvviaLetturaParallela(piano, piano.lavori - 1, accesso, Limiti(8, 64, 4, false));
    }
    AccessoAlCancello accesso;
};

// What the user does while the walk waits for a read stuck at the gate.
enum class Mossa {
    Attende,    // nothing: the gate opens at the third look
    Interrompe,  // presses the stop, as "Annulla" does
    Abbandona   // gives the walk up, as a signal to the command line does
};

// The walk looks at its two flags while it waits or reads: once a thread is
// stuck at the gate, the look opens it and makes the user's move.
class AttesaContata : public Registro {
public:
    AttesaContata(AccessoAlCancello& cancello, Mossa mossa) : m_cancello(cancello), m_mossa(mossa) {}
    bool Abbandonato() const override {
        Guarda();
        return m_abbandonato;
    }
    bool Interrotto() const override { return m_interrotto; }

    mutable int attese = 0;
    mutable bool apertoConThreadFermo = false;

private:
    void Guarda() const {
        if (std::this_thread::get_id() != m_thread) altroThread = true;
        if (m_cancello.Aperto() || !m_cancello.QualcunoFermo()) return;
        switch (m_mossa) {
            case Mossa::Attende:
                if (++attese == 3) apertoConThreadFermo = m_cancello.Apri();
                return;
            case Mossa::Interrompe:
                apertoConThreadFermo = m_cancello.Apri();
                m_interrotto = true;
                return;
            case Mossa::Abbandona:
                apertoConThreadFermo = m_cancello.Apri();
                m_abbandonato = true;
                return;
        }
    }

    AccessoAlCancello& m_cancello;
    const Mossa m_mossa;
    mutable bool m_abbandonato = false;
    mutable bool m_interrotto = false;
};

TEST_F(LetturaParallela, AWalkWaitingForAStuckReadLooksAtItsFlagsAndAnswersTheStopAtOnce) {
    for (const Mossa mossa : {Mossa::Attende, Mossa::Interrompe, Mossa::Abbandona}) {
        SCOPED_TRACE(mossa == Mossa::Attende ? "waiting on" : mossa == Mossa::Interrompe ? "stopped" : "given up");
        const std::string radice = Dove("affollata/");
        Archivio archivio;
        Impostazioni& imp = archivio.impostazioni;
        imp.Scrivi(chiavi::FASE1_DIRECTORY, radice);
        imp.Scrivi(chiavi::FASE1_SOTTODIRECTORY, VERO);
        imp.Scrivi(chiavi::FASE2_TIPOFILE, "*.mp3;");
        imp.Scrivi(chiavi::FASE2_ORDINAMENTO, PROVENIENZA);
        imp.Scrivi(chiavi::FASE4_CANCELLALISTA, VERO);
        test::OrologioFinto orologio;
        test::LocaleFinto locale;
        CollazioneIcu collazione("it_IT");
        PosixAlCancello fs(radice);
        AttesaContata avanzamento(fs.accesso, mossa);
        Ambiente ambiente{fs, orologio, locale, collazione, avanzamento, avanzamento};

        Scansione scansione(archivio, ambiente);
        scansione.ImpostaLavori(3);
        ASSERT_NO_THROW(scansione.EstraiDati(LeggiPiano(imp)));

        EXPECT_TRUE(avanzamento.apertoConThreadFermo) << "the walk never asked while a thread was stuck";
        EXPECT_FALSE(avanzamento.altroThread);
        switch (mossa) {
            case Mossa::Attende:
                EXPECT_GE(avanzamento.attese, 3);
                EXPECT_EQ(archivio.elencoFile.Conta(), 3001u);  // and "dopo/dopo.mp3"
                break;
            case Mossa::Interrompe:
                // The rest of the folder is recorded, and the thread stuck
                // in it read on rather than leave its files to be read again.
                EXPECT_EQ(archivio.elencoFile.Conta(), 3000u);
                EXPECT_EQ(fs.accesso.LettiDueVolte(), std::vector<std::string>{});
                break;
            case Mossa::Abbandona:
                EXPECT_LT(archivio.elencoFile.Conta(), 3000u);
                break;
        }
    }
}

TEST_F(LetturaParallela, FilesThatVanishAfterTheListingGiveTheSameRecordsAndMessages) {
    const auto prepara = [](test::CartellaTemporanea& c, test::FileSystemSvanente& svanente) {
        const std::string& r = c.Percorso();
        for (const std::string sotto : {"", "giu/", "giu/ancora/"}) {
            fsys::create_directories(r + sotto);
            Scrivi(r + sotto + "va.mp3", test::BloccoTag("va"));
            Scrivi(r + sotto + "resta.mp3", test::BloccoTag("resta"));
            DataFissa(r + sotto + "resta.mp3");
            svanente.FaiSvanire(r + sotto + "va.mp3");
        }
        svanente.SostituisciConFifo(r + "giu/resta.mp3");
    };
    std::vector<Giro> giri;
    std::vector<std::size_t> svaniti;
    for (const unsigned lavori : {1u, 3u}) {
        test::CartellaTemporanea c;
        PosixFileSystem posix;
        test::FileSystemSvanente svanente(posix);
        prepara(c, svanente);
        Richiesta r;
        r.radice = c.Percorso();
        r.lavori = lavori;
        giri.push_back(Cammina(svanente, r));
        svaniti.push_back(svanente.svaniti.size());
        // The records name the folder as the walk does: make them comparable.
        for (auto& v : giri.back().voci) v = std::regex_replace(v, std::regex(c.Percorso()), "<radice>/");
        for (auto& m : giri.back().chiamate) m = std::regex_replace(m, std::regex(c.Percorso()), "<radice>/");
        for (auto& o : giri.back().omesse) o = std::regex_replace(o, std::regex(c.Percorso()), "<radice>/");
    }
    EXPECT_EQ(svaniti, (std::vector<std::size_t>{4, 4}));
    // Each vanished file said, with what its record holds.
    EXPECT_EQ(giri[0].omesse.size(), 3u);
    ASSERT_EQ(giri[0].voci.size(), 6u);
    EXPECT_EQ(std::count_if(giri[0].chiamate.begin(), giri[0].chiamate.end(),
                            [](const std::string& c) { return c.rfind("M Impossibile leggere l'ID3", 0) == 0; }),
              3);
    Uguali(giri[0], giri[1]);
}

// ---- Folders that cannot be opened ---------------------------------------------------

TEST_F(LetturaParallela, AFolderThatCannotBeOpenedIsLeftOutByBothWalksAlike) {
    test::CartellaTemporanea c;
    const std::string r = c.Percorso();
    for (const std::string sotto : {"a/", "a/b/", "m-chiusa/", "m-chiusa/dentro/", "n/", "z/"}) {
        fsys::create_directories(r + sotto);
        Scrivi(r + sotto + "f.mp3", test::BloccoTag(sotto));
    }
    // Many folders after the closed one, for the threads to read ahead.
    for (int i = 0; i < 50; ++i) Scrivi(r + "z/" + std::to_string(i) + ".mp3", "x");
    chmod((r + "m-chiusa/").c_str(), 0);
    test::ConsegnaANessuno(r);

    std::vector<std::string> serializzati;
    for (const unsigned lavori : {1u, 2u, 4u}) {
        std::string motivo;
        const auto esito = test::SenzaPrivilegi(
            [&] {
                PosixConLimiti posix(LimitiLettura{});
                Richiesta q;
                q.radice = r;
                q.lavori = lavori;
                return Cammina(posix, q).Serializza();
            },
            motivo);
        if (!esito) GTEST_SKIP() << motivo;
        serializzati.push_back(*esito);
    }
    // The closed folder left out, said; the folders after it walked.
    EXPECT_NE(serializzati[0].find("Impossibile aprire la directory \"" + r + "m-chiusa\""), std::string::npos)
        << serializzati[0];
    EXPECT_NE(serializzati[0].find(r + "z/"), std::string::npos) << serializzati[0];
    EXPECT_EQ(serializzati[0].find("dentro"), std::string::npos) << serializzati[0];
    EXPECT_EQ(serializzati[1], serializzati[0]);
    EXPECT_EQ(serializzati[2], serializzati[0]);
}

// Removes a folder as soon as the walk has listed its parent, before the
// walk (or any thread reading ahead) can enter it: a folder that vanishes
// during the walk, at the same point for both walks.
struct Rimozione {
    std::string genitore;  // the folder whose listing is the moment
    std::string vittima;   // the folder removed then
    void Dopo(const std::string& elencata) const {
        if (elencata == genitore) fsys::remove_all(vittima);
    }
};

class AccessoCheRimuove : public AccessoCartelle {
public:
    explicit AccessoCheRimuove(Rimozione r) : m_r(std::move(r)) {}
    int Elenca(const std::string& directory, std::vector<std::string>& file, std::vector<std::string>& sottodirectory,
               std::vector<char>& buffer, const std::function<bool()>& fermo) const override {
        const int fd = AccessoCartelle::Elenca(directory, file, sottodirectory, buffer, fermo);
        m_r.Dopo(directory);
        return fd;
    }

private:
    Rimozione m_r;
};

class PosixCheRimuove : public PosixFileSystem {
public:
    explicit PosixCheRimuove(Rimozione r) : m_r(r), m_accesso(std::move(r)) {}
    void Elenca(const std::string& directory, std::vector<std::string>& file,
                std::vector<std::string>& sottodirectory) override {
        PosixFileSystem::Elenca(directory, file, sottodirectory);
        m_r.Dopo(directory);
    }
    void Elenca(const std::string& directory, std::vector<std::string>& file, std::vector<std::string>& sottodirectory,
                const std::function<bool()>& abbandonato) override {
        PosixFileSystem::Elenca(directory, file, sottodirectory, abbandonato);
        m_r.Dopo(directory);
    }
    std::unique_ptr<LetturaCammino> Anticipa(const PianoLettura& piano) override {
        if (piano.lavori == 1) return nullptr;
        return AvviaLetturaParallela(piano, piano.lavori - 1, m_accesso);
    }

private:
    Rimozione m_r;
    AccessoCheRimuove m_accesso;
};

TEST_F(LetturaParallela, AFolderRemovedDuringTheWalkIsLeftOutAndTheWalkGoesOn) {
    test::CartellaTemporanea c;
    const std::string r = c.Percorso();
    for (const std::string sotto : {"a/", "c/"}) {
        fsys::create_directories(r + sotto);
        Scrivi(r + sotto + "f.mp3", "x");
    }
    std::vector<Giro> giri;
    for (const unsigned lavori : {1u, 2u, 4u}) {
        // b/ made again each time: the walk before removed it.
        for (const std::string sotto : {"b/", "b/dentro/"}) {
            fsys::create_directories(r + sotto);
            Scrivi(r + sotto + "f.mp3", "x");
        }
        PosixCheRimuove posix({r, r + "b"});
        Richiesta q;
        q.radice = r;
        q.lavori = lavori;
        giri.push_back(Cammina(posix, q));
        const Giro& g = giri.back();
        EXPECT_FALSE(g.fermata) << g.errore;
        EXPECT_EQ(g.voci.size(), 2u) << lavori << " threads";  // a/f.mp3 and c/f.mp3
        ASSERT_EQ(g.omesse.size(), 1u) << lavori << " threads";
        EXPECT_EQ(g.omesse[0], "Impossibile aprire la directory \"" + r + "b\": " + TestoErrore(ENOENT) +
                                   " (lasciata fuori dalla lista)");
    }
    // The same records, in the same order, whatever reads them.
    for (const Giro& g : giri) EXPECT_EQ(g.voci, giri[0].voci);
}

// A chain of folders whose names take 254 bytes a level: the levels whose
// path the system can still name are listed; the first it cannot is left
// out, named, and the walk ends well.
TEST_F(LetturaParallela, AFolderPastPathMaxIsLeftOutAndTheLevelsAboveItStay) {
    test::CartellaTemporanea c;
    std::string p = c.Percorso();
    std::size_t nominabili = 0;
    std::string primaTroppoLunga;
    int fd = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int livello = 0; livello < 20 && fd >= 0; ++livello) {
        std::string nome = "d" + std::to_string(100 + livello);
        nome.resize(253, 'x');
        ASSERT_EQ(mkdirat(fd, nome.c_str(), 0755), 0) << std::strerror(errno);
        const int giu = openat(fd, nome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = giu;
        ASSERT_GE(fd, 0);
        const int f = openat(fd, "f.mp3", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(f, 0);
        close(f);
        p += nome + "/";
        if (p.size() < PATH_MAX)
            ++nominabili;
        else if (primaTroppoLunga.empty())
            primaTroppoLunga = p.substr(0, p.size() - 1);
    }
    close(fd);
    ASSERT_FALSE(primaTroppoLunga.empty());
    ASSERT_GT(nominabili, 10u);

    std::vector<Giro> giri;
    for (const unsigned lavori : {1u, 4u}) {
        PosixFileSystem posix;
        Richiesta q;
        q.radice = c.Percorso();
        q.lavori = lavori;
        giri.push_back(Cammina(posix, q));
        const Giro& g = giri.back();
        EXPECT_FALSE(g.fermata) << g.errore;
        EXPECT_EQ(g.voci.size(), nominabili) << lavori << " threads";
        ASSERT_EQ(g.omesse.size(), 1u) << lavori << " threads";
        EXPECT_EQ(g.omesse[0], "Impossibile aprire la directory \"" + primaTroppoLunga + "\": " +
                                   TestoErrore(ENAMETOOLONG) + " (lasciata fuori dalla lista)");
    }
    EXPECT_EQ(giri[1].voci, giri[0].voci);
}

TEST_F(LetturaParallela, TheHostileTreeWithoutPermissionsGivesTheSameWalk) {
    test::CartellaTemporanea c;
    test::OpzioniAlbero opzioni;
    opzioni.senzaPermessi = true;
    opzioni.fileEnorme = false;
    const test::AlberoOstile albero = test::CreaAlberoOstile(c.Percorso(), opzioni);
    std::vector<std::string> serializzati;
    for (const unsigned lavori : {1u, 3u}) {
        for (const std::string maschere : {"*.mp3;", "*.*;"}) {
            std::string motivo;
            const auto esito = test::SenzaPrivilegi(
                [&] {
                    PosixFileSystem posix;
                    Richiesta q;
                    q.radice = albero.radice;
                    q.maschere = maschere;
                    q.lavori = lavori;
                    const Giro g = Cammina(posix, q);
                    return std::string(g.fermata ? "fermata " : "non fermata ") + g.Serializza();
                },
                motivo);
            if (!esito) GTEST_SKIP() << motivo;
            serializzati.push_back(*esito);
        }
    }
    // Nothing stops the walk; what it could not read is said the same way.
    EXPECT_EQ(serializzati[0].rfind("non fermata ", 0), 0u);
    EXPECT_EQ(serializzati[2], serializzati[0]);
    EXPECT_EQ(serializzati[3], serializzati[1]);
}

// ---- The outputs -----------------------------------------------------------------------

TEST_F(LetturaParallela, EveryOutputOfTheCommandLineIsTheSameBytesWhateverTheThreads) {
    test::CartellaTemporanea lavoro;
    const std::string impostazioni = lavoro.Percorso() + "impostazioni.txt";
    Scrivi(impostazioni, test::ImpostazioniOstili(s_ostile->radice));
    struct Uscita {
        std::string tipo;
    };
    const std::vector<Uscita> uscite = {{"text"}, {"html"}, {"html-links"}, {"xml"}};
    for (const std::string ordine : {"Provenienza", "Alfabetico"}) {
        for (const std::string maschere : {"*.mp3;", "*.*;"}) {
            for (const auto& u : uscite) {
                if (u.tipo == "xml" && ordine == "Alfabetico") continue;  // refused in that order
                if (u.tipo != "text" && maschere != "*.mp3;") continue;  // the text shows the other masks
                std::vector<std::string> contenuti;
                for (const std::string lavori : {"1", "4"}) {
                    const std::string file = lavoro.Percorso() + u.tipo + "-" + lavori;
                    const test::EsitoBatch e = test::EseguiBatch(
                        {impostazioni, "--set", "FASE2_ORDINAMENTO=" + ordine, "--set", "FASE2_TIPOFILE=" + maschere,
                         "--jobs", lavori, "--save", u.tipo, file, "--yes"},
                        lavoro.Percorso());
                    SCOPED_TRACE(ordine + " " + maschere + " " + u.tipo + " --jobs " + lavori);
                    EXPECT_EQ(e.stato, 0) << e.errori;
                    contenuti.push_back(test::LeggiTutto(file));
                }
                EXPECT_GT(contenuti[0].size(), 1000u) << u.tipo;
                EXPECT_EQ(contenuti[1], contenuti[0]) << ordine << " " << maschere << " " << u.tipo;
            }
        }
    }
}

TEST(LavoriDaRigaDiComando, JobsTakesAWholeNumberFrom1To256) {
    test::CartellaTemporanea c;
    const std::string impostazioni = c.Percorso() + "i.txt";
    Scrivi(impostazioni, "FASE1_DIRECTORY=" + c.Percorso() + "\nFASE2_TIPOFILE=*.mp3;\n");
    for (const std::string sbagliato : {"0", "257", "-1", "due", "", "1x"}) {
        const test::EsitoBatch e = test::EseguiBatch({impostazioni, "--jobs", sbagliato}, c.Percorso());
        EXPECT_EQ(e.stato, batch::ArgomentiErrati) << sbagliato;
        EXPECT_NE(e.errori.find("--jobs vuole un numero da 1 a 256"), std::string::npos) << e.errori;
    }
    EXPECT_EQ(test::EseguiBatch({impostazioni, "--jobs"}, c.Percorso()).stato, batch::ArgomentiErrati);
    const test::EsitoBatch aiuto = test::EseguiBatch({"--help"}, c.Percorso());
    EXPECT_NE(aiuto.uscita.find("--jobs N"), std::string::npos);
    EXPECT_NE(aiuto.uscita.find("1 è il giro con un solo thread"), std::string::npos);
}

// ---- The rule for how many threads, without threads --------------------------------

TEST(RegolaThread, TheKindOfFileSystemComesFromItsMagicNumber) {
    const struct {
        std::uint32_t magico;
        TipoFileSystem tipo;
    } casi[] = {
        {0x6969u, TipoFileSystem::Rete},      // NFS
        {0xFF534D42u, TipoFileSystem::Rete},  // CIFS
        {0xFE534D42u, TipoFileSystem::Rete},  // SMB2
        {0x65735546u, TipoFileSystem::Rete},  // FUSE: sshfs, gvfs, kio-fuse
        {0xEF53u, TipoFileSystem::Locale},    // ext4
        {0x58465342u, TipoFileSystem::Locale},  // XFS
        {0x9123683Eu, TipoFileSystem::Locale},  // Btrfs
        {0x01021994u, TipoFileSystem::Locale},  // tmpfs
        {0u, TipoFileSystem::Locale},
    };
    for (const auto& c : casi) EXPECT_EQ(TipoFileSystemDi(c.magico), c.tipo) << std::hex << c.magico;
}

TEST(RegolaThread, TheStartAndTheLimitFollowTheProcessorsAndTheKind) {
    const struct {
        unsigned processori;
        TipoFileSystem tipo;
        unsigned iniziali, massimo;
    } casi[] = {
        // Local: one per processor, at least two, at most eight to start;
        // room for a cold disk up to 16, or twice the processors up to 64.
        {0, TipoFileSystem::Locale, 2, 16},
        {1, TipoFileSystem::Locale, 2, 16},
        {2, TipoFileSystem::Locale, 2, 16},
        {4, TipoFileSystem::Locale, 4, 16},
        {12, TipoFileSystem::Locale, 8, 24},
        {64, TipoFileSystem::Locale, 8, 64},
        // A share: the round trip sets the pace, not the processors.
        {1, TipoFileSystem::Rete, 16, 64},
        {2, TipoFileSystem::Rete, 16, 64},
        {3, TipoFileSystem::Rete, 24, 64},
        {16, TipoFileSystem::Rete, 32, 64},
    };
    for (const auto& c : casi) {
        const LavoriLettura l = LavoriPer(c.processori, c.tipo);
        EXPECT_EQ(l.iniziali, c.iniziali) << c.processori << (c.tipo == TipoFileSystem::Rete ? " rete" : " locale");
        EXPECT_EQ(l.massimo, c.massimo) << c.processori << (c.tipo == TipoFileSystem::Rete ? " rete" : " locale");
        EXPECT_GT(l.massimo, l.iniziali);
    }
    // A share's files in small pieces, a local disk's in large ones.
    EXPECT_EQ(PezzoPer(TipoFileSystem::Locale), LimitiLettura{}.pezzo);
    EXPECT_EQ(PezzoPer(TipoFileSystem::Rete), 8u);
}

TEST(RegolaThread, ThreadsAreAddedWhileTheProcessorsIdleAndDoubleAtEachLook) {
    using std::chrono::milliseconds;
    const struct {
        const char* caso;
        milliseconds trascorso, usato;
        unsigned processori, thread, aggiungibili, attesi;
    } casi[] = {
        {"idle: as many as are running", milliseconds(20), milliseconds(1), 2, 16, 80, 16},
        {"idle, the last few", milliseconds(20), milliseconds(1), 2, 64, 32, 32},
        {"nothing left to add", milliseconds(20), milliseconds(0), 2, 64, 0, 0},
        {"just under three quarters busy", milliseconds(100), milliseconds(149), 2, 4, 12, 4},
        {"three quarters busy: the work is the processors'", milliseconds(100), milliseconds(150), 2, 4, 12, 0},
        {"busy on one of eight", milliseconds(100), milliseconds(90), 8, 8, 8, 8},
        {"all busy", milliseconds(20), milliseconds(40), 2, 2, 14, 0},
        {"a look too old tells nothing", milliseconds(201), milliseconds(0), 2, 2, 14, 0},
        {"the oldest look that counts", milliseconds(200), milliseconds(0), 2, 2, 14, 2},
        {"no time passed", milliseconds(0), milliseconds(0), 2, 2, 14, 0},
    };
    for (const auto& c : casi) {
        SguardoProcessori s;
        s.trascorso = c.trascorso;
        s.usato = c.usato;
        s.processori = c.processori;
        s.thread = c.thread;
        s.aggiungibili = c.aggiungibili;
        EXPECT_EQ(ThreadDaAggiungere(s), c.attesi) << c.caso;
    }
    SguardoProcessori lento;
    lento.trascorso = std::chrono::seconds(2);
    lento.processori = 2;
    lento.thread = 4;
    lento.aggiungibili = 10;
    EXPECT_EQ(ThreadDaAggiungere(lento, std::chrono::hours(1)), 4u) << "a longer validity";
}

}  // namespace
}  // namespace rubricanto
