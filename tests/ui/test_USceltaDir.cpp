// The drive and directory chooser over a fake list of volumes mounted in a
// real temporary tree.

#include "support/prova.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;
using rubricanto::Volume;

namespace {

// tmp/dati (label "DATI Mùsica"), tmp/rete (network), tmp/vuoto (no label),
// tmp/cd (no medium); everything else on "/".
struct Albero {
    QTemporaryDir tmp;
    QString radice;

    Albero() {
        radice = tmp.path();
        for (const char* d : {"dati/prog", "dati/Beta", "dati/alfa", "dati/.nascosta", "dati/gamma/dentro", "rete",
                              "vuoto", "cd", "lavoro"})
            QDir(radice).mkpath(QString::fromLatin1(d));
        QFile f(radice + QStringLiteral("/dati/file.txt"));
        if (f.open(QIODevice::WriteOnly)) f.write("x");
    }

    std::vector<Volume> Volumi() const {
        return {
            test::Vol(QStringLiteral("/"), QStringLiteral("Sistema"), {}, Volume::Tipo::Fisso, true),
            test::Vol(radice + QStringLiteral("/vuoto"), {}, {}, Volume::Tipo::Fisso, true),
            test::Vol(radice + QStringLiteral("/dati"), QStringLiteral("DATI Mùsica"), {}, Volume::Tipo::Fisso, true),
            test::Vol(radice + QStringLiteral("/rete"), {}, QStringLiteral("//Server/Share"), Volume::Tipo::Rete, true),
            test::Vol(radice + QStringLiteral("/cd"), QStringLiteral("CD"), {}, Volume::Tipo::Ottico, false),
        };
    }
    QString P(const char* relativo) const { return radice + QLatin1Char('/') + QString::fromUtf8(relativo); }
};

QStringList VociDrive(ui::TFrmSceltaDir& d) {
    QStringList r;
    auto* c = Trova<QComboBox>(d, "DriveComboBox");
    for (int i = 0; c && i < c->count(); ++i) r << c->itemText(i);
    return r;
}

// The directory list as "level:name" lines, the current entry marked "*".
QStringList VociDirectory(ui::TFrmSceltaDir& d) {
    QStringList r;
    auto* t = Trova<QTreeWidget>(d, "DirListBox");
    if (!t) return r;
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        int livello = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++livello;
        r << QStringLiteral("%1:%2%3").arg(livello).arg((*it)->text(0), (*it)->font(0).bold() ? QStringLiteral("*") : QString());
    }
    return r;
}

QTreeWidgetItem* VoceDirectory(ui::TFrmSceltaDir& d, const QString& nome) {
    auto* t = Trova<QTreeWidget>(d, "DirListBox");
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->text(0) == nome) return *it;
    return nullptr;
}

bool DoppioClic(ui::TFrmSceltaDir& d, const QString& nome) {
    if (!d.isVisible()) {
        d.show();
        if (!QTest::qWaitForWindowExposed(&d)) return false;
    }
    auto* t = Trova<QTreeWidget>(d, "DirListBox");
    QTreeWidgetItem* voce = VoceDirectory(d, nome);
    if (!t || !voce) return false;
    t->scrollToItem(voce);
    const QPoint punto = t->visualItemRect(voce).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, punto);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, punto);
    return true;
}

void ScegliDrive(ui::TFrmSceltaDir& d, int indice) {
    auto* c = Trova<QComboBox>(d, "DriveComboBox");
    c->setCurrentIndex(indice);
}

}  // namespace

class TestUSceltaDir : public QObject {
    Q_OBJECT

private slots:
    void entriesFollowMountPointOrderAndStartOnTheProgramsDrive();
    void startStaysInTheWorkingDirectoryOnTheProgramsDrive();
    void directoryListShowsTheWayDownThenSortedVisibleSubfolders();
    void unreachableDriveKeepsTheListAndTheChoice();
    void eachDriveRemembersItsLastDirectory();
    void showingRereadsTheVolumes();
};

void TestUSceltaDir::entriesFollowMountPointOrderAndStartOnTheProgramsDrive() {
    Albero a;
    QVERIFY(a.tmp.isValid());
    Mago m(a.P("dati/prog/"), a.P("lavoro"), QStringLiteral("/"), a.Volumi());
    ui::TFrmSceltaDir& d = m.procedura->FrmSceltaDir();
    QCOMPARE(d.windowTitle(), QStringLiteral("Seleziona la directory di partenza"));
    QCOMPARE(VociDrive(d), (QStringList{QStringLiteral("/ [sistema]"), a.P("cd [cd]"), a.P("dati [dati mùsica]"),
                                        a.P("rete //server/share"), a.P("vuoto []")}));
    // The program's drive is selected; the working directory lay on another
    // one, so the list moved to the program drive's root.
    QCOMPARE(d.VoceSelezionata(), a.P("dati [dati mùsica]"));
    QCOMPARE(d.Directory(), a.P("dati"));
    auto* combo = Trova<QComboBox>(d, "DriveComboBox");
    // Wider than the design's, with the window, whose title shows whole.
    QCOMPARE(combo->geometry(), QRect(8, 24, 209, 21));
    for (int i = 0; i < combo->count(); ++i) QVERIFY(!combo->itemIcon(i).isNull());
    QVERIFY(m.dialoghi().mostrati.empty());
}

void TestUSceltaDir::startStaysInTheWorkingDirectoryOnTheProgramsDrive() {
    Albero a;
    Mago m(a.P("dati/prog/"), a.P("dati/gamma"), QStringLiteral("/"), a.Volumi());
    ui::TFrmSceltaDir& d = m.procedura->FrmSceltaDir();
    QCOMPARE(d.VoceSelezionata(), a.P("dati [dati mùsica]"));
    QCOMPARE(d.Directory(), a.P("dati/gamma"));
}

void TestUSceltaDir::directoryListShowsTheWayDownThenSortedVisibleSubfolders() {
    Albero a;
    Mago m(a.P("dati/prog/"), a.P("lavoro"), QStringLiteral("/"), a.Volumi());
    ui::TFrmSceltaDir& d = m.procedura->FrmSceltaDir();
    QStringList atteso{QStringLiteral("0:/")};
    const QStringList parti = a.radice.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parti.size(); ++i) atteso << QStringLiteral("%1:%2").arg(i + 1).arg(parti.at(i));
    const int livello = static_cast<int>(parti.size()) + 1;
    atteso << QStringLiteral("%1:dati*").arg(livello);
    // Collation order, letter case ignored; hidden folders and files left out.
    for (const char* n : {"alfa", "Beta", "gamma", "prog"}) atteso << QStringLiteral("%1:%2").arg(livello + 1).arg(QLatin1String(n));
    QCOMPARE(VociDirectory(d), atteso);
    auto* etichetta = Trova<QLabel>(d, "LblDirectory");
    QVERIFY(etichetta);
    QCOMPARE(etichetta->toolTip(), a.P("dati"));

    QVERIFY(DoppioClic(d, QStringLiteral("gamma")));
    QCOMPARE(d.Directory(), a.P("dati/gamma"));
    QCOMPARE(VociDirectory(d).mid(livello + 1), (QStringList{QStringLiteral("%1:gamma*").arg(livello + 1),
                                                             QStringLiteral("%1:dentro").arg(livello + 2)}));
    QVERIFY(DoppioClic(d, QStringLiteral("/")));
    QCOMPARE(d.Directory(), QStringLiteral("/"));  // the root keeps its '/'
    // A folder on another volume: the drive list follows it.
    QCOMPARE(d.VoceSelezionata(), QStringLiteral("/ [sistema]"));
}

void TestUSceltaDir::unreachableDriveKeepsTheListAndTheChoice() {
    Albero a;
    auto volumi = a.Volumi();
    volumi.push_back(test::Vol(a.P("scomparso"), QStringLiteral("X"), {}, Volume::Tipo::Rimovibile, true));
    Mago m(a.P("dati/prog/"), a.P("lavoro"), QStringLiteral("/"), volumi);
    ui::TFrmSceltaDir& d = m.procedura->FrmSceltaDir();
    const QStringList prima = VociDirectory(d);
    ScegliDrive(d, 1);  // the optical drive without a medium
    QCOMPARE(m.dialoghi().Messaggi(), QStringList{QStringLiteral("Impossibile accedere al drive specificato.")});
    QCOMPARE(d.Directory(), a.P("dati"));
    QCOMPARE(VociDirectory(d), prima);
    QCOMPARE(d.VoceSelezionata(), a.P("cd [cd]"));
    // A mount point that cannot be listed is refused the same way.
    ScegliDrive(d, 4);
    QCOMPARE(d.VoceSelezionata(), a.P("scomparso [x]"));
    QCOMPARE(m.dialoghi().Messaggi().size(), 2);
    QCOMPARE(d.Directory(), a.P("dati"));
}

void TestUSceltaDir::eachDriveRemembersItsLastDirectory() {
    Albero a;
    Mago m(a.P("dati/prog/"), a.P("lavoro"), QStringLiteral("/"), a.Volumi());
    ui::TFrmSceltaDir& d = m.procedura->FrmSceltaDir();
    QVERIFY(DoppioClic(d, QStringLiteral("gamma")));
    ScegliDrive(d, 0);  // "/": its last directory is the working directory
    QCOMPARE(d.Directory(), a.P("lavoro"));
    ScegliDrive(d, 2);
    QCOMPARE(d.Directory(), a.P("dati/gamma"));
    ScegliDrive(d, 4);  // never visited: its root
    QCOMPARE(d.Directory(), a.P("vuoto"));
    QCOMPARE(d.VoceSelezionata(), a.P("vuoto []"));
    QVERIFY(m.dialoghi().mostrati.empty());
}

void TestUSceltaDir::showingRereadsTheVolumes() {
    Albero a;
    Mago m(a.P("dati/prog/"), a.P("lavoro"), QStringLiteral("/"), a.Volumi());
    ui::TFrmSceltaDir& d = m.procedura->FrmSceltaDir();
    m.prova.volumi.volumi.at(2).etichetta = "Nuova";
    const int letture = m.prova.volumi.letture;
    QStringList voci;
    QuandoModale([&] {
        voci = VociDrive(d);
        Clicca(d, "BitBtnCancel");
    });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QCOMPARE(m.prova.volumi.letture, letture + 1);
    QVERIFY(voci.contains(a.P("dati [nuova]")));
    QCOMPARE(d.VoceSelezionata(), a.P("dati [nuova]"));
    QCOMPARE(d.Directory(), a.P("dati"));
}

QTEST_MAIN(TestUSceltaDir)
#include "test_USceltaDir.moc"
