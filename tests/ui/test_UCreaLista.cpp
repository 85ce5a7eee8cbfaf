// Step 5: the summary, the creation of the list, its interruption and its
// failures.

#include "core/piano_giro.h"
#include "core/scansione.h"
#include "core/messaggi.h"
#include "platform/file_system_posix.h"
#include "support/prova.h"
#include "ui/Aspetto.h"

#include <QDir>
#include <QFile>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <QSignalSpy>
#include <QThread>

#include <functional>
#include <future>
#include <mutex>
#include <set>

using namespace rubricanto;
using namespace rubricanto::test;
using namespace std::chrono_literals;

namespace {

// Drives the wizard's step 5 window through real clicks and checks what comes out: visible
// windows, dialogs, recorded files and the lines of the created list. A test fills the settings,
// shows the window, then presses a button. The whole walk runs inside the click on "Fine", so
// results can be checked as soon as Clicca returns. Banco puts FileSystemSpia between the wizard
// and temporary folders on disk, and its hooks let a test look or act in the middle of that click.
// Settings have to be written before the window is shown.
std::string S(const QString& t) { return t.toStdString(); }
QString T(std::string_view t) { return ui::Q(t); }

// Runs `azione` on the window's thread and waits there until it is done:
// from the walk's thread, the user's click at a chosen point of the walk.
// The walk stands still meanwhile, as it would not if the click only came
// "soon"; the window's thread runs it from its event loop.
void SulThreadDellaFinestra(const std::function<void()>& azione) {
    if (QThread::currentThread() == qApp->thread()) {
        azione();
        return;
    }
    std::promise<void> fatto;
    QMetaObject::invokeMethod(qApp, [&] {
        azione();
        fatto.set_value();
    }, Qt::QueuedConnection);
    fatto.get_future().wait();
}

// The real file system, watched: every listing and every file's facts can
// call back into the test from the walk's thread (to press a button in the
// middle of a walk), a folder can be made to fail, and a file's tag can be
// made unreadable.
class FileSystemSpia : public FileSystem {
public:
    void Elenca(const std::string& directory, std::vector<std::string>& file,
                std::vector<std::string>& sottodirectory) override {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            elencate.push_back(directory);
        }
        if (quandoElenca) quandoElenca(directory);
        if (illeggibili.count(directory) > 0)
            throw ErroreDirectory("Impossibile aprire la directory \"" + directory + "\": Permesso negato");
        m_vero.Elenca(directory, file, sottodirectory);
    }
    bool Dati(const std::string& directory, const std::string& nome, DatiFile& dati) override {
        if (quandoDati) quandoDati(directory, nome);
        return m_vero.Dati(directory, nome, dati);
    }
    CodaFile LeggiCoda(const std::string& directory, const std::string& nome, std::size_t quanti) override {
        if (codeIlleggibili.count(directory + nome) > 0) {
            CodaFile c;
            c.esito = CodaFile::Esito::Errore;
            c.errore = "Impossibile aprire il file \"" + directory + nome + "\": Risorsa occupata";
            return c;
        }
        return m_vero.LeggiCoda(directory, nome, quanti);
    }
    bool EsisteDirectory(const std::string& percorso) override { return m_vero.EsisteDirectory(percorso); }

    std::vector<std::string> Elencate() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return elencate;
    }
    void DimenticaElencate() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        elencate.clear();
    }

    // Called on the walk's thread.
    std::function<void(const std::string&)> quandoElenca;
    std::function<void(const std::string&, const std::string&)> quandoDati;
    std::set<std::string> illeggibili;
    std::set<std::string> codeIlleggibili;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> elencate;
    PosixFileSystem m_vero;
};

// A wizard whose walk goes through the spy.
struct Banco {
    Banco() {
        contesto = std::make_unique<ui::Contesto>(ui::Contesto{prova.dialoghi, prova.desktop, prova.volumi, fs,
                                                               prova.locale, prova.orologio, prova.collazione,
                                                               QStringLiteral("/"), QStringLiteral("/"),
                                                               QStringLiteral("/"), prova.preferenze});
        procedura = std::make_unique<ui::ProceduraGuidata>(*contesto);
        QObject::connect(procedura.get(), &ui::Procedura::FineRichiesta, [this] { ++fineRichiesta; });
    }
    ~Banco() { procedura.reset(); }

    ui::TFrmCreaLista& passo5() const { return procedura->FrmCreaLista(); }
    Impostazioni& imp() const { return procedura->impostazioni(); }
    Archivio& archivio() const { return procedura->archivio(); }
    DialoghiScriptati& dialoghi() { return prova.dialoghi; }

    // Step 5 shown as step 4 shows it.
    void MostraPasso5() {
        procedura->Avvia();
        ui::Consegna(&procedura->FrmMain(), &passo5());
    }
    QPushButton* Fine() const { return Trova<QPushButton>(passo5(), "BitBtnFine"); }
    // "Fine", and the window's thread runs its events until the walk on
    // its own thread is over and its outcome shown.
    bool FineEAttendi() { return test::FineEAttendi(passo5()); }

    ContestoProva prova;
    FileSystemSpia fs;
    std::unique_ptr<ui::Contesto> contesto;
    std::unique_ptr<ui::ProceduraGuidata> procedura;
    int fineRichiesta = 0;
};

// Creates missing parent folders as well, and an omitted contenuto gives an empty file. A failed
// QVERIFY is recorded but returns just from this helper, so the calling test runs on. The file is
// flushed and closed when f goes out of scope.
void CreaFile(const QString& percorso, const QByteArray& contenuto = {}) {
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

// start/a.mp3, A/a1.mp3, B/b1.mp3, B/b2.mp3, B/B1/x.mp3, C/c1.mp3, and a note.
QString AlberoMusica(const QTemporaryDir& dir) {
    // The closing '/' is part of the value returned: tests build expected paths and spy keys by
    // joining it directly with "B/" or "a.mp3".
    const QString radice = dir.path() + QStringLiteral("/Musica/");
    // Six of the seven names match "*.mp3;", hence the counts of 6 in the tests. B/note.txt is
    // there to be left out. Folder B holds files and a subfolder, which shows whether a stopped
    // walk finishes a folder before going deeper.
    for (const char* f : {"a.mp3", "A/a1.mp3", "B/b1.mp3", "B/b2.mp3", "B/B1/x.mp3", "C/c1.mp3", "B/note.txt"})
        CreaFile(radice + QLatin1String(f), "dati");
    return radice;
}

// Stores a complete set of choices for steps 1 to 4. The two chosen fields give each list line two
// columns, "#9" makes the separator a tab, and the header and footer add two lines to the number
// of files.
void ImpostaPassi(Impostazioni& imp, const QString& directory) {
    imp.Scrivi(chiavi::FASE1_DIRECTORY, S(directory));
    imp.Scrivi(chiavi::FASE1_SOTTODIRECTORY, "TRUE");
    imp.Scrivi(chiavi::FASE2_TIPOFILE, "*.mp3;");
    imp.Scrivi(chiavi::FASE2_ORDINAMENTO, "Provenienza");
    imp.Scrivi(chiavi::FASE3_CONTENUTI, " Nome file;Percorso;");
    imp.Scrivi(chiavi::FASE3_LUNGHEZZA, "Variabile");
    imp.Scrivi(chiavi::FASE4_TIPOLISTA, "Lista Semplice");
    imp.Scrivi(chiavi::FASE4_CANCELLALISTA, "TRUE");
    imp.Scrivi(chiavi::FASE4_INTESTAZIONE, "TRUE");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, "#9");
}

// Returns full paths in the order of recording, so a comparison checks the order of the walk as
// well as its content. The path field ends in '/', so joining it with the name is enough.
QStringList NomiRegistrati(const Archivio& a) {
    QStringList r;
    for (std::size_t i = 0; i < a.elencoFile.Conta(); ++i) {
        const auto v = a.elencoFile[i];
        r << QString::fromStdString(std::string(v.Campo(CampoPercorso)) + std::string(v.Campo(CampoNome)));
    }
    return r;
}

}  // namespace

class TestUCreaLista : public QObject {
    Q_OBJECT

private slots:
    void summaryShowsTheStoredChoices_data();
    void summaryShowsTheStoredChoices();
    void longSummaryLinesWrap();
    void showEmptiesThePlanAndClearsTheStopFlag();
    void finCreatesTheListAndHandsOverToTheSaveWindow();
    void progressAndCaptionWhileTheWalkRuns();
    void buttonsStopTheWalkMidway_data();
    void buttonsStopTheWalkMidway();
    void theStopAtEveryEventAcrossThreads();
    void annullaStopsTheWalkThatReadsAheadWithThreads();
    void windowBroughtUpDuringTheWalkWaitsForIt();
    void theWindowAnswersWhileTheWalkWaitsForAShare();
    void nothingFoundKeepsTheWindowUntilShownAgain();
    void unreadableFolderIsReportedAndTheRestSaved();
    void unreadableTagWaitsForTheUser();
    void closedDuringTheWalkTheProgramEndsOnceItIsOver();
    void helpAndClose();
};

void TestUCreaLista::summaryShowsTheStoredChoices_data() {
    QTest::addColumn<QStringList>("chiavi");  // NAME=value pairs
    QTest::addColumn<QStringList>("righe");   // lines 4 to 17 that differ from the empty store's

    const QStringList completo = {QStringLiteral("FASE0_DATACREAZIONE=28/05/2003 14:03:07"),
                                  QStringLiteral("FASE1_DIRECTORY=/home/anna/Musica/"),
                                  QStringLiteral("FASE1_VOLUME=dati"),
                                  QStringLiteral("FASE1_SOTTODIRECTORY=TRUE"),
                                  QStringLiteral("FASE2_TIPOFILE=*.mp3;"),
                                  QStringLiteral("FASE2_ORDINAMENTO=Alfabetico"),
                                  QStringLiteral("FASE3_CONTENUTI= Nome file;Dimensione;"),
                                  QStringLiteral("FASE3_LUNGHEZZA=Variabile"),
                                  QStringLiteral("FASE4_TIPOLISTA=Lista Semplice"),
                                  QStringLiteral("FASE4_CANCELLALISTA=TRUE"),
                                  QStringLiteral("FASE4_INTESTAZIONE=TRUE"),
                                  QStringLiteral("FASE4_SEPARATORE=#9")};
    const QStringList riepilogoCompleto = {QStringLiteral("FASE 0"),
                                           QStringLiteral("Data creazione = 28/05/2003 14:03:07"),
                                           QStringLiteral("FASE 1"),
                                           QStringLiteral("Directory = /home/anna/Musica/"),
                                           QStringLiteral("Volume = dati"),
                                           QStringLiteral("Sottodirectory = SI"),
                                           QStringLiteral("FASE 2"),
                                           QStringLiteral("Tipo file = *.mp3;"),
                                           QStringLiteral("Ordinamento = Alfabetico"),
                                           QStringLiteral("FASE 3"),
                                           QStringLiteral("Contenuti =  Nome file;Dimensione;"),
                                           QStringLiteral("Lunghezza = Variabile"),
                                           QStringLiteral("FASE 4"),
                                           QStringLiteral("Tipo lista = Lista Semplice"),
                                           QStringLiteral("Cancella lista = SI"),
                                           QStringLiteral("Intestazione e Piede = SI"),
                                           QStringLiteral("Separatore = #9")};
    QTest::newRow("simple list: #9 as stored, two blanks after Contenuti =") << completo << riepilogoCompleto;
    QTest::newRow("fixed list: NESSUNO even with a separator stored; flags compared exactly")
        << QStringList{QStringLiteral("FASE1_DIRECTORY=/dati/"),
                       QStringLiteral("FASE1_SOTTODIRECTORY=true"),
                       QStringLiteral("FASE2_TIPOFILE=*.wav;"),
                       QStringLiteral("FASE2_ORDINAMENTO=Provenienza"),
                       QStringLiteral("FASE3_CONTENUTI= Nome file;"),
                       QStringLiteral("FASE3_LUNGHEZZA=Nome file(20);"),
                       QStringLiteral("FASE4_TIPOLISTA=Lista Fissa (senza separatore)"),
                       QStringLiteral("FASE4_CANCELLALISTA=FALSE"),
                       QStringLiteral("FASE4_INTESTAZIONE= TRUE"),
                       QStringLiteral("FASE4_SEPARATORE=%"),
                       QStringLiteral("FASE3_ID3V2=true")}
        << QStringList{QStringLiteral("FASE 0"),
                       QStringLiteral("Data creazione = "),
                       QStringLiteral("FASE 1"),
                       QStringLiteral("Directory = /dati/"),
                       QStringLiteral("Volume = "),
                       QStringLiteral("Sottodirectory = NO"),
                       QStringLiteral("FASE 2"),
                       QStringLiteral("Tipo file = *.wav;"),
                       QStringLiteral("Ordinamento = Provenienza"),
                       QStringLiteral("FASE 3"),
                       QStringLiteral("Contenuti =  Nome file;"),
                       QStringLiteral("Lunghezza = Nome file(20);"),
                       QStringLiteral("FASE 4"),
                       QStringLiteral("Tipo lista = Lista Fissa (senza separatore)"),
                       QStringLiteral("Cancella lista = NO"),
                       QStringLiteral("Intestazione e Piede = NO"),
                       QStringLiteral("Separatore = NESSUNO")};
    QStringList riepilogoId3v2 = riepilogoCompleto;
    riepilogoId3v2.insert(riepilogoId3v2.indexOf(QStringLiteral("Lunghezza = Variabile")) + 1,
                          QStringLiteral("Tag completi = SI"));
    QTest::newRow("full tags read: one more line after step 3's")
        << completo + QStringList{QStringLiteral("FASE3_TAG_COMPLETI=TRUE")} << riepilogoId3v2;
    QTest::newRow("full tags under the older name")
        << completo + QStringList{QStringLiteral("FASE3_ID3V2=TRUE")} << riepilogoId3v2;
    QTest::newRow("the newer name wins over the older")
        << completo + QStringList{QStringLiteral("FASE3_ID3V2=TRUE"), QStringLiteral("FASE3_TAG_COMPLETI=FALSE")}
        << riepilogoCompleto;
    QTest::newRow("custom list with widths: nothing after Separatore =")
        << QStringList{QStringLiteral("FASE4_TIPOLISTA=Lista Personalizzata (separatore)"),
                       QStringLiteral("FASE3_LUNGHEZZA=Nome file(5);")}
        << QStringList{QStringLiteral("FASE 0"),
                       QStringLiteral("Data creazione = "),
                       QStringLiteral("FASE 1"),
                       QStringLiteral("Directory = "),
                       QStringLiteral("Volume = "),
                       QStringLiteral("Sottodirectory = NO"),
                       QStringLiteral("FASE 2"),
                       QStringLiteral("Tipo file = "),
                       QStringLiteral("Ordinamento = "),
                       QStringLiteral("FASE 3"),
                       QStringLiteral("Contenuti = "),
                       QStringLiteral("Lunghezza = Nome file(5);"),
                       QStringLiteral("FASE 4"),
                       QStringLiteral("Tipo lista = Lista Personalizzata (separatore)"),
                       QStringLiteral("Cancella lista = NO"),
                       QStringLiteral("Intestazione e Piede = NO"),
                       QStringLiteral("Separatore = ")};
}

void TestUCreaLista::summaryShowsTheStoredChoices() {
    QFETCH(QStringList, chiavi);
    QFETCH(QStringList, righe);
    Banco b;
    for (const QString& c : chiavi) {
        // Cuts at the first '=' and leaves the value untouched. "FASE4_INTESTAZIONE= TRUE" must
        // reach the store as " TRUE", blank included, or the row would no longer test the exact
        // comparison.
        const auto uguale = c.indexOf(QLatin1Char('='));
        b.imp().Scrivi(S(c.left(uguale)), S(c.mid(uguale + 1)));
    }
    b.MostraPasso5();
    auto* memo = Trova<QPlainTextEdit>(b.passo5(), "MmRiepilogo");
    QVERIFY(memo);
    QVERIFY(memo->isReadOnly());
    // Compares every line of the box, so a missing, extra or misplaced line fails too. A line
    // break after the last line would show up as one more, empty, element.
    QCOMPARE(memo->toPlainText().split(QLatin1Char('\n')), righe);
}

void TestUCreaLista::longSummaryLinesWrap() {
    Banco b;
    // The last folder name has no blanks and is wider than the box, so wrapping at word ends alone
    // would not be enough for this line.
    const QString directory = QStringLiteral("/home/anna/Musica/Raccolta completa 1970-2003/") +
                              QStringLiteral("Cantautori_italiani_e_stranieri_senza_spazi_nel_nome/");
    QString contenuti = QStringLiteral(" ");
    QString lunghezze;
    // Chooses every field there is, so that the lines for contents and lengths also need several
    // rows.
    for (const auto nome : NOMI_CAMPI) {
        contenuti += T(nome) + QLatin1Char(';');
        lunghezze += T(nome) + QStringLiteral("(30);");
    }
    b.imp().Scrivi(chiavi::FASE1_DIRECTORY, S(directory));
    b.imp().Scrivi(chiavi::FASE3_CONTENUTI, S(contenuti));
    b.imp().Scrivi(chiavi::FASE3_LUNGHEZZA, S(lunghezze));
    b.MostraPasso5();
    // Sizes and scroll bars are checked below, so the window must really be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&b.passo5()));
    auto* memo = Trova<QPlainTextEdit>(b.passo5(), "MmRiepilogo");
    QCOMPARE(memo->geometry(), QRect(8, 24, 297, 73));
    // Each long line is broken into lines that fit the box, also a name
    // without blanks; the box scrolls up and down, never sideways.
    const int larghezza = memo->viewport()->width();
    QTextDocument& documento = *memo->document();
    // Block numbers count from 0 and match the summary's lines: 3 is the folder, 10 the contents,
    // 11 the lengths. A line added above them would shift these numbers.
    const std::pair<int, QString> lunghe[] = {{3, QStringLiteral("Directory = ") + directory},
                                              {10, QStringLiteral("Contenuti = ") + contenuti},
                                              {11, QStringLiteral("Lunghezza = ") + lunghezze}};
    for (const auto& [numero, testo] : lunghe) {
        const QTextBlock blocco = documento.findBlockByNumber(numero);
        QCOMPARE(blocco.text(), testo);
        // Called for its effect, not its result. A plain text edit lays out blocks when they are
        // needed, so a block below the visible part may have no lines yet, and asking for its
        // rectangle makes the layout happen.
        documento.documentLayout()->blockBoundingRect(blocco);
        const QTextLayout* disposizione = blocco.layout();
        QVERIFY2(disposizione->lineCount() > 1, qPrintable(testo));
        for (int i = 0; i < disposizione->lineCount(); ++i)
            QVERIFY(disposizione->lineAt(i).naturalTextWidth() <= larghezza);
    }
    // A maximum of 0 means there is nothing to scroll to sideways. This is stronger than the check
    // that the bar is hidden, which would also hold if the bar were merely switched off.
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
    QVERIFY(!memo->horizontalScrollBar()->isVisible());
    QVERIFY(memo->verticalScrollBar()->isVisible());
    QVERIFY(memo->verticalScrollBar()->maximum() > 0);
}

void TestUCreaLista::showEmptiesThePlanAndClearsTheStopFlag() {
    QTemporaryDir dir;
    Banco b;
    ImpostaPassi(b.imp(), AlberoMusica(dir));
    b.imp().Scrivi(chiavi::FASE4_SEPARATORE, ";");
    b.MostraPasso5();
    QVERIFY(!b.passo5().Interrotto());

    // A run reads the plan and fills the chosen fields; coming back from the
    // save window empties them.
    QVERIFY(b.FineEAttendi());
    QCOMPARE(b.passo5().Tabella().NumeroScelti(), 2);
    QCOMPARE(T(b.passo5().Piano().forma.separatore), QStringLiteral(";"));
    QVERIFY(Clicca(b.procedura->FrmSalvaLista(), "BitBtnPrevious"));
    QVERIFY(b.passo5().isVisible());
    QCOMPARE(b.passo5().Tabella().NumeroScelti(), 0);
    QCOMPARE(T(b.passo5().Tabella().NomiCampi[1]), QStringLiteral("Nome file"));
    QCOMPARE(T(b.passo5().Tabella().NomiCampi[10]), QStringLiteral("Commento"));
    // The lists keep their lines until the next "Fine".
    QCOMPARE(b.archivio().elencoFile.Conta(), std::size_t{6});

    // "Annulla" sets the flag; showing the window again clears it.
    QVERIFY(Clicca(b.passo5(), "BitBtnCancel"));
    QVERIFY(b.passo5().Interrotto());
    QVERIFY(!b.passo5().isVisible());
    QVERIFY(b.procedura->FrmMain().isVisible());
    ui::Consegna(&b.procedura->FrmMain(), &b.passo5());
    QVERIFY(!b.passo5().Interrotto());
}

void TestUCreaLista::finCreatesTheListAndHandsOverToTheSaveWindow() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = AlberoMusica(dir);
    ImpostaPassi(b.imp(), radice);
    b.MostraPasso5();
    b.passo5().move(140, 90);
    const QPoint dove = b.passo5().pos();
    // A list of an earlier run is cleared (FASE4_CANCELLALISTA).
    b.archivio().listaCreata.Aggiungi("vecchia");

    QVERIFY(b.FineEAttendi());

    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});
    QCOMPARE(b.procedura->FrmSalvaLista().pos(), dove);
    QVERIFY(b.Fine()->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(b.passo5().windowTitle(), QStringLiteral("Controlla il riepilogo e crea la lista! "));
    QVERIFY(!Trova<QWidget>(b.passo5(), "PnlAvanzamento")->isVisible());
    QCOMPARE(NomiRegistrati(b.archivio()),
             (QStringList{radice + QStringLiteral("a.mp3"), radice + QStringLiteral("A/a1.mp3"),
                          radice + QStringLiteral("B/b1.mp3"), radice + QStringLiteral("B/b2.mp3"),
                          radice + QStringLiteral("B/B1/x.mp3"), radice + QStringLiteral("C/c1.mp3")}));
    const ListaCreata& lista = b.archivio().listaCreata;
    QCOMPARE(lista.Conta(), std::size_t{8});
    QCOMPARE(T(lista[0]), QStringLiteral("Nome file\tPercorso\t"));
    QCOMPARE(T(lista[1]), QStringLiteral("a.mp3\t") + radice + QStringLiteral("\t"));
    QCOMPARE(T(lista[7]), QStringLiteral("TOT = 6\t\t"));
    QVERIFY(b.dialoghi().mostrati.empty());
}

// While the walk waits in folder B (its listing held by the test), step 5
// shows what it found so far, the folder and the time on the clock the
// test moves; the caption names the folder of the last file recorded.
void TestUCreaLista::progressAndCaptionWhileTheWalkRuns() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = AlberoMusica(dir);
    ImpostaPassi(b.imp(), radice);
    b.MostraPasso5();
    auto* pannello = Trova<QWidget>(b.passo5(), "PnlAvanzamento");
    QVERIFY(pannello != nullptr);
    QVERIFY(!pannello->isVisible());

    std::promise<void> aperto;
    std::shared_future<void> cancello = aperto.get_future().share();
    std::atomic<bool> fermo{false};
    const std::string cartellaB = S(radice) + "B/";
    b.fs.quandoElenca = [&](const std::string& directory) {
        if (directory != cartellaB) return;
        fermo = true;
        cancello.wait();
    };
    QSignalSpy finita(&b.passo5(), &ui::TFrmCreaLista::CreazioneFinita);
    b.prova.orologio.monotono = 1000;
    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));
    QCOMPARE(b.passo5().windowTitle(), QStringLiteral("Estrazione dati in corso..."));
    QVERIFY(pannello->isVisible());
    QVERIFY(!b.Fine()->isEnabled());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QTRY_VERIFY(fermo.load());
    b.prova.orologio.monotono = 1000 + 65 * 1000;

    const auto testo = [&](const char* nome) { return Trova<QLabel>(b.passo5(), nome)->text(); };
    QTRY_COMPARE(testo("LblTempo"), QStringLiteral("Tempo trascorso: 1:05"));
    QCOMPARE(testo("LblFileTrovati"), QStringLiteral("File trovati: 2"));
    QCOMPARE(testo("LblCartelle"), QStringLiteral("Cartelle visitate: 2"));
    QCOMPARE(Trova<QLabel>(b.passo5(), "LblCartella")->toolTip(),
             QStringLiteral("Cartella: ") + radice + QStringLiteral("A/"));
    auto* barra = Trova<QProgressBar>(b.passo5(), "PrgAvanzamento");
    QCOMPARE(barra->maximum(), 0);  // busy: no end known
    QCOMPARE(b.passo5().windowTitle(), radice + QStringLiteral("A"));
    // For a screen reader: a status bar whose name is the same facts.
    QAccessibleInterface* accessibile = QAccessible::queryAccessibleInterface(pannello);
    QCOMPARE(accessibile->role(), QAccessible::StatusBar);
    QCOMPARE(accessibile->text(QAccessible::Name),
             QStringLiteral("File trovati: 2, Cartelle visitate: 2, Tempo trascorso: 1:05"));

    aperto.set_value();
    QVERIFY(finita.wait(30000));
    QVERIFY(!pannello->isVisible());
    QCOMPARE(b.passo5().windowTitle(), QStringLiteral("Controlla il riepilogo e crea la lista! "));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});
}

// Both buttons must stop the walk in the same way and differ just in the window they bring up.
void TestUCreaLista::buttonsStopTheWalkMidway_data() {
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("mostrata");
    QTest::newRow("Annulla") << "BitBtnCancel"
                             << "FrmMain";
    QTest::newRow("Precedente") << "BitBtnPrevious"
                                << "FrmTipoLista";
}

void TestUCreaLista::buttonsStopTheWalkMidway() {
    QFETCH(QString, pulsante);
    QFETCH(QString, mostrata);
    QTemporaryDir dir;
    Banco b;
    const QString radice = AlberoMusica(dir);
    ImpostaPassi(b.imp(), radice);
    b.MostraPasso5();

    // The user presses the button while the walk lists folder B.
    const std::string cartellaB = S(radice) + "B/";
    QStringList visibiliDopoClic;
    b.fs.quandoElenca = [&](const std::string& directory) {
        if (directory != cartellaB) return;
        SulThreadDellaFinestra([&] {
            QVERIFY(Clicca(b.passo5(), qPrintable(pulsante)));
            visibiliDopoClic = Visibili();
        });
    };
    QVERIFY(b.FineEAttendi());

    // The other window came up at once, during the walk.
    QCOMPARE(visibiliDopoClic, QStringList{mostrata});
    // The files of B are still recorded; no further folder is entered.
    QCOMPARE(NomiRegistrati(b.archivio()),
             (QStringList{radice + QStringLiteral("a.mp3"), radice + QStringLiteral("A/a1.mp3"),
                          radice + QStringLiteral("B/b1.mp3"), radice + QStringLiteral("B/b2.mp3")}));
    QCOMPARE(b.fs.Elencate().back(), cartellaB);
    // The list is formatted from what was found; the save window stays hidden.
    QCOMPARE(b.archivio().listaCreata.Conta(), std::size_t{6});
    QCOMPARE(T(b.archivio().listaCreata[5]), QStringLiteral("TOT = 4\t\t"));
    QCOMPARE(Visibili(), QStringList{mostrata});
    QVERIFY(b.passo5().Interrotto());
    QVERIFY(b.Fine()->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// "Annulla" pressed at every point of a small walk, from the walk's own
// thread while it stands still there: the records are those of the
// engine's walk stopped at the same point, whatever thread presses it.
void TestUCreaLista::theStopAtEveryEventAcrossThreads() {
    QTemporaryDir dir;
    const QString radice = AlberoMusica(dir);
    // The events: each listing and each file's facts, in the walk's order.
    std::vector<std::string> eventi;
    {
        Banco b;
        ImpostaPassi(b.imp(), radice);
        b.MostraPasso5();
        b.fs.quandoElenca = [&](const std::string& d) { eventi.push_back("E " + d); };
        b.fs.quandoDati = [&](const std::string& d, const std::string& n) { eventi.push_back("D " + d + n); };
        QVERIFY(b.FineEAttendi());
    }
    QCOMPARE(eventi.size(), std::size_t{5 + 6});
    for (std::size_t k = 0; k < eventi.size(); ++k) {
        const QByteArray traccia = QByteArray::fromStdString(std::to_string(k) + ": " + eventi[k]);
        // The engine's own walk, stopped at the same event on its thread.
        QStringList attesi;
        {
            struct : Avanzamento, Messaggi {
                void Didascalia(const std::string&) override {}
                void RipristinaDidascalia() override {}
                bool Interrotto() const override { return interrotto; }
                void Mostra(const std::string&) override {}
                bool interrotto = false;
            } motore;
            ContestoProva prova;
            Archivio archivio;
            ImpostaPassi(archivio.impostazioni, radice);
            std::size_t n = 0;
            FileSystemSpia fs;
            const auto conta = [&] {
                if (n++ == k) motore.interrotto = true;
            };
            fs.quandoElenca = [&](const std::string&) { conta(); };
            fs.quandoDati = [&](const std::string&, const std::string&) { conta(); };
            Ambiente ambiente{fs, prova.orologio, prova.locale, prova.collazione, motore, motore};
            Scansione scansione(archivio, ambiente);
            scansione.ImpostaLavori(1);
            scansione.EstraiDati(LeggiPiano(archivio.impostazioni));
            attesi = NomiRegistrati(archivio);
        }
        Banco b;
        ImpostaPassi(b.imp(), radice);
        b.MostraPasso5();
        std::size_t n = 0;
        const auto premi = [&] {
            if (n++ == k) SulThreadDellaFinestra([&] { QVERIFY(Clicca(b.passo5(), "BitBtnCancel")); });
        };
        b.fs.quandoElenca = [&](const std::string&) { premi(); };
        b.fs.quandoDati = [&](const std::string&, const std::string&) { premi(); };
        QVERIFY2(b.FineEAttendi(), traccia.constData());
        QVERIFY2(NomiRegistrati(b.archivio()) == attesi, traccia.constData());
        QVERIFY2(b.passo5().Interrotto(), traccia.constData());
        QVERIFY2(Visibili() == QStringList{QStringLiteral("FrmMain")}, traccia.constData());
    }
}

// The wizard's own file system, whose threads read ahead of the walk:
// "Annulla" is pressed while the walk waits for its first folder.
class PosixAlPrimoPasso : public PosixFileSystem {
public:
    std::unique_ptr<LetturaCammino> Anticipa(const PianoLettura& piano) override {
        auto vera = PosixFileSystem::Anticipa(piano);
        if (!vera) return vera;
        ++anticipate;
        return std::make_unique<Trattenuta>(std::move(vera), prima);
    }
    // Runs once, on the walk's thread, before the walk gets its first folder.
    std::function<void()> prima;
    int anticipate = 0;

private:
    class Trattenuta : public LetturaCammino {
    public:
        Trattenuta(std::unique_ptr<LetturaCammino> vera, std::function<void()>& prima)
            : m_vera(std::move(vera)), m_prima(prima) {}
        const CartellaCammino* Prossima() override {
            if (m_prima) std::exchange(m_prima, nullptr)();
            return m_vera->Prossima();
        }
        const FattiFile& Fatti(std::size_t i) override { return m_vera->Fatti(i); }
        void Interrompi() override { m_vera->Interrompi(); }

    private:
        std::unique_ptr<LetturaCammino> m_vera;
        std::function<void()>& m_prima;
    };
};

void TestUCreaLista::annullaStopsTheWalkThatReadsAheadWithThreads() {
    QTemporaryDir dir;
    const QString radice = AlberoMusica(dir);
    for (int i = 0; i < 200; ++i) CreaFile(radice + QStringLiteral("Z/%1/z.mp3").arg(i), "z");
    ContestoProva prova;
    PosixAlPrimoPasso fs;
    ui::Contesto contesto{prova.dialoghi,      prova.desktop,      prova.volumi,       fs,
                          prova.locale,        prova.orologio,     prova.collazione,   QStringLiteral("/"),
                          QStringLiteral("/"), QStringLiteral("/"), prova.preferenze};
    ui::ProceduraGuidata procedura(contesto);
    ui::TFrmCreaLista& passo5 = procedura.FrmCreaLista();
    ImpostaPassi(procedura.impostazioni(), radice);
    procedura.Avvia();
    ui::Consegna(&procedura.FrmMain(), &passo5);

    QStringList visibiliDopoClic;
    fs.prima = [&] {
        SulThreadDellaFinestra([&] {
            QVERIFY(Clicca(passo5, "BitBtnCancel"));
            visibiliDopoClic = Visibili();
        });
    };
    QVERIFY(FineEAttendi(passo5));

    QCOMPARE(fs.anticipate, 1);
    QCOMPARE(visibiliDopoClic, QStringList{QStringLiteral("FrmMain")});
    // The start folder's file is still recorded; no folder is entered,
    // whatever the threads had read ahead.
    QCOMPARE(NomiRegistrati(procedura.archivio()), QStringList{radice + QStringLiteral("a.mp3")});
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmMain")});
    QVERIFY(passo5.Interrotto());
    // Brought up while it took no input, the start window has the keyboard
    // once the walk is over: Enter presses "Crea la lista!" again.
    QCOMPARE(QApplication::focusWidget(), procedura.FrmMain().findChild<QWidget*>(QStringLiteral("BitBtnCrea")));
}

void TestUCreaLista::windowBroughtUpDuringTheWalkWaitsForIt() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = AlberoMusica(dir);
    ImpostaPassi(b.imp(), radice);
    b.MostraPasso5();

    // "Precedente" stops the walk in folder B and brings step 4 up at once;
    // then the user presses every button of the windows on screen while the
    // walk still runs. Step 4's "Successivo" would show step 5 again and
    // clear its stop flag; the others would change the settings or windows.
    const std::string cartellaB = S(radice) + "B/";
    QStringList premuti;
    std::vector<std::pair<std::string, std::string>> impostazioni;
    b.fs.quandoElenca = [&](const std::string& directory) {
        if (directory != cartellaB) return;
        SulThreadDellaFinestra([&] {
            impostazioni = b.imp().Righe();
            QVERIFY(Clicca(b.passo5(), "BitBtnPrevious"));
            for (QWidget* finestra : QApplication::topLevelWidgets()) {
                if (!finestra->isVisible()) continue;
                for (QAbstractButton* pulsante : finestra->findChildren<QAbstractButton*>()) {
                    if (!pulsante->isEnabled() || !pulsante->window()->isEnabled()) continue;
                    premuti << finestra->objectName() + QLatin1Char('/') + pulsante->objectName();
                    pulsante->click();
                }
            }
        });
    };
    QVERIFY(b.FineEAttendi());

    QCOMPARE(premuti, QStringList{});
    // The walk stopped after B as with "Precedente" alone; the settings are as they were.
    QCOMPARE(b.fs.Elencate().back(), cartellaB);
    QCOMPARE(NomiRegistrati(b.archivio()),
             (QStringList{radice + QStringLiteral("a.mp3"), radice + QStringLiteral("A/a1.mp3"),
                          radice + QStringLiteral("B/b1.mp3"), radice + QStringLiteral("B/b2.mp3")}));
    QVERIFY(b.passo5().Interrotto());
    QVERIFY(!impostazioni.empty());
    QVERIFY(b.imp().Righe() == impostazioni);
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmTipoLista")});
    // Once the walk is over, step 4 answers again.
    QVERIFY(b.procedura->FrmTipoLista().isEnabled());
}

// A listing that does not come back (a share that stopped answering): the
// window's thread goes on answering, the help comes up, and "Annulla" is
// taken at once; the walk ends once the listing comes back.
void TestUCreaLista::theWindowAnswersWhileTheWalkWaitsForAShare() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = AlberoMusica(dir);
    ImpostaPassi(b.imp(), radice);
    b.MostraPasso5();
    std::promise<void> aperto;
    std::shared_future<void> cancello = aperto.get_future().share();
    std::atomic<bool> fermo{false};
    b.fs.quandoElenca = [&](const std::string& directory) {
        if (directory != S(radice) + "B/") return;
        fermo = true;
        cancello.wait();
    };
    QSignalSpy finita(&b.passo5(), &ui::TFrmCreaLista::CreazioneFinita);
    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));
    QTRY_VERIFY(fermo.load());

    QVERIFY(Clicca(b.passo5(), "BitBtnHelp"));
    QCOMPARE(b.dialoghi().Messaggi().size(), 1);
    QVERIFY(Clicca(b.passo5(), "BitBtnCancel"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmMain")});
    QVERIFY(!b.procedura->FrmMain().isEnabled());  // until the walk is over
    QVERIFY(finita.isEmpty());

    aperto.set_value();
    QVERIFY(finita.wait(30000));
    QVERIFY(b.procedura->FrmMain().isEnabled());
    QCOMPARE(NomiRegistrati(b.archivio()),
             (QStringList{radice + QStringLiteral("a.mp3"), radice + QStringLiteral("A/a1.mp3"),
                          radice + QStringLiteral("B/b1.mp3"), radice + QStringLiteral("B/b2.mp3")}));
}

void TestUCreaLista::nothingFoundKeepsTheWindowUntilShownAgain() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = dir.path() + QStringLiteral("/Vuota/");
    CreaFile(radice + QStringLiteral("Sotto/nota.txt"));
    ImpostaPassi(b.imp(), radice);
    b.MostraPasso5();
    const QString nessuno = T(TESTO_NESSUN_ELEMENTO);
    b.fs.DimenticaElencate();

    QVERIFY(b.FineEAttendi());
    QCOMPARE(b.dialoghi().Messaggi(), QStringList{nessuno});
    QCOMPARE(b.dialoghi().mostrati.back().padre, &b.passo5());
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});
    QVERIFY(b.Fine()->isEnabled());
    QVERIFY(b.passo5().Interrotto());
    QCOMPARE(b.fs.Elencate().size(), std::size_t{2});  // the start folder and Sotto
    // Header and footer are there all the same.
    QCOMPARE(b.archivio().listaCreata.Conta(), std::size_t{2});
    QCOMPARE(T(b.archivio().listaCreata[1]), QStringLiteral("TOT = 0\t\t"));

    // Again in the same showing: the message again, no folder entered.
    b.fs.DimenticaElencate();
    QVERIFY(b.FineEAttendi());
    QCOMPARE(b.dialoghi().Messaggi(), (QStringList{nessuno, nessuno}));
    QCOMPARE(b.fs.Elencate(), std::vector<std::string>{S(radice)});
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});

    // Back to step 4 and forward again: the next "Fine" walks again.
    QVERIFY(Clicca(b.passo5(), "BitBtnPrevious"));
    QVERIFY(Clicca(b.procedura->FrmTipoLista(), "BitBtnNext"));
    QVERIFY(b.passo5().isVisible());
    QVERIFY(!b.passo5().Interrotto());
    b.fs.DimenticaElencate();
    CreaFile(radice + QStringLiteral("Sotto/trovato.mp3"));
    QVERIFY(b.FineEAttendi());
    QCOMPARE(b.fs.Elencate().size(), std::size_t{2});
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});
    QCOMPARE(b.dialoghi().Messaggi().size(), 2);
}

// A folder that cannot be opened is left out: once the walk is over, one box
// names it with its reason, and the save window follows. An unreadable
// start folder is the run's failure: the error report, the window as it was.
void TestUCreaLista::unreadableFolderIsReportedAndTheRestSaved() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = AlberoMusica(dir);
    ImpostaPassi(b.imp(), radice);
    b.fs.illeggibili.insert(S(radice) + "B/");
    b.MostraPasso5();

    QVERIFY(b.FineEAttendi());

    QCOMPARE(b.dialoghi().mostrati.size(), std::size_t{1});
    const auto& rapporto = b.dialoghi().mostrati.front();
    QCOMPARE(rapporto.tipo, DialoghiScriptati::Tipo::Rapporto);
    QCOMPARE(rapporto.testo, QStringLiteral("Alcune cartelle o alcuni file non si sono potuti leggere:\n"
                                            "Impossibile aprire la directory \"") +
                                 radice + QStringLiteral("B/\": Permesso negato (lasciata fuori dalla lista)"));
    QCOMPARE(rapporto.padre, &b.passo5());
    QCOMPARE(NomiRegistrati(b.archivio()),
             (QStringList{radice + QStringLiteral("a.mp3"), radice + QStringLiteral("A/a1.mp3"),
                          radice + QStringLiteral("C/c1.mp3")}));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});

    QVERIFY(Clicca(b.procedura->FrmSalvaLista(), "BitBtnPrevious"));
    b.fs.illeggibili.insert(S(radice));
    QVERIFY(b.FineEAttendi());
    const QString atteso = QStringLiteral("Impossibile aprire la directory \"") + radice + QStringLiteral("\": Permesso negato");
    QCOMPARE(b.dialoghi().Errori(), QStringList{atteso});
    // The window stays, ready for another try; both lists as they were.
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});
    QVERIFY(b.Fine()->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(b.passo5().windowTitle(), QStringLiteral("Controlla il riepilogo e crea la lista! "));
    QCOMPARE(b.archivio().elencoFile.Conta(), std::size_t{3});
}

void TestUCreaLista::unreadableTagWaitsForTheUser() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = AlberoMusica(dir);
    ImpostaPassi(b.imp(), radice);
    b.fs.codeIlleggibili.insert(S(radice) + "B/b1.mp3");
    b.MostraPasso5();

    std::size_t registratiDuranteIlMessaggio = 0;
    b.dialoghi().durante = [&](const DialoghiScriptati::Mostrato&) {
        registratiDuranteIlMessaggio = b.archivio().elencoFile.Conta();
    };
    QVERIFY(b.FineEAttendi());

    const QString atteso = QStringLiteral("Impossibile leggere l'ID3 del file: \nImpossibile aprire il file \"") + radice +
                           QStringLiteral("B/b1.mp3\": Risorsa occupata");
    QCOMPARE(b.dialoghi().Messaggi(), QStringList{atteso});
    QCOMPARE(b.dialoghi().mostrati.front().padre, &b.passo5());
    // The walk stood still while the box was open (a.mp3 and a1.mp3 were
    // recorded, b1.mp3 not yet) and then went on to the end.
    QCOMPARE(registratiDuranteIlMessaggio, std::size_t{2});
    QCOMPARE(b.archivio().elencoFile.Conta(), std::size_t{6});
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});
}

// Closed by its title bar while the walk waits in folder B, the program is
// asked to end at once, and the walk gives up there: nothing after B.
void TestUCreaLista::closedDuringTheWalkTheProgramEndsOnceItIsOver() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = AlberoMusica(dir);
    ImpostaPassi(b.imp(), radice);
    b.MostraPasso5();
    b.fs.quandoElenca = [&](const std::string& directory) {
        if (directory == S(radice) + "B/") SulThreadDellaFinestra([&] { b.passo5().close(); });
    };
    QVERIFY(b.FineEAttendi());
    QCOMPARE(b.fineRichiesta, 1);
    // Given up: not even the rest of B was recorded, no folder after it listed.
    QCOMPARE(NomiRegistrati(b.archivio()),
             (QStringList{radice + QStringLiteral("a.mp3"), radice + QStringLiteral("A/a1.mp3")}));
    QCOMPARE(b.fs.Elencate().back(), S(radice) + "B/");
    QVERIFY(b.dialoghi().mostrati.empty());
}

void TestUCreaLista::helpAndClose() {
    Banco b;
    b.imp().Scrivi(chiavi::FASE1_DIRECTORY, "/dati/");
    b.MostraPasso5();
    // Kept to show that asking for help changes nothing in the summary.
    const QString prima = Trova<QPlainTextEdit>(b.passo5(), "MmRiepilogo")->toPlainText();
    QVERIFY(Clicca(b.passo5(), "BitBtnHelp"));
    QCOMPARE(b.dialoghi().Messaggi(),
             QStringList{QStringLiteral("Una volta letto il riepilogo e deciso\nche le scelte sono corrette, non ti\n"
                                        "resta che creare la lista.\nAltrimenti puoi sempre tornare indietro\n"
                                        "e modificare quello che vuoi.")});
    QCOMPARE(Trova<QPlainTextEdit>(b.passo5(), "MmRiepilogo")->toPlainText(), prima);
    QVERIFY(b.passo5().isVisible());
    // The '&' makes F the shortcut letter, so the text read back includes it although the button
    // does not display it.
    QCOMPARE(b.Fine()->text(), QStringLiteral("&Fine"));
    QCOMPARE(b.Fine()->toolTip(), QStringLiteral("Crea la lista!"));

    // Checked before closing, so the 1 below can come only from close() and not from the help
    // button or the showing.
    QCOMPARE(b.fineRichiesta, 0);
    b.passo5().close();
    QCOMPARE(b.fineRichiesta, 1);
}

// Supplies main() with a QApplication, which the windows need. The .moc file has to be included
// after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestUCreaLista)
#include "test_UCreaLista.moc"
