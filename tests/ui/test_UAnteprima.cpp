// The preview: paging, columns and widths, the fill rules, and the double
// click that opens the file behind a row.

#include "core/elenco_file.h"
#include "core/formattazione.h"
#include "core/piano_giro.h"
#include "support/prova.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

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
    void Formatta(const char* contenuti, const char* separatore, bool intestazione) {
        Impostazioni& imp = m.imp();
        imp.Scrivi(chiavi::FASE3_CONTENUTI, contenuti);
        imp.Scrivi(chiavi::FASE3_LUNGHEZZA, "Variabile");
        imp.Scrivi(chiavi::FASE4_SEPARATORE, separatore);
        imp.Scrivi(chiavi::FASE4_INTESTAZIONE, intestazione ? "TRUE" : "FALSE");
        FormattaLista(archivio(), LeggiPiano(imp).forma, messaggi);
    }
    // Opens the preview as the save window does, without waiting on it.
    void Apri() {
        finestra().hide();
        finestra().show();
    }
    bool Clic(const char* pulsante) { return Clicca(finestra(), pulsante); }

    QString Cella(int riga, int colonna) const {
        const QTableWidgetItem* voce = Griglia()->item(riga, colonna);
        return voce != nullptr ? voce->text() : QString();
    }
    // The paging buttons shown, by hint.
    QStringList Pulsanti() const {
        QStringList r;
        for (const char* nome : {"SpeedBtnFirst", "SpeedBtnPrev", "SpeedBtnNext", "SpeedBtnLast"}) {
            const auto* b = Trova<QToolButton>(finestra(), nome);
            if (b->isVisible()) r << b->toolTip();
        }
        return r;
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
    void enterOnTheGridClosesNothing();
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
        << 40 << QStringList{"apri"} << QStringList{"Anteprima (1/1) |  | 40 | riga 1 .. riga 40"};
    QTest::newRow("41 lines: the second page has one row")
        << 41 << QStringList{"apri", "SpeedBtnNext", "SpeedBtnPrev"}
        << QStringList{"Anteprima (1/2) | " + avanti + " | 40 | riga 1 .. riga 40",
                       "Anteprima (2/2) | " + indietro + " | 1 | riga 41 .. riga 41",
                       "Anteprima (1/2) | " + avanti + " | 40 | riga 1 .. riga 40"};
    QTest::newRow("80 lines: next leads to the last page")
        << 80 << QStringList{"apri", "SpeedBtnNext", "SpeedBtnFirst"}
        << QStringList{"Anteprima (1/2) | " + avanti + " | 40 | riga 1 .. riga 40",
                       "Anteprima (2/2) | " + indietro + " | 40 | riga 41 .. riga 80",
                       "Anteprima (1/2) | " + avanti + " | 40 | riga 1 .. riga 40"};
    QTest::newRow("120 lines: back from the last page, then forward")
        << 120 << QStringList{"apri", "SpeedBtnLast", "SpeedBtnPrev", "SpeedBtnPrev", "SpeedBtnNext", "SpeedBtnNext"}
        << QStringList{"Anteprima (1/3) | " + avanti + " | 40 | riga 1 .. riga 40",
                       "Anteprima (3/3) | " + indietro + " | 40 | riga 81 .. riga 120",
                       "Anteprima (2/3) | " + tutti + " | 40 | riga 41 .. riga 80",
                       "Anteprima (1/3) | " + avanti + " | 40 | riga 1 .. riga 40",
                       "Anteprima (2/3) | " + tutti + " | 40 | riga 41 .. riga 80",
                       "Anteprima (3/3) | " + indietro + " | 40 | riga 81 .. riga 120"};
    QTest::newRow("101 lines: the last page, first page, last again")
        << 101 << QStringList{"apri", "SpeedBtnLast", "SpeedBtnFirst", "SpeedBtnLast", "SpeedBtnPrev"}
        << QStringList{"Anteprima (1/3) | " + avanti + " | 40 | riga 1 .. riga 40",
                       "Anteprima (3/3) | " + indietro + " | 21 | riga 81 .. riga 101",
                       "Anteprima (1/3) | " + avanti + " | 40 | riga 1 .. riga 40",
                       "Anteprima (3/3) | " + indietro + " | 21 | riga 81 .. riga 101",
                       "Anteprima (2/3) | " + tutti + " | 40 | riga 41 .. riga 80"};
    QTest::newRow("reopening after the last page starts on page 1")
        << 41 << QStringList{"apri", "SpeedBtnLast", "apri"}
        << QStringList{"Anteprima (1/2) | " + avanti + " | 40 | riga 1 .. riga 40",
                       "Anteprima (2/2) | " + indietro + " | 1 | riga 41 .. riga 41",
                       "Anteprima (1/2) | " + avanti + " | 40 | riga 1 .. riga 40"};
    QTest::newRow("an empty list") << 0 << QStringList{"apri"} << QStringList{"Anteprima (1/0) |  | 1 |  .. "};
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
    QCOMPARE(a.Cella(0, 0), QStringLiteral("Nome file"));
    QCOMPARE(a.Cella(1, 0), QStringLiteral("città.mp3"));
    QCOMPARE(a.Cella(1, 1), QStringLiteral("   4.211"));
    QVERIFY(a.Clic("SpeedBtnLast"));
    QCOMPARE(a.finestra().windowTitle(), QStringLiteral("Anteprima (2/2)"));
    QCOMPARE(a.Cella(2, 1), QStringLiteral("     100"));
    QCOMPARE(a.Cella(3, 0), QStringLiteral("TOT = 42"));
    QCOMPARE(a.Cella(3, 1), QString());

    // A tab list; the column count follows the chosen fields.
    a.archivio().listaCreata.Svuota();
    a.archivio().elencoFile.Svuota();
    a.Voce("uno");
    a.Formatta(" Nome file;", "#9", false);
    a.Apri();
    QCOMPARE(g->columnCount(), 1);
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
    QCOMPARE(a.Cella(1, 0), QStringLiteral("una riga molto più lunga della prima;       0"));
    QCOMPARE(g->rowCount(), 3);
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
    QTest::newRow("with header and footer") << true << 40;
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
    // An earlier list kept in front: its header and footer stand for no
    // file either, and its line for the same record.
    a.Formatta(" Nome file;", "", true);
    a.Voce("b.mp3", "/dati/");
    a.Formatta(" Nome file;", "", true);
    a.Apri();
    const QString nonInLista = QStringLiteral("L'elemento selezionato non fa parte della lista!");
    const QString impossibile = QStringLiteral("Impossibile eseguire l'applicazione associata.");

    for (const int riga : {0, 2, 3, 6}) a.DoppioClic(riga);  // headers and footers
    QCOMPARE(a.m.dialoghi().Messaggi(), (QStringList{nonInLista, nonInLista, nonInLista, nonInLista}));
    QVERIFY(a.m.prova.desktop.aperti.isEmpty());

    a.DoppioClic(1);
    a.DoppioClic(4);
    a.DoppioClic(5);
    QCOMPARE(a.m.prova.desktop.aperti.size(), 3);
    QCOMPARE(a.m.prova.desktop.aperti[0].toEncoded(), QByteArray("file:///dati/a%20%FF.mp3"));
    QCOMPARE(a.m.prova.desktop.aperti[1].toEncoded(), QByteArray("file:///dati/a%20%FF.mp3"));
    QCOMPARE(a.m.prova.desktop.aperti[2].toLocalFile(), QStringLiteral("/dati/b.mp3"));

    // A line of its own has no file: nothing is handed over.
    a.Righe({QStringLiteral("una riga")});
    a.Apri();
    a.DoppioClic(7);
    QCOMPARE(a.m.prova.desktop.aperti.size(), 3);
    QCOMPARE(a.m.dialoghi().Messaggi().last(), impossibile);

    // The desktop cannot open it.
    a.m.prova.desktop.riesce = false;
    a.DoppioClic(1);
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

void TestUAnteprima::enterOnTheGridClosesNothing() {
    Anteprima a;
    a.Righe(Numerate(3));
    a.Apri();
    QTableWidget* g = a.Griglia();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Return);
    QTest::keyClick(g, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(a.finestra().isVisible());
    QVERIFY(a.m.prova.desktop.aperti.isEmpty());
    // Nor does "&Chiudi" look like the button Enter would press.
    auto* chiudi = Trova<QPushButton>(a.finestra(), "BitBtnChiudi");
    QVERIFY(!chiudi->isDefault());
    // Enter on "&Chiudi" presses it.
    chiudi->setFocus();
    QTest::keyClick(chiudi, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(!a.finestra().isVisible());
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
