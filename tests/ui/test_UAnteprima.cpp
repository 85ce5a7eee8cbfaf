// The preview: paging (buttons, keys, the page field), columns, widths and
// their titles, the search, and the double click that opens the file behind
// a row.

#include "core/elenco_file.h"
#include "core/formattazione.h"
#include "core/piano_giro.h"
#include "support/prova.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

// A wizard whose created list and settings the test fills, and its preview.
struct Anteprima {
    Anteprima() {
        m.procedura->Avvia();
        ui::Consegna(&m.procedura->FrmMain(), &m.procedura->FrmSalvaLista());
    }
    ~Anteprima() { finestra().hide(); }

    ui::TFrmAnteprima& finestra() const { return m.procedura->FrmAnteprima(); }
    QTableWidget* Griglia() const { return Trova<QTableWidget>(finestra(), "SGAnteprima"); }
    Archivio& archivio() const { return m.procedura->archivio(); }

    // Lines of their own, standing for no record.
    void Righe(const QStringList& righe) {
        for (const QString& r : righe) archivio().listaCreata.Aggiungi(r.toStdString());
    }
    // A record, as the walk adds it.
    void Voce(const std::string& nome, const std::string& percorso = "/dati/Musica/",
              const std::string& dimensione = "       0", const std::string& titolo = "") {
        VoceFile v;
        v.Campo(CampoNome) = nome;
        v.Campo(CampoDimensione) = dimensione;
        v.Campo(CampoPercorso) = percorso;
        v.Campo(CampoTitolo) = titolo;
        archivio().elencoFile.Aggiungi(v);
    }
    // The list made from the records as "Fine" makes it.
    void Formatta(const char* contenuti, const char* separatore, bool intestazione,
                  const char* lunghezza = "Variabile") {
        Impostazioni& imp = m.imp();
        imp.Scrivi(chiavi::FASE3_CONTENUTI, contenuti);
        imp.Scrivi(chiavi::FASE3_LUNGHEZZA, lunghezza);
        imp.Scrivi(chiavi::FASE4_SEPARATORE, separatore);
        imp.Scrivi(chiavi::FASE4_INTESTAZIONE, intestazione ? "TRUE" : "FALSE");
        FormattaLista(archivio(), LeggiPiano(imp).forma, messaggi);
    }
    // Opens the preview as the save window does, without waiting on it.
    void Apri() {
        finestra().hide();
        finestra().show();
        finestra().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&finestra()));
    }
    bool Clic(const char* pulsante) { return Clicca(finestra(), pulsante); }

    QString Cella(int riga, int colonna) const {
        const QTableWidgetItem* voce = Griglia()->item(riga, colonna);
        return voce != nullptr ? voce->text() : QString();
    }
    // The paging buttons that can be pressed, by hint; all four are always
    // shown, in their places.
    QStringList Pulsanti() const {
        QStringList r;
        for (const char* nome : {"SpeedBtnFirst", "SpeedBtnPrev", "SpeedBtnNext", "SpeedBtnLast"}) {
            const auto* b = Trova<QToolButton>(finestra(), nome);
            if (!b->isVisible()) return {QStringLiteral("nascosto")};
            if (b->isEnabled()) r << b->toolTip();
        }
        return r;
    }
    // The column titles, "-" when the grid shows none.
    QString Titoli() const {
        if (Griglia()->horizontalHeader()->isHidden()) return QStringLiteral("-");
        QStringList r;
        for (int c = 0; c < Griglia()->columnCount(); ++c) r << Griglia()->horizontalHeaderItem(c)->text();
        return r.join(QLatin1Char('|'));
    }
    // The first cell of every row shown.
    QStringList Colonna() const {
        QStringList r;
        for (int i = 0; i < Griglia()->rowCount(); ++i) r << Cella(i, 0);
        return r;
    }
    QLineEdit* Ricerca() const { return Trova<QLineEdit>(finestra(), "EdtTrova"); }
    QString Trovate() const { return Trova<QLabel>(finestra(), "LblTrovate")->text(); }
    // Types `testo` into the search field and waits until every line was read.
    bool Cerca(const QString& testo) {
        Ricerca()->setFocus();
        Ricerca()->selectAll();
        // Typed key by key where the test's keyboard has the letters.
        const bool ascii = std::all_of(testo.begin(), testo.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (testo.isEmpty())
            QTest::keyClick(Ricerca(), Qt::Key_Backspace);
        else if (ascii)
            QTest::keyClicks(Ricerca(), testo);
        else
            Ricerca()->insert(testo);
        return QTest::qWaitFor([this] { return !finestra().Cerca(); }, 10000);
    }
    // The state the user sees: caption, buttons, rows, first and last row's first cell.
    QString Stato() const {
        const int righe = Griglia()->rowCount();
        return QStringLiteral("%1 | %2 | %3 | %4 .. %5")
            .arg(finestra().windowTitle(), Pulsanti().join(QLatin1Char(',')))
            .arg(righe)
            .arg(Cella(0, 0), Cella(righe - 1, 0));
    }

    // A double click on a row of the grid, as the user makes it.
    void DoppioClic(int riga) {
        QTableWidget* g = Griglia();
        const QPoint punto = g->visualRect(g->model()->index(riga, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
    }

    Mago m;
    struct : Messaggi {
        void Mostra(const std::string&) override {}
    } messaggi;
};

QStringList Numerate(int n, const QString& modello = QStringLiteral("riga %1")) {
    QStringList r;
    for (int i = 1; i <= n; ++i) r << modello.arg(i);
    return r;
}

}  // namespace

class TestUAnteprima : public QObject {
    Q_OBJECT

private slots:
    void paging_data();
    void paging();
    void separatedListColumnsAndWidths();
    void lineWithoutSeparatorAndWidthOfTheFirstLine();
    void aValueHoldingTheSeparatorStaysOneCell();
    void doubleClickOpensTheFileBehindTheRow_data();
    void doubleClickOpensTheFileBehindTheRow();
    void doubleClickOutsideTheList();
    void doubleClickBelowTheLastRowActsOnTheCurrentRow();
    void enterOnTheGridOpensTheRowsFile();
    void keysTurnThePages_data();
    void keysTurnThePages();
    void searchShowsTheLinesThatHoldTheText_data();
    void searchShowsTheLinesThatHoldTheText();
    void searchIsPagedAndOpensTheRightFile();
    void fixedTexts();
};

void TestUAnteprima::paging_data() {
    QTest::addColumn<int>("righe");
    QTest::addColumn<QStringList>("azioni");  // "apri" or a button's name
    QTest::addColumn<QStringList>("stati");   // Anteprima::Stato after each action

    const QString avanti = QStringLiteral("pagina successiva,ultima pagina");
    const QString indietro = QStringLiteral("prima pagina,pagina precedente");
    const QString tutti = indietro + QLatin1Char(',') + avanti;
    QTest::newRow("40 lines: one page, no button")
        << 40 << QStringList{QStringLiteral("apri")}
        << QStringList{QStringLiteral("Anteprima (1/1) |  | 40 | riga 1 .. riga 40")};
    QTest::newRow("41 lines: the second page has one row")
        << 41 << QStringList{QStringLiteral("apri"), QStringLiteral("SpeedBtnNext"), QStringLiteral("SpeedBtnPrev")}
        << QStringList{QStringLiteral("Anteprima (1/2) | ") + avanti + QStringLiteral(" | 40 | riga 1 .. riga 40"),
                       QStringLiteral("Anteprima (2/2) | ") + indietro + QStringLiteral(" | 1 | riga 41 .. riga 41"),
                       QStringLiteral("Anteprima (1/2) | ") + avanti + QStringLiteral(" | 40 | riga 1 .. riga 40")};
    QTest::newRow("80 lines: next leads to the last page")
        << 80 << QStringList{QStringLiteral("apri"), QStringLiteral("SpeedBtnNext"), QStringLiteral("SpeedBtnFirst")}
        << QStringList{QStringLiteral("Anteprima (1/2) | ") + avanti + QStringLiteral(" | 40 | riga 1 .. riga 40"),
                       QStringLiteral("Anteprima (2/2) | ") + indietro + QStringLiteral(" | 40 | riga 41 .. riga 80"),
                       QStringLiteral("Anteprima (1/2) | ") + avanti + QStringLiteral(" | 40 | riga 1 .. riga 40")};
    QTest::newRow("120 lines: back from the last page, then forward")
        << 120
        << QStringList{QStringLiteral("apri"),         QStringLiteral("SpeedBtnLast"), QStringLiteral("SpeedBtnPrev"),
                       QStringLiteral("SpeedBtnPrev"), QStringLiteral("SpeedBtnNext"), QStringLiteral("SpeedBtnNext")}
        << QStringList{QStringLiteral("Anteprima (1/3) | ") + avanti + QStringLiteral(" | 40 | riga 1 .. riga 40"),
                       QStringLiteral("Anteprima (3/3) | ") + indietro + QStringLiteral(" | 40 | riga 81 .. riga 120"),
                       QStringLiteral("Anteprima (2/3) | ") + tutti + QStringLiteral(" | 40 | riga 41 .. riga 80"),
                       QStringLiteral("Anteprima (1/3) | ") + avanti + QStringLiteral(" | 40 | riga 1 .. riga 40"),
                       QStringLiteral("Anteprima (2/3) | ") + tutti + QStringLiteral(" | 40 | riga 41 .. riga 80"),
                       QStringLiteral("Anteprima (3/3) | ") + indietro + QStringLiteral(" | 40 | riga 81 .. riga 120")};
    QTest::newRow("101 lines: the last page, first page, last again")
        << 101
        << QStringList{QStringLiteral("apri"), QStringLiteral("SpeedBtnLast"), QStringLiteral("SpeedBtnFirst"),
                       QStringLiteral("SpeedBtnLast"), QStringLiteral("SpeedBtnPrev")}
        << QStringList{QStringLiteral("Anteprima (1/3) | ") + avanti + QStringLiteral(" | 40 | riga 1 .. riga 40"),
                       QStringLiteral("Anteprima (3/3) | ") + indietro + QStringLiteral(" | 21 | riga 81 .. riga 101"),
                       QStringLiteral("Anteprima (1/3) | ") + avanti + QStringLiteral(" | 40 | riga 1 .. riga 40"),
                       QStringLiteral("Anteprima (3/3) | ") + indietro + QStringLiteral(" | 21 | riga 81 .. riga 101"),
                       QStringLiteral("Anteprima (2/3) | ") + tutti + QStringLiteral(" | 40 | riga 41 .. riga 80")};
    QTest::newRow("reopening after the last page starts on page 1")
        << 41 << QStringList{QStringLiteral("apri"), QStringLiteral("SpeedBtnLast"), QStringLiteral("apri")}
        << QStringList{QStringLiteral("Anteprima (1/2) | ") + avanti + QStringLiteral(" | 40 | riga 1 .. riga 40"),
                       QStringLiteral("Anteprima (2/2) | ") + indietro + QStringLiteral(" | 1 | riga 41 .. riga 41"),
                       QStringLiteral("Anteprima (1/2) | ") + avanti + QStringLiteral(" | 40 | riga 1 .. riga 40")};
    QTest::newRow("an empty list") << 0 << QStringList{QStringLiteral("apri")}
                                   << QStringList{QStringLiteral("Anteprima (1/0) |  | 1 |  .. ")};
}

void TestUAnteprima::paging() {
    QFETCH(int, righe);
    QFETCH(QStringList, azioni);
    QFETCH(QStringList, stati);
    Anteprima a;
    a.Righe(Numerate(righe));
    QStringList visti;
    for (const QString& azione : azioni) {
        if (azione == QLatin1String("apri"))
            a.Apri();
        else
            QVERIFY2(a.Clic(qPrintable(azione)), qPrintable(azione));
        visti << a.Stato();
    }
    QCOMPARE(visti, stati);
}

void TestUAnteprima::separatedListColumnsAndWidths() {
    Anteprima a;
    // Widths count characters, not bytes; every line counts, also those
    // beyond the first page; a column that is always empty gets no width.
    a.Voce("città.mp3", "/dati/Musica/", "   4.211");
    for (int i = 1; i <= 40; ++i) a.Voce(std::to_string(i) + ".mp3");
    a.Voce("perché così.mp3", "/dati/Musica/", "     100", "Brano");
    a.Formatta(" Nome file;Dimensione;Titolo;Album;", ";", true);
    a.Apri();
    QTableWidget* g = a.Griglia();
    QCOMPARE(g->columnCount(), 4);
    QCOMPARE(g->columnWidth(0), 7 * 15);
    QCOMPARE(g->columnWidth(1), 7 * 10);
    QCOMPARE(g->columnWidth(2), 7 * 6);
    QCOMPARE(g->columnWidth(3), 7 * 5);  // the header's "Album"
    // The header line heads the columns of every page and is no row: 42
    // records and the footer are 43 rows, two pages.
    QCOMPARE(a.Titoli(), QStringLiteral("Nome file|Dimensione|Titolo|Album"));
    QCOMPARE(a.finestra().windowTitle(), QStringLiteral("Anteprima (1/2)"));
    QCOMPARE(a.Cella(0, 0), QStringLiteral("città.mp3"));
    QCOMPARE(a.Cella(0, 1), QStringLiteral("   4.211"));
    QCOMPARE(a.Trovate(), QStringLiteral("43 righe"));
    QVERIFY(a.Clic("SpeedBtnLast"));
    QCOMPARE(a.finestra().windowTitle(), QStringLiteral("Anteprima (2/2)"));
    QCOMPARE(a.Titoli(), QStringLiteral("Nome file|Dimensione|Titolo|Album"));
    QCOMPARE(a.Colonna(),
             (QStringList{QStringLiteral("40.mp3"), QStringLiteral("perché così.mp3"), QStringLiteral("TOT = 42")}));
    QCOMPARE(a.Cella(1, 1), QStringLiteral("     100"));
    QCOMPARE(a.Cella(2, 1), QString());

    // A tab list without header; the column count follows the chosen fields.
    a.archivio().listaCreata.Svuota();
    a.archivio().elencoFile.Svuota();
    a.Voce("uno");
    a.Formatta(" Nome file;", "#9", false);
    a.Apri();
    QCOMPARE(g->columnCount(), 1);
    QCOMPARE(a.Titoli(), QStringLiteral("-"));
    QCOMPARE(a.Cella(0, 0), QStringLiteral("uno"));
    QCOMPARE(g->columnWidth(0), 21);
}

void TestUAnteprima::lineWithoutSeparatorAndWidthOfTheFirstLine() {
    Anteprima a;
    a.Voce("una riga molto più lunga della prima;");
    a.Formatta(" Nome file;Dimensione;", "", true);
    a.Apri();
    QTableWidget* g = a.Griglia();
    QCOMPARE(g->columnCount(), 1);
    QCOMPARE(g->columnWidth(0), 7 * 19);  // "Nome fileDimensione"
    QCOMPARE(a.Titoli(), QStringLiteral("Nome fileDimensione"));
    QCOMPARE(a.Colonna(),
             (QStringList{QStringLiteral("una riga molto più lunga della prima;       0"), QStringLiteral("TOT = 1")}));
}

// A name that holds the separator is one cell: the fields after it stay in
// their columns.
void TestUAnteprima::aValueHoldingTheSeparatorStaysOneCell() {
    Anteprima a;
    a.Voce("a;b.mp3", "/dati/", "       0", "Titolo");
    a.Voce("c.mp3", "/dati/", "       0", "Altro");
    a.Formatta(" Nome file;Titolo;Artista;", ";", false);
    a.Apri();
    QCOMPARE(a.Griglia()->columnCount(), 3);
    QCOMPARE(a.Cella(0, 0), QStringLiteral("a;b.mp3"));
    QCOMPARE(a.Cella(0, 1), QStringLiteral("Titolo"));
    QCOMPARE(a.Cella(1, 1), QStringLiteral("Altro"));
    QCOMPARE(a.Griglia()->columnWidth(0), 7 * 7);
}

void TestUAnteprima::doubleClickOpensTheFileBehindTheRow_data() {
    QTest::addColumn<bool>("intestazione");
    QTest::addColumn<int>("record");  // behind the second row of page 2
    // The header line is no row: the rows are the records either way.
    QTest::newRow("with header and footer") << true << 41;
    QTest::newRow("without") << false << 41;
}

void TestUAnteprima::doubleClickOpensTheFileBehindTheRow() {
    QFETCH(bool, intestazione);
    QFETCH(int, record);
    Anteprima a;
    for (int i = 0; i < 80; ++i) a.Voce("brano " + std::to_string(i) + ".mp3");
    a.Formatta(" Nome file;", "#9", intestazione);
    a.Apri();
    QVERIFY(a.Clic("SpeedBtnNext"));
    a.DoppioClic(1);
    QCOMPARE(a.m.prova.desktop.aperti.size(), 1);
    const QUrl aperto = a.m.prova.desktop.aperti.front();
    QCOMPARE(aperto.toLocalFile(), QStringLiteral("/dati/Musica/brano %1.mp3").arg(record));
    QVERIFY(a.m.dialoghi().mostrati.empty());
}

void TestUAnteprima::doubleClickOutsideTheList() {
    Anteprima a;
    // The name holds a byte that is not UTF-8: the path handed over keeps it.
    a.Voce("a \xFF.mp3", "/dati/");
    // An earlier list kept in front: its header heads the columns, its
    // footer and the later header are rows that stand for no file, and its
    // line for the same record.
    a.Formatta(" Nome file;", "", true);
    a.Voce("b.mp3", "/dati/");
    a.Formatta(" Nome file;", "", true);
    a.Apri();
    const QString nonInLista = QStringLiteral("L'elemento selezionato non fa parte della lista!");
    const QString impossibile = QStringLiteral("Impossibile eseguire l'applicazione associata.");

    QCOMPARE(a.Colonna(),
             (QStringList{QStringLiteral("a \uFFFD.mp3"), QStringLiteral("TOT = 1"), QStringLiteral("Nome file"),
                          QStringLiteral("a \uFFFD.mp3"), QStringLiteral("b.mp3"), QStringLiteral("TOT = 2")}));
    for (const int riga : {1, 2, 5}) a.DoppioClic(riga);  // footers and the second header
    QCOMPARE(a.m.dialoghi().Messaggi(), (QStringList{nonInLista, nonInLista, nonInLista}));
    QVERIFY(a.m.prova.desktop.aperti.isEmpty());

    a.DoppioClic(0);
    a.DoppioClic(3);
    a.DoppioClic(4);
    QCOMPARE(a.m.prova.desktop.aperti.size(), 3);
    QCOMPARE(a.m.prova.desktop.aperti[0].toEncoded(), QByteArray("file:///dati/a%20%FF.mp3"));
    QCOMPARE(a.m.prova.desktop.aperti[1].toEncoded(), QByteArray("file:///dati/a%20%FF.mp3"));
    QCOMPARE(a.m.prova.desktop.aperti[2].toLocalFile(), QStringLiteral("/dati/b.mp3"));

    // A line of its own has no file: nothing is handed over.
    a.Righe({QStringLiteral("una riga")});
    a.Apri();
    a.DoppioClic(6);
    QCOMPARE(a.m.prova.desktop.aperti.size(), 3);
    QCOMPARE(a.m.dialoghi().Messaggi().last(), impossibile);

    // The desktop cannot open it.
    a.m.prova.desktop.riesce = false;
    a.DoppioClic(0);
    QCOMPARE(a.m.prova.desktop.aperti.size(), 4);
    QCOMPARE(a.m.dialoghi().Messaggi().last(), impossibile);
    QVERIFY(a.finestra().isVisible());
}

void TestUAnteprima::doubleClickBelowTheLastRowActsOnTheCurrentRow() {
    Anteprima a;
    for (int i = 0; i < 3; ++i) a.Voce("brano " + std::to_string(i) + ".mp3", "/dati/");
    a.Formatta(" Nome file;", "", false);
    a.Apri();
    QTableWidget* g = a.Griglia();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 0)).center());
    const QPoint sotto(10, g->viewport()->height() - 5);
    QVERIFY(!g->indexAt(sotto).isValid());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, sotto);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, sotto);
    QCOMPARE(g->currentRow(), 1);
    QVERIFY(g->selectionModel()->isRowSelected(1, {}));
    QCOMPARE(a.m.prova.desktop.aperti.size(), 1);
    QCOMPARE(a.m.prova.desktop.aperti.front().toLocalFile(), QStringLiteral("/dati/brano 1.mp3"));
    // On a row, the double click still opens that row's file, once.
    a.DoppioClic(2);
    QCOMPARE(a.m.prova.desktop.aperti.size(), 2);
    QCOMPARE(a.m.prova.desktop.aperti.back().toLocalFile(), QStringLiteral("/dati/brano 2.mp3"));
    QVERIFY(a.m.dialoghi().mostrati.empty());
}

void TestUAnteprima::enterOnTheGridOpensTheRowsFile() {
    Anteprima a;
    for (int i = 0; i < 3; ++i) a.Voce("brano " + std::to_string(i) + ".mp3", "/dati/");
    a.Formatta(" Nome file;", "", false);
    a.Apri();
    QTableWidget* g = a.Griglia();
    g->setFocus();
    g->setCurrentCell(1, 0);
    QTest::keyClick(g, Qt::Key_Return);
    g->setCurrentCell(2, 0);
    QTest::keyClick(g, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(a.finestra().isVisible());
    QCOMPARE(a.m.prova.desktop.aperti.size(), 2);
    QCOMPARE(a.m.prova.desktop.aperti[0].toLocalFile(), QStringLiteral("/dati/brano 1.mp3"));
    QCOMPARE(a.m.prova.desktop.aperti[1].toLocalFile(), QStringLiteral("/dati/brano 2.mp3"));
    // Enter in the search field closes nothing either.
    QTest::keyClick(a.Ricerca(), Qt::Key_Return);
    QVERIFY(a.finestra().isVisible());
    // Nor does "&Chiudi" look like the button Enter would press.
    auto* chiudi = Trova<QPushButton>(a.finestra(), "BitBtnChiudi");
    QVERIFY(!chiudi->isDefault());
    // Enter on "&Chiudi" presses it.
    chiudi->setFocus();
    QTest::keyClick(chiudi, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(!a.finestra().isVisible());
}

void TestUAnteprima::keysTurnThePages_data() {
    QTest::addColumn<QStringList>("tasti");  // on the grid; "riga N" makes row N current, "pagina N" types N and Enter
    QTest::addColumn<QStringList>("stati");  // caption and current row after each
    QTest::newRow("Page Down past the last row") << QStringList{QStringLiteral("riga 39"), QStringLiteral("PgDown"),
                                                                QStringLiteral("PgDown"), QStringLiteral("PgDown")}
                                                 << QStringList{QStringLiteral("(1/3) 39"), QStringLiteral("(2/3) 39"),
                                                                QStringLiteral("(3/3) 39"), QStringLiteral("(3/3) 39")};
    QTest::newRow("Page Up past the first row")
        << QStringList{QStringLiteral("Ctrl+End"), QStringLiteral("riga 0"), QStringLiteral("PgUp"),
                       QStringLiteral("PgUp"), QStringLiteral("PgUp")}
        << QStringList{QStringLiteral("(3/3) 39"), QStringLiteral("(3/3) 0"), QStringLiteral("(2/3) 0"),
                       QStringLiteral("(1/3) 0"), QStringLiteral("(1/3) 0")};
    QTest::newRow("inside the page they move the row")
        << QStringList{QStringLiteral("riga 5"), QStringLiteral("PgUp"), QStringLiteral("riga 35"),
                       QStringLiteral("PgDown")}
        << QStringList{QStringLiteral("(1/3) 5"), QStringLiteral("(1/3) 0"), QStringLiteral("(1/3) 35"),
                       QStringLiteral("(1/3) 39")};
    QTest::newRow("Ctrl+Page Down, Alt+arrows, Ctrl+End and Ctrl+Home")
        << QStringList{QStringLiteral("Ctrl+PgDown"), QStringLiteral("Alt+Right"), QStringLiteral("Alt+Right"),
                       QStringLiteral("Alt+Left"),    QStringLiteral("Ctrl+PgUp"), QStringLiteral("Ctrl+End"),
                       QStringLiteral("Ctrl+Home")}
        << QStringList{QStringLiteral("(2/3) 0"), QStringLiteral("(3/3) 0"), QStringLiteral("(3/3) 0"),
                       QStringLiteral("(2/3) 0"), QStringLiteral("(1/3) 0"), QStringLiteral("(3/3) 39"),
                       QStringLiteral("(1/3) 0")};
    QTest::newRow("the page field") << QStringList{QStringLiteral("riga 3"), QStringLiteral("pagina 2"),
                                                   QStringLiteral("pagina 9"), QStringLiteral("pagina 1")}
                                    << QStringList{QStringLiteral("(1/3) 3"), QStringLiteral("(2/3) 3"),
                                                   QStringLiteral("(3/3) 3"), QStringLiteral("(1/3) 3")};
}

void TestUAnteprima::keysTurnThePages() {
    QFETCH(QStringList, tasti);
    QFETCH(QStringList, stati);
    Anteprima a;
    a.Righe(Numerate(120));
    a.Apri();
    QTableWidget* g = a.Griglia();
    auto* pagina = Trova<QLineEdit>(a.finestra(), "EdtPagina");
    QStringList visti;
    for (const QString& tasto : tasti) {
        g->setFocus();
        if (tasto.startsWith(QLatin1String("riga "))) {
            g->setCurrentCell(tasto.mid(5).toInt(), 0);
        } else if (tasto.startsWith(QLatin1String("pagina "))) {
            pagina->setFocus();
            pagina->selectAll();
            QTest::keyClicks(pagina, tasto.mid(7));
            QTest::keyClick(pagina, Qt::Key_Return);
            QCOMPARE(pagina->text(), QString::number(a.finestra().Pagina()));
        } else {
            const QKeySequence sequenza(tasto);
            const QKeyCombination k = sequenza[0];
            QTest::keyClick(g, k.key(), k.keyboardModifiers());
        }
        visti << a.finestra().windowTitle().mid(10) + QLatin1Char(' ') + QString::number(g->currentRow());
    }
    QCOMPARE(visti, stati);
    // The page's own lines after all that.
    QCOMPARE(a.Cella(0, 0), QStringLiteral("riga %1").arg((a.finestra().Pagina() - 1) * 40 + 1));
}

void TestUAnteprima::searchShowsTheLinesThatHoldTheText_data() {
    QTest::addColumn<QString>("separatore");
    QTest::addColumn<QString>("lunghezza");
    QTest::addColumn<bool>("intestazione");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("righe");  // the first cell of each row shown
    QTest::addColumn<QString>("conteggio");
    const QString variabile = QStringLiteral("Variabile");
    QTest::newRow("accents and case, every column")
        << ";" << variabile << true << "CITTA"
        << QStringList{QStringLiteral("Città.mp3"), QStringLiteral("citta vecchia.mp3"), QStringLiteral("Roma.mp3"),
                       QStringLiteral("Napoli.mp3")}
        << QStringLiteral("4 righe trovate");
    QTest::newRow("the text with its accent") << QStringLiteral(";") << variabile << true << QStringLiteral("perché")
                                              << QStringList{QStringLiteral("Città.mp3")} << "1 riga trovata";
    QTest::newRow("the header line is no row")
        << QStringLiteral(";") << variabile << true << QStringLiteral("nome file") << QStringList{QStringLiteral("")}
        << "Nessuna riga trovata";
    QTest::newRow("the footer is a row") << QStringLiteral(";") << variabile << true << QStringLiteral("tot =")
                                         << QStringList{QStringLiteral("TOT = 4")} << "1 riga trovata";
    QTest::newRow("a tab list") << QStringLiteral("#9") << variabile << false << QStringLiteral("ETERNA")
                                << QStringList{QStringLiteral("Roma.mp3")} << "1 riga trovata";
    QTest::newRow("fixed widths: the whole line")
        << QStringLiteral("") << QStringLiteral("Nome file(18);Titolo(12);") << true << QStringLiteral("eterna")
        << QStringList{QStringLiteral("          Roma.mp3Città eterna")} << "1 riga trovata";
    QTest::newRow("nothing holds it") << QStringLiteral(";") << variabile << true << QStringLiteral("zzz")
                                      << QStringList{QStringLiteral("")} << QStringLiteral("Nessuna riga trovata");
}

void TestUAnteprima::searchShowsTheLinesThatHoldTheText() {
    QFETCH(QString, separatore);
    QFETCH(QString, lunghezza);
    QFETCH(bool, intestazione);
    QFETCH(QString, testo);
    QFETCH(QStringList, righe);
    QFETCH(QString, conteggio);
    Anteprima a;
    a.Voce("Città.mp3", "/dati/", "       1", "Perché");
    a.Voce("citta vecchia.mp3", "/dati/", "       2");
    a.Voce("Roma.mp3", "/dati/", "       3", "Città eterna");
    a.Voce("Napoli.mp3", "/dati/", "       4", "Cittadella");
    a.Formatta(" Nome file;Titolo;", qPrintable(separatore), intestazione, qPrintable(lunghezza));
    a.Apri();
    const QString titoli = a.Titoli();
    QVERIFY(a.Cerca(testo));
    QCOMPARE(a.Colonna(), righe);
    QCOMPARE(a.Trovate(), conteggio);
    QCOMPARE(a.Titoli(), titoli);
    // Esc gives the whole list back, and only then closes.
    QTest::keyClick(a.Ricerca(), Qt::Key_Escape);
    QVERIFY(a.finestra().isVisible());
    QCOMPARE(a.Ricerca()->text(), QString());
    QCOMPARE(a.Trovate(), intestazione ? QStringLiteral("5 righe") : QStringLiteral("4 righe"));
    QTest::keyClick(a.Ricerca(), Qt::Key_Escape);
    QVERIFY(!a.finestra().isVisible());
}

void TestUAnteprima::searchIsPagedAndOpensTheRightFile() {
    Anteprima a;
    for (int i = 0; i < 200; ++i) a.Voce("brano " + std::to_string(i) + ".mp3", "/dati/", "       0", i % 3 == 0 ? "Àlfa" : "Beta");
    a.Formatta(" Nome file;Titolo;", "#9", true);
    a.Apri();
    QCOMPARE(a.finestra().windowTitle(), QStringLiteral("Anteprima (1/6)"));
    // Ctrl+F, from the grid, leads to the search field.
    a.Griglia()->setFocus();
    QTest::keyClick(a.Griglia(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), a.Ricerca());
    QVERIFY(a.Cerca(QStringLiteral("alfa")));
    QCOMPARE(a.Trovate(), QStringLiteral("67 righe trovate"));
    QCOMPARE(a.finestra().windowTitle(), QStringLiteral("Anteprima (1/2)"));
    QCOMPARE(a.Pulsanti(), (QStringList{QStringLiteral("pagina successiva"), QStringLiteral("ultima pagina")}));
    QCOMPARE(a.Cella(1, 0), QStringLiteral("brano 3.mp3"));
    QVERIFY(a.Clic("SpeedBtnNext"));
    QCOMPARE(a.Griglia()->rowCount(), 27);
    QCOMPARE(a.Cella(0, 0), QStringLiteral("brano 120.mp3"));
    // The double click opens the file of the match, not of the list's line
    // in that place.
    a.DoppioClic(1);
    QCOMPARE(a.m.prova.desktop.aperti.size(), 1);
    QCOMPARE(a.m.prova.desktop.aperti.front().toLocalFile(), QStringLiteral("/dati/brano 123.mp3"));
    // A longer text narrows the matches; an empty field is the whole list.
    QTest::keyClicks(a.Ricerca(), QStringLiteral(" x"));
    QVERIFY(QTest::qWaitFor([&] { return !a.finestra().Cerca(); }));
    QCOMPARE(a.Trovate(), QStringLiteral("Nessuna riga trovata"));
    QCOMPARE(a.finestra().windowTitle(), QStringLiteral("Anteprima (1/0)"));
    QVERIFY(a.Cerca(QString()));
    QCOMPARE(a.finestra().windowTitle(), QStringLiteral("Anteprima (1/6)"));
    QCOMPARE(a.Trovate(), QStringLiteral("201 righe"));
    // Reopened, the text left in the field is looked for again.
    a.Ricerca()->setText(QStringLiteral("BRANO 19"));
    a.Apri();
    QVERIFY(QTest::qWaitFor([&] { return !a.finestra().Cerca(); }));
    QCOMPARE(
        a.Colonna(),
        (QStringList{QStringLiteral("brano 19.mp3"), QStringLiteral("brano 190.mp3"), QStringLiteral("brano 191.mp3"),
                     QStringLiteral("brano 192.mp3"), QStringLiteral("brano 193.mp3"), QStringLiteral("brano 194.mp3"),
                     QStringLiteral("brano 195.mp3"), QStringLiteral("brano 196.mp3"), QStringLiteral("brano 197.mp3"),
                     QStringLiteral("brano 198.mp3"), QStringLiteral("brano 199.mp3")}));
}

void TestUAnteprima::fixedTexts() {
    Anteprima a;
    const std::pair<const char*, const char*> suggerimenti[] = {{"SpeedBtnFirst", "prima pagina"},
                                                                 {"SpeedBtnPrev", "pagina precedente"},
                                                                 {"SpeedBtnNext", "pagina successiva"},
                                                                 {"SpeedBtnLast", "ultima pagina"}};
    for (const auto& [nome, suggerimento] : suggerimenti) {
        const auto* b = Trova<QToolButton>(a.finestra(), nome);
        QVERIFY(b);
        QCOMPARE(b->toolTip(), QString::fromUtf8(suggerimento));
        QVERIFY(!b->icon().isNull());
    }
    QCOMPARE(Trova<QPushButton>(a.finestra(), "BitBtnChiudi")->text(), QStringLiteral("&Chiudi"));
    QCOMPARE(Trova<QLabel>(a.finestra(), "LblTrova")->text(), QStringLiteral("&Trova:"));
    QCOMPARE(Trova<QLabel>(a.finestra(), "LblPagina")->text(), QStringLiteral("&Pagina"));
    QCOMPARE(a.finestra().windowTitle(), QStringLiteral("Anteprima"));
    QTableWidget* g = a.Griglia();
    QCOMPARE(g->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(g->verticalHeader()->defaultSectionSize(), 16);
    QCOMPARE(g->horizontalHeader()->defaultSectionSize(), 100);
    a.Apri();
    QVERIFY(Clicca(a.finestra(), "BitBtnChiudi"));
    QVERIFY(!a.finestra().isVisible());
}

QTEST_MAIN(TestUAnteprima)
#include "test_UAnteprima.moc"
