// Step 5: the summary, the creation of the list, its interruption and its
// failures.

#include "core/scansione.h"
#include "core/testi.h"
#include "platform/lettura_albero.h"
#include "support/prova.h"
#include "ui/Aspetto.h"

#include <QDir>
#include <QFile>
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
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

// The real file system, watched: every listing and every file's facts can
// call back into the test (to press a button in the middle of a walk), a
// folder can be made to fail, and a file's tag can be made unreadable.
class FileSystemSpia : public FileSystem {
public:
    // Runs in a fixed order: note the folder, call the hook, fail if told to, then list for real.
    // A folder made to fail is therefore still found in elencate, and a hook runs before the walk
    // has any of that folder's names.
    void Elenca(const std::string& directory, std::vector<std::string>& file,
                std::vector<std::string>& sottodirectory) override {
        elencate.push_back(directory);
        if (quandoElenca) quandoElenca(directory);
        // The match is on the exact string the walk passes, closing '/' included. An entry such as
        // ".../Musica/B" without it would match nothing and the listing would succeed.
        if (illeggibili.count(directory) > 0)
            throw ErroreDirectory("Impossibile aprire la directory \"" + directory + "\": Permesso negato");
        m_vero.Elenca(directory, file, sottodirectory);
    }
    // The hook runs before the file's facts are read, and so before the file is recorded. The real
    // result is passed on unchanged.
    bool Dati(const std::string& directory, const std::string& nome, DatiFile& dati) override {
        if (quandoDati) quandoDati(directory, nome);
        return m_vero.Dati(directory, nome, dati);
    }
    // Failure comes back as a value with esito set to Errore, where Elenca throws. That difference
    // is what lets the walk report one bad tag and go on, while a bad folder ends it.
    CodaFile LeggiCoda(const std::string& directory, const std::string& nome, std::size_t quanti) override {
        // The key is directory and name simply joined, so it relies on directory ending in '/':
        // ".../B/" and "b1.mp3" give ".../B/b1.mp3".
        if (codeIlleggibili.count(directory + nome) > 0) {
            CodaFile c;
            c.esito = CodaFile::Esito::Errore;
            c.errore = "Impossibile aprire il file \"" + directory + nome + "\": Risorsa occupata";
            return c;
        }
        return m_vero.LeggiCoda(directory, nome, quanti);
    }
    bool EsisteDirectory(const std::string& percorso) override { return m_vero.EsisteDirectory(percorso); }

    // Both hooks start empty and are tested before the call, since calling an empty std::function
    // throws std::bad_function_call.
    std::function<void(const std::string&)> quandoElenca;
    std::function<void(const std::string&, const std::string&)> quandoDati;
    std::set<std::string> illeggibili;
    std::set<std::string> codeIlleggibili;
    // Folders in the order the walk asked for them. It grows over successive runs, so a test that
    // counts the folders of one run clears it first.
    std::vector<std::string> elencate;

private:
    PosixFileSystem m_vero;
};

// A wizard whose walk goes through the spy.
struct Banco {
    // The wizard gets fs as a FileSystem and keeps working through this very object, so hooks and
    // failures set later, even between two runs, take effect.
    Banco() {
        contesto = std::make_unique<ui::Contesto>(ui::Contesto{prova.dialoghi, prova.desktop, prova.volumi, fs,
                                                               prova.locale, prova.orologio, prova.collazione,
                                                               QStringLiteral("/"), QStringLiteral("/"),
                                                               QStringLiteral("/"), prova.preferenze});
        procedura = std::make_unique<ui::Procedura>(*contesto);
        // The lambda holds this, so a Banco has to stay where it was built. Its unique_ptr members
        // and declared destructor already rule out copying and moving.
        QObject::connect(procedura.get(), &ui::Procedura::FineRichiesta, [this] { ++fineRichiesta; });
        // Events run before every file and folder, so a scripted click lands
        // exactly where the test puts it.
        passo5().ImpostaRitmoEventi(0ms);
    }
    // Destroys the wizard while every member is still alive. By plain member order fineRichiesta
    // would go first, and a signal sent during the wizard's destruction would then increment a
    // counter whose lifetime is over.
    ~Banco() { procedura.reset(); }

    ui::TFrmCreaLista& passo5() const { return procedura->FrmCreaLista(); }
    Impostazioni& imp() const { return procedura->impostazioni(); }
    Archivio& archivio() const { return procedura->archivio(); }
    DialoghiScriptati& dialoghi() { return prova.dialoghi; }

    // Step 5 shown as step 4 shows it.
    void MostraPasso5() {
        // Goes from the start window straight to step 5 without passing through steps 1 to 4.
        // Nothing fills in their choices on the way, so the test must have stored them already.
        procedura->Avvia();
        ui::Consegna(&procedura->FrmMain(), &passo5());
    }
    QPushButton* Fine() const { return Trova<QPushButton>(passo5(), "BitBtnFine"); }

    // The order of these members matters: prova and fs must exist before contesto is built from
    // them, and contesto before procedura.
    ContestoProva prova;
    FileSystemSpia fs;
    std::unique_ptr<ui::Contesto> contesto;
    std::unique_ptr<ui::Procedura> procedura;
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

// The class has no data and no init or cleanup slots, so the tests share nothing through it and
// can run alone or in any order. Qt Test calls a slot ending in _data first, to fetch the rows for
// the slot of the same name.
class TestUCreaLista : public QObject {
    Q_OBJECT

private slots:
    void summaryShowsTheStoredChoices_data();
    void summaryShowsTheStoredChoices();
    void longSummaryLinesWrap();
    void showResetsSeparatorTableAndStopFlag();
    void finCreatesTheListAndHandsOverToTheSaveWindow();
    void captionFollowsTheWalk();
    void buttonsStopTheWalkMidway_data();
    void buttonsStopTheWalkMidway();
    void annullaStopsTheWalkThatReadsAheadWithThreads();
    void windowBroughtUpDuringTheWalkWaitsForIt();
    void nothingFoundKeepsTheWindowUntilShownAgain();
    void unreadableFolderReachesTheErrorReport();
    void unreadableTagWaitsForTheUser();
    void helpAndClose();
};

// Each row pairs the stored settings with the complete text expected in the summary box. Keys left
// out of a row are absent from the store, which shows how missing values appear: text stays blank
// and flags read NO.
void TestUCreaLista::summaryShowsTheStoredChoices_data() {
    QTest::addColumn<QStringList>("chiavi");  // NAME=value pairs
    QTest::addColumn<QStringList>("righe");   // lines 4 to 17 that differ from the empty store's

    const QStringList completo = {
        "FASE0_DATACREAZIONE=28/05/2003 14:03:07", "FASE1_DIRECTORY=/home/anna/Musica/",
        "FASE1_VOLUME=dati", "FASE1_SOTTODIRECTORY=TRUE", "FASE2_TIPOFILE=*.mp3;", "FASE2_ORDINAMENTO=Alfabetico",
        "FASE3_CONTENUTI= Nome file;Dimensione;", "FASE3_LUNGHEZZA=Variabile", "FASE4_TIPOLISTA=Lista Semplice",
        "FASE4_CANCELLALISTA=TRUE", "FASE4_INTESTAZIONE=TRUE", "FASE4_SEPARATORE=#9"};
    // A stored "TRUE" appears as SI. The field list is stored with a leading blank, which adds to
    // the one after '=' and gives "Contenuti =  Nome file;".
    const QStringList riepilogoCompleto = {"FASE 0",
                                           "Data creazione = 28/05/2003 14:03:07",
                                           "FASE 1",
                                           "Directory = /home/anna/Musica/",
                                           "Volume = dati",
                                           "Sottodirectory = SI",
                                           "FASE 2",
                                           "Tipo file = *.mp3;",
                                           "Ordinamento = Alfabetico",
                                           "FASE 3",
                                           "Contenuti =  Nome file;Dimensione;",
                                           "Lunghezza = Variabile",
                                           "FASE 4",
                                           "Tipo lista = Lista Semplice",
                                           "Cancella lista = SI",
                                           "Intestazione e Piede = SI",
                                           "Separatore = #9"};
    QTest::newRow("simple list: #9 as stored, two blanks after Contenuti =") << completo << riepilogoCompleto;
    // Only the exact text "TRUE" counts as yes: "true" and " TRUE" both give NO, and
    // FASE3_ID3V2=true adds no line for full tags. The stored "%" is not shown because the list
    // type decides first, and a fixed list has no separator.
    QTest::newRow("fixed list: NESSUNO even with a separator stored; flags compared exactly")
        << QStringList{"FASE1_DIRECTORY=/dati/", "FASE1_SOTTODIRECTORY=true", "FASE2_TIPOFILE=*.wav;",
                       "FASE2_ORDINAMENTO=Provenienza", "FASE3_CONTENUTI= Nome file;",
                       "FASE3_LUNGHEZZA=Nome file(20);", "FASE4_TIPOLISTA=Lista Fissa (senza separatore)",
                       "FASE4_CANCELLALISTA=FALSE", "FASE4_INTESTAZIONE= TRUE", "FASE4_SEPARATORE=%",
                       "FASE3_ID3V2=true"}
        << QStringList{"FASE 0",
                       "Data creazione = ",
                       "FASE 1",
                       "Directory = /dati/",
                       "Volume = ",
                       "Sottodirectory = NO",
                       "FASE 2",
                       "Tipo file = *.wav;",
                       "Ordinamento = Provenienza",
                       "FASE 3",
                       "Contenuti =  Nome file;",
                       "Lunghezza = Nome file(20);",
                       "FASE 4",
                       "Tipo lista = Lista Fissa (senza separatore)",
                       "Cancella lista = NO",
                       "Intestazione e Piede = NO",
                       "Separatore = NESSUNO"};
    QStringList riepilogoId3v2 = riepilogoCompleto;
    // "Lunghezza = Variabile" is at index 11, so the new line goes in at 12, just before "FASE 4".
    // The line exists only when full tags are on; there is no matching line with NO.
    riepilogoId3v2.insert(riepilogoId3v2.indexOf("Lunghezza = Variabile") + 1, "Tag completi = SI");
    QTest::newRow("full tags read: one more line after step 3's")
        << completo + QStringList{"FASE3_TAG_COMPLETI=TRUE"} << riepilogoId3v2;
    QTest::newRow("full tags under the older name")
        << completo + QStringList{"FASE3_ID3V2=TRUE"} << riepilogoId3v2;
    // With both names stored, the FALSE under FASE3_TAG_COMPLETI beats the TRUE under FASE3_ID3V2.
    // The older name counts when the newer one is absent, as in the row before.
    QTest::newRow("the newer name wins over the older")
        << completo + QStringList{"FASE3_ID3V2=TRUE", "FASE3_TAG_COMPLETI=FALSE"} << riepilogoCompleto;
    // Field widths alone do not make the list a fixed one. The type text here is that of a custom
    // list, so a missing separator leaves the line blank after "= " where a fixed list would say
    // NESSUNO.
    QTest::newRow("custom list with widths: nothing after Separatore =")
        << QStringList{"FASE4_TIPOLISTA=Lista Personalizzata (separatore)", "FASE3_LUNGHEZZA=Nome file(5);"}
        << QStringList{"FASE 0",         "Data creazione = ", "FASE 1",         "Directory = ",
                       "Volume = ",      "Sottodirectory = NO", "FASE 2",       "Tipo file = ",
                       "Ordinamento = ", "FASE 3",             "Contenuti = ",   "Lunghezza = Nome file(5);",
                       "FASE 4",         "Tipo lista = Lista Personalizzata (separatore)",
                       "Cancella lista = NO", "Intestazione e Piede = NO", "Separatore = "};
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

void TestUCreaLista::showResetsSeparatorTableAndStopFlag() {
    QTemporaryDir dir;
    Banco b;
    ImpostaPassi(b.imp(), AlberoMusica(dir));
    // Replaces the "#9" that ImpostaPassi stored, so the first showing has a plain character to
    // take over as it is.
    b.imp().Scrivi(chiavi::FASE4_SEPARATORE, ";");
    b.MostraPasso5();
    QCOMPARE(T(b.passo5().SeparatoreLista()), QStringLiteral(";"));
    QVERIFY(!b.passo5().Interrotto());

    // A run fills the chosen fields; coming back from the save window empties them.
    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));
    // The two are "Nome file" and "Percorso", from the contents stored by ImpostaPassi.
    QCOMPARE(b.passo5().Tabella().NumeroScelti(), 2);
    QVERIFY(Clicca(b.procedura->FrmSalvaLista(), "BitBtnPrevious"));
    QVERIFY(b.passo5().isVisible());
    QCOMPARE(b.passo5().Tabella().NumeroScelti(), 0);
    // The reset empties the choices but keeps the field names in the table, from "Nome file" at
    // index 1 to "Commento" at index 10.
    QCOMPARE(T(b.passo5().Tabella().NomiCampi[1]), QStringLiteral("Nome file"));
    QCOMPARE(T(b.passo5().Tabella().NomiCampi[10]), QStringLiteral("Commento"));
    // The lists keep their lines until the next "Fine".
    QCOMPARE(b.archivio().elencoFile.Conta(), std::size_t{6});

    // Each pair is the stored text and the separator used. "#9" becomes a tab even with blanks
    // around it, an empty value stays empty, and other text is taken as it is.
    const std::pair<const char*, std::string> casi[] = {{"#9", "\t"}, {" #9 ", "\t"}, {"", ""}, {"%", "%"}};
    for (const auto& [valore, atteso] : casi) {
        // The window has to be hidden first: Qt does nothing on show() when a window is already
        // visible, so there would be no second showing to pick up the new value.
        b.passo5().hide();
        b.imp().Scrivi(chiavi::FASE4_SEPARATORE, valore);
        b.passo5().show();
        QCOMPARE(T(b.passo5().SeparatoreLista()), T(atteso));
    }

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
    // Moves the window away from wherever it first opened, so that the equal position checked
    // later proves it was handed on and is not just a shared default. The position is read back
    // with pos() because the window system may adjust it.
    b.passo5().move(140, 90);
    const QPoint dove = b.passo5().pos();
    // A list of an earlier run is cleared (FASE4_CANCELLALISTA).
    b.archivio().listaCreata.Aggiungi("vecchia");

    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));

    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});
    QCOMPARE(b.procedura->FrmSalvaLista().pos(), dove);
    QVERIFY(b.Fine()->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(b.passo5().windowTitle(), QStringLiteral("Controlla il riepilogo e crea la lista! "));
    // A folder's own files come before its subfolders: b1.mp3 and b2.mp3 are recorded before B/B1
    // is entered.
    QCOMPARE(NomiRegistrati(b.archivio()),
             (QStringList{radice + "a.mp3", radice + "A/a1.mp3", radice + "B/b1.mp3", radice + "B/b2.mp3",
                          radice + "B/B1/x.mp3", radice + "C/c1.mp3"}));
    const ListaCreata& lista = b.archivio().listaCreata;
    // One header, six files and one footer make 8 lines, so the footer is at index 7.
    QCOMPARE(lista.Conta(), std::size_t{8});
    QCOMPARE(T(lista[0]), QStringLiteral("Nome file\tPercorso\t"));
    // Every value is followed by the separator, the last one included. The footer keeps the same
    // two columns: "TOT = 6", a tab, an empty column and its tab.
    QCOMPARE(T(lista[1]), QStringLiteral("a.mp3\t") + radice + QStringLiteral("\t"));
    QCOMPARE(T(lista[7]), QStringLiteral("TOT = 6\t\t"));
    QVERIFY(b.dialoghi().mostrati.empty());
}

void TestUCreaLista::captionFollowsTheWalk() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = AlberoMusica(dir);
    ImpostaPassi(b.imp(), radice);
    b.MostraPasso5();

    QStringList allaPrimaLista;
    std::vector<std::pair<QString, QString>> durante;  // caption, folder of the file being recorded
    // Keeps the caption of the first listing alone, when no folder has been passed yet and the
    // window still shows the general message.
    b.fs.quandoElenca = [&](const std::string&) {
        if (allaPrimaLista.isEmpty()) allaPrimaLista << b.passo5().windowTitle();
    };
    // Called once for each file that matches the pattern, which is why the count below is 6 and
    // not 7: B/note.txt does not get this far.
    b.fs.quandoDati = [&](const std::string& directory, const std::string&) {
        durante.emplace_back(b.passo5().windowTitle(), QString::fromStdString(directory));
        // "Fine" stays disabled for the whole run, with the busy cursor.
        QVERIFY(!b.Fine()->isEnabled());
        // Checked before the next line uses the pointer. A failure in here leaves just the lambda,
        // so the walk continues, but the test is still marked as failed.
        QVERIFY(QApplication::overrideCursor() != nullptr);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    };
    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));

    QCOMPARE(allaPrimaLista, QStringList{QStringLiteral("Estrazione dati in corso...")});
    QCOMPARE(durante.size(), std::size_t{6});
    // The folder as the walk passes it: subfolders without their last '/'.
    for (const auto& [didascalia, cartella] : durante)
        QVERIFY2(cartella == didascalia || cartella == didascalia + QLatin1Char('/'), qPrintable(didascalia));
    // The last folder entered is C, and its caption has no closing '/'. The start folder keeps its
    // own, which is why the loop above accepts both forms.
    QCOMPARE(durante.back().first, radice + QStringLiteral("C"));
    QCOMPARE(b.passo5().windowTitle(), QStringLiteral("Controlla il riepilogo e crea la lista! "));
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

    // The user presses the button while the walk lists folder B: the click
    // waits in the event queue until the walk lets events run.
    const std::string cartellaB = S(radice) + "B/";
    QStringList visibiliDopoClic;
    // The timer is started while B is being listed but fires when the walk next lets events run.
    // By then B's names are already read, so its two files get recorded, while B/B1 is not
    // entered.
    b.fs.quandoElenca = [&](const std::string& directory) {
        if (directory != cartellaB) return;
        QTimer::singleShot(0, &b.passo5(), [&] {
            QVERIFY(Clicca(b.passo5(), qPrintable(pulsante)));
            // Noted inside the click. Checked after "Fine" returns, it could not tell a window
            // that came up during the walk from one that came up after it.
            visibiliDopoClic = Visibili();
        });
    };
    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));

    // The other window came up at once, during the walk.
    QCOMPARE(visibiliDopoClic, QStringList{mostrata});
    // The files of B are still recorded; no further folder is entered.
    QCOMPARE(NomiRegistrati(b.archivio()),
             (QStringList{radice + "a.mp3", radice + "A/a1.mp3", radice + "B/b1.mp3", radice + "B/b2.mp3"}));
    // B is the last folder asked for, so neither B/B1 nor C was even listed, let alone recorded.
    QCOMPARE(b.fs.elencate.back(), cartellaB);
    // The list is formatted from what was found; the save window stays hidden.
    QCOMPARE(b.archivio().listaCreata.Conta(), std::size_t{6});
    // With the header, four files and the footer there are 6 lines. The footer is the last, at
    // index 5, and counts the files found before the stop.
    QCOMPARE(T(b.archivio().listaCreata[5]), QStringLiteral("TOT = 4\t\t"));
    QCOMPARE(Visibili(), QStringList{mostrata});
    QVERIFY(b.passo5().Interrotto());
    QVERIFY(b.Fine()->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestUCreaLista::annullaStopsTheWalkThatReadsAheadWithThreads() {
    // The wizard's own file system: threads read the folders ahead of the walk.
    QTemporaryDir dir;
    const QString radice = AlberoMusica(dir);
    // Two hundred more folders give the threads plenty to read ahead, so a walk that used their
    // results after the stop would record more than the one expected file.
    for (int i = 0; i < 200; ++i) CreaFile(radice + QStringLiteral("Z/%1/z.mp3").arg(i), "z");
    // Built by hand because Banco passes its spy to the wizard, and this test needs
    // PosixFileSystem directly. The wizard is declared last, so it is destroyed before the objects
    // it works with.
    ContestoProva prova;
    PosixFileSystem fs;
    ui::Contesto contesto{prova.dialoghi,      prova.desktop,      prova.volumi,       fs,
                          prova.locale,        prova.orologio,     prova.collazione,   QStringLiteral("/"),
                          QStringLiteral("/"), QStringLiteral("/"), prova.preferenze};
    ui::Procedura procedura(contesto);
    ui::TFrmCreaLista& passo5 = procedura.FrmCreaLista();
    passo5.ImpostaRitmoEventi(0ms);
    ImpostaPassi(procedura.impostazioni(), radice);
    procedura.Avvia();
    ui::Consegna(&procedura.FrmMain(), &passo5);

    // "Annulla" is pressed as soon as the walk first lets events run, before
    // its first file.
    QStringList visibiliDopoClic;
    QTimer::singleShot(0, &passo5, [&] {
        QVERIFY(Clicca(passo5, "BitBtnCancel"));
        visibiliDopoClic = Visibili();
    });
    QVERIFY(Clicca(passo5, "BitBtnFine"));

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

// The stop flag is cleared whenever step 5 is shown, so a window that answered too early could set
// a stopped walk going again. The test tries every button on screen to show that none can be
// pressed until the walk returns.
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
        QTimer::singleShot(0, &b.passo5(), [&] {
            // Taken before any button is pressed, so that a later comparison catches a change made
            // by one of them.
            impostazioni = b.imp().Righe();
            QVERIFY(Clicca(b.passo5(), "BitBtnPrevious"));
            for (QWidget* finestra : QApplication::topLevelWidgets()) {
                if (!finestra->isVisible()) continue;
                for (QAbstractButton* pulsante : finestra->findChildren<QAbstractButton*>()) {
                    // In Qt a button also counts as disabled when the window holding it is
                    // disabled, so this covers windows blocked as a whole. The name is noted
                    // before the click, so a failure tells which button answered.
                    if (!pulsante->isEnabled()) continue;
                    premuti << finestra->objectName() + QLatin1Char('/') + pulsante->objectName();
                    pulsante->click();
                }
            }
        });
    };
    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));

    QCOMPARE(premuti, QStringList{});
    // The walk stopped after B as with "Precedente" alone; the settings are as they were.
    QCOMPARE(b.fs.elencate.back(), cartellaB);
    QCOMPARE(NomiRegistrati(b.archivio()),
             (QStringList{radice + "a.mp3", radice + "A/a1.mp3", radice + "B/b1.mp3", radice + "B/b2.mp3"}));
    QVERIFY(b.passo5().Interrotto());
    // Shows that the queued code really ran. Without it an empty premuti could just mean that no
    // button was ever tried.
    QVERIFY(!impostazioni.empty());
    QVERIFY(b.imp().Righe() == impostazioni);
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmTipoLista")});
    // Once the walk has returned, step 4 answers again.
    QVERIFY(Trova<QPushButton>(b.procedura->FrmTipoLista(), "BitBtnNext")->isEnabled());
}

void TestUCreaLista::nothingFoundKeepsTheWindowUntilShownAgain() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = dir.path() + QStringLiteral("/Vuota/");
    // The one file does not match "*.mp3;", so the walk has a subfolder to enter but nothing to
    // record.
    CreaFile(radice + "Sotto/nota.txt");
    ImpostaPassi(b.imp(), radice);
    b.MostraPasso5();
    const QString nessuno = T(TESTO_NESSUN_ELEMENTO);
    b.fs.elencate.clear();

    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));
    QCOMPARE(b.dialoghi().Messaggi(), QStringList{nessuno});
    QCOMPARE(b.dialoghi().mostrati.back().padre, &b.passo5());
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});
    QVERIFY(b.Fine()->isEnabled());
    // A run that finds nothing leaves the stop flag set, though nobody pressed a button. The
    // second "Fine" below depends on this.
    QVERIFY(b.passo5().Interrotto());
    QCOMPARE(b.fs.elencate.size(), std::size_t{2});  // the start folder and Sotto
    // Header and footer are there all the same.
    QCOMPARE(b.archivio().listaCreata.Conta(), std::size_t{2});
    QCOMPARE(T(b.archivio().listaCreata[1]), QStringLiteral("TOT = 0\t\t"));

    // Again in the same showing: the message again, no folder entered.
    b.fs.elencate.clear();
    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));
    QCOMPARE(b.dialoghi().Messaggi(), (QStringList{nessuno, nessuno}));
    // The start folder is still listed, but with the flag set the walk does not go down into
    // Sotto.
    QCOMPARE(b.fs.elencate, std::vector<std::string>{S(radice)});
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});

    // Back to step 4 and forward again: the next "Fine" walks again.
    QVERIFY(Clicca(b.passo5(), "BitBtnPrevious"));
    QVERIFY(Clicca(b.procedura->FrmTipoLista(), "BitBtnNext"));
    QVERIFY(b.passo5().isVisible());
    QVERIFY(!b.passo5().Interrotto());
    b.fs.elencate.clear();
    // Added after the two empty runs. It can be found only if the next walk enters Sotto again,
    // which requires the flag cleared by the new showing.
    CreaFile(radice + "Sotto/trovato.mp3");
    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));
    QCOMPARE(b.fs.elencate.size(), std::size_t{2});
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});
    // Still the two messages from before: the successful run adds none.
    QCOMPARE(b.dialoghi().Messaggi().size(), 2);
}

void TestUCreaLista::unreadableFolderReachesTheErrorReport() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = AlberoMusica(dir);
    ImpostaPassi(b.imp(), radice);
    b.fs.illeggibili.insert(S(radice) + "B/");
    b.MostraPasso5();

    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));

    const QString atteso = QStringLiteral("Impossibile aprire la directory \"") + radice + QStringLiteral("B/\": Permesso negato");
    QCOMPARE(b.dialoghi().Errori(), QStringList{atteso});
    // The failure is reported once, with no second message such as the one for an empty result.
    QCOMPARE(b.dialoghi().mostrati.size(), std::size_t{1});
    // The window stays, ready for another try; the records so far stay,
    // the list is not formatted.
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});
    QVERIFY(b.Fine()->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(b.passo5().windowTitle(), QStringLiteral("Controlla il riepilogo e crea la lista! "));
    // The failure ends the walk at B: C comes later and is not reached, though it could be read.
    QCOMPARE(NomiRegistrati(b.archivio()), (QStringList{radice + "a.mp3", radice + "A/a1.mp3"}));
    // Not even the header is there, unlike a walk stopped by a button, which still gets its list
    // formatted.
    QCOMPARE(b.archivio().listaCreata.Conta(), std::size_t{0});

    // The second try is made without showing the window again. It walks the whole tree, so a
    // failure does not leave the stop flag set as an empty result does.
    b.fs.illeggibili.clear();
    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});
    // Six and not eight: the two records kept from the failed try are cleared before the new walk
    // and not counted twice.
    QCOMPARE(b.archivio().elencoFile.Conta(), std::size_t{6});
}

void TestUCreaLista::unreadableTagWaitsForTheUser() {
    QTemporaryDir dir;
    Banco b;
    const QString radice = AlberoMusica(dir);
    ImpostaPassi(b.imp(), radice);
    b.fs.codeIlleggibili.insert(S(radice) + "B/b1.mp3");
    b.MostraPasso5();

    std::size_t registratiDuranteIlMessaggio = 0;
    // Runs while the message is open, so the count it takes shows how far the walk had come at
    // that moment.
    b.dialoghi().durante = [&](const DialoghiScriptati::Mostrato&) {
        registratiDuranteIlMessaggio = b.archivio().elencoFile.Conta();
    };
    QVERIFY(Clicca(b.passo5(), "BitBtnFine"));

    const QString atteso = QStringLiteral("Impossibile leggere l'ID3 del file: \nImpossibile aprire il file \"") + radice +
                           QStringLiteral("B/b1.mp3\": Risorsa occupata");
    QCOMPARE(b.dialoghi().Messaggi(), QStringList{atteso});
    QCOMPARE(b.dialoghi().mostrati.front().padre, &b.passo5());
    // The walk stood still while the box was open (a.mp3 and a1.mp3 were
    // recorded, b1.mp3 not yet) and then went on to the end.
    QCOMPARE(registratiDuranteIlMessaggio, std::size_t{2});
    // The file with the unreadable tag is recorded too once the message is closed; it is not
    // dropped from the list.
    QCOMPARE(b.archivio().elencoFile.Conta(), std::size_t{6});
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});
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
