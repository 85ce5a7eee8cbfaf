// The real file dialogs behind the Dialoghi interface: what their filter
// entries show and which files they list; the box that tells a list was
// saved.

#include "ui/Dialoghi.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using rubricanto::ui::DialoghiQt;
using rubricanto::ui::SceltaSalvato;
using rubricanto::ui::DialogoFile;

namespace {

// The names the dialog's list shows in its current folder.
QStringList Elencati(QFileDialog& fd) {
    auto* vista = fd.findChild<QListView*>(QStringLiteral("listView"));
    QStringList nomi;
    if (vista == nullptr || vista->model() == nullptr) return nomi;
    const QAbstractItemModel& modello = *vista->model();
    for (int r = 0; r < modello.rowCount(vista->rootIndex()); ++r)
        nomi << modello.index(r, 0, vista->rootIndex()).data().toString();
    nomi.sort();
    return nomi;
}

QStringList Voci(const QComboBox& combo) {
    QStringList voci;
    for (int i = 0; i < combo.count(); ++i) voci << combo.itemText(i);
    return voci;
}

// What one showing of a dialog looked like, and the name picked in it.
struct Visto {
    QStringList voci;         // the filter entries, as shown
    int voceIniziale = -1;    // the entry in use at the opening, from 0
    QStringList primaLista;   // the files listed with that entry
    QStringList conTutti;     // the files listed with "Tutti i File (*.*)"
    QString nomeDopoScelta;   // the name box after "Tutti i File (*.*)" was picked
};

// Opens the real dialog and, while it runs, looks at it, picks the last
// filter entry with the keyboard and chooses `scelto` in its list.
bool Esegui(bool salva, DialogoFile& dialogo, const QString& scelto, Visto& visto) {
    QTimer::singleShot(0, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (fd == nullptr) return;
        auto* combo = fd->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* vista = fd->findChild<QListView*>(QStringLiteral("listView"));
        auto* nome = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (combo == nullptr || vista == nullptr || nome == nullptr) {
            fd->reject();
            return;
        }
        visto.voci = Voci(*combo);
        visto.voceIniziale = combo->currentIndex();
        // The folder is read in the background: wait until its files are in
        // (the comparisons of the test tell when they never come).
        (void)QTest::qWaitFor([&] { return Elencati(*fd).size() >= (visto.voceIniziale == 1 ? 4 : 1); });
        visto.primaLista = Elencati(*fd);
        if (combo->currentIndex() != combo->count() - 1) {
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_End);
        }
        (void)QTest::qWaitFor([&] { return Elencati(*fd).size() >= 4; });
        visto.conTutti = Elencati(*fd);
        visto.nomeDopoScelta = nome->text();
        const auto trovati = vista->model()->match(vista->model()->index(0, 0, vista->rootIndex()), Qt::DisplayRole,
                                                   scelto, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!trovati.isEmpty()) {
            vista->setFocus();
            vista->selectionModel()->setCurrentIndex(
                trovati.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        // The dialog's own "Salva" or "Apri" button.
        if (auto* pulsanti = fd->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            pulsanti->button(salva ? QDialogButtonBox::Save : QDialogButtonBox::Open)->click();
        else
            fd->reject();
    });
    DialoghiQt dialoghi;
    return salva ? dialoghi.SalvaFile(nullptr, dialogo) : dialoghi.ApriFile(nullptr, dialogo);
}

void CreaFile(const QString& percorso) {
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

}  // namespace

class TestDialoghi : public QObject {
    Q_OBJECT

private slots:
    void everyFileEntryListsNamesWithoutADot_data();
    void everyFileEntryListsNamesWithoutADot();
    void successBoxNamesTheFileAndOffersThreeButtons_data();
    void successBoxNamesTheFileAndOffersThreeButtons();
};

void TestDialoghi::everyFileEntryListsNamesWithoutADot_data() {
    QTest::addColumn<bool>("salva");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("estensione");
    QTest::addColumn<QString>("proprio");  // the one file the first entry shows
    QTest::newRow("text, save") << true << "File di Testo (*.txt)|*.txt|Tutti i File (*.*)|*.*" << "txt"
                                << "lista.txt";
    QTest::newRow("append, open") << false << "File di Testo (*.txt)|*.txt|Tutti i File (*.*)|*.*" << "txt"
                                  << "lista.txt";
    QTest::newRow("HTML, save") << true << "File Html (*.htm)|*.htm|Tutti i File (*.*)|*.*" << "htm"
                                << "pagina.htm";
    QTest::newRow("XML, save") << true << "File Xml (*.xml)|*.xml|Tutti i File (*.*)|*.*" << "xml"
                               << "albero.xml";
}

void TestDialoghi::everyFileEntryListsNamesWithoutADot() {
    QFETCH(bool, salva);
    QFETCH(QString, filtro);
    QFETCH(QString, estensione);
    QFETCH(QString, proprio);
    QTemporaryDir tmp;
    const QStringList tutti{QStringLiteral("albero.xml"), QStringLiteral("elenco"), QStringLiteral("lista.txt"),
                            QStringLiteral("pagina.htm")};
    for (const QString& n : tutti) CreaFile(tmp.filePath(n));

    DialogoFile dialogo;
    dialogo.titolo = QStringLiteral("Prova");
    dialogo.filtro = filtro;
    dialogo.estensionePredefinita = estensione;
    dialogo.nomeFile = tmp.filePath(proprio);
    const QString etichetta = filtro.section(QLatin1Char('|'), 0, 0);
    const QStringList voci{etichetta, QStringLiteral("Tutti i File (*.*)")};

    // First opening: the own entry lists its own files only; "Tutti i File
    // (*.*)" lists every file, "elenco" too, which can then be picked.
    Visto prima;
    QVERIFY(Esegui(salva, dialogo, QStringLiteral("elenco"), prima));
    QCOMPARE(prima.voci, voci);
    QCOMPARE(prima.voceIniziale, 0);
    QCOMPARE(prima.primaLista, QStringList{proprio});
    QCOMPARE(prima.conTutti, tutti);
    // Picking the entry leaves the typed name alone.
    QCOMPARE(prima.nomeDopoScelta, proprio);
    QCOMPARE(dialogo.nomeFile, tmp.filePath(QStringLiteral("elenco")));
    QCOMPARE(dialogo.indiceFiltro, 2);

    // The next opening offers "Tutti i File (*.*)" again, listing everything.
    Visto dopo;
    QVERIFY(Esegui(salva, dialogo, proprio, dopo));
    QCOMPARE(dopo.voci, voci);
    QCOMPARE(dopo.voceIniziale, 1);
    QCOMPARE(dopo.primaLista, tutti);
    QCOMPARE(dialogo.nomeFile, tmp.filePath(proprio));
    QCOMPARE(dialogo.indiceFiltro, 2);
}

void TestDialoghi::successBoxNamesTheFileAndOffersThreeButtons_data() {
    QTest::addColumn<QString>("azione");  // a key, or the button clicked
    QTest::addColumn<int>("scelta");
    QTest::newRow("Enter is OK") << "Invio" << int(SceltaSalvato::Ok);
    QTest::newRow("Esc is OK too") << "Esc" << int(SceltaSalvato::Ok);
    QTest::newRow("Apri") << "&Apri" << int(SceltaSalvato::Apri);
    QTest::newRow("Mostra nella cartella") << "&Mostra nella cartella" << int(SceltaSalvato::MostraNellaCartella);
    QTest::newRow("its mnemonic") << "Alt+M" << int(SceltaSalvato::MostraNellaCartella);
}

void TestDialoghi::successBoxNamesTheFileAndOffersThreeButtons() {
    QFETCH(QString, azione);
    QFETCH(int, scelta);
    QString testo;
    QStringList pulsanti;
    QString predefinito;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        testo = box->text();
        for (QAbstractButton* b : box->buttons()) pulsanti << b->text();
        pulsanti.sort();
        predefinito = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
        if (azione == QLatin1String("Invio")) {
            QTest::keyClick(box, Qt::Key_Return);
        } else if (azione == QLatin1String("Esc")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (azione == QLatin1String("Alt+M")) {
            box->activateWindow();
            (void)QTest::qWaitForWindowActive(box);
            QTest::keyClick(box, Qt::Key_M, Qt::AltModifier);
        } else {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == azione) b->click();
        }
        // A mnemonic presses its button a moment later; whatever happened,
        // the box does not stay open.
        if (!QTest::qWaitFor([box] { return !box->isVisible(); }, 2000)) box->done(-1);
    });
    DialoghiQt dialoghi;
    const SceltaSalvato r =
        dialoghi.Salvato(nullptr, QStringLiteral("Salvataggio effettuato."), QStringLiteral("/dati/la <lista>.txt"));
    QCOMPARE(testo, QStringLiteral("Salvataggio effettuato.\n/dati/la <lista>.txt"));
    QCOMPARE(pulsanti,
             (QStringList{QStringLiteral("&Apri"), QStringLiteral("&Mostra nella cartella"), QStringLiteral("OK")}));
    QCOMPARE(predefinito, QStringLiteral("OK"));
    QCOMPARE(int(r), scelta);
}

QTEST_MAIN(TestDialoghi)
#include "test_Dialoghi.moc"
