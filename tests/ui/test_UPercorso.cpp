// Step 1: the start directory, its volume and the subdirectory option.

#include "support/prova.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;
using rubricanto::Volume;

namespace {

struct Albero {
    QTemporaryDir tmp;
    QString radice;
    Albero() {
        radice = tmp.path();
        for (const char* d : {"dati/prog", "dati/musica/rock", "casa/dischi", "vuoto/liste", "cd"})
            QDir(radice).mkpath(QString::fromLatin1(d));
        QFile f(radice + QStringLiteral("/dati/brano.mp3"));
        if (f.open(QIODevice::WriteOnly)) f.write("x");
    }
    std::vector<Volume> Volumi() const {
        return {
            test::Vol(QStringLiteral("/"), QStringLiteral("Sistema"), {}, Volume::Tipo::Fisso, true),
            test::Vol(radice + QStringLiteral("/dati"), QStringLiteral("Dati"), {}, Volume::Tipo::Fisso, true),
            test::Vol(radice + QStringLiteral("/vuoto"), {}, {}, Volume::Tipo::Fisso, true),
            test::Vol(radice + QStringLiteral("/cd"), QStringLiteral("CD"), {}, Volume::Tipo::Ottico, false),
        };
    }
    QString P(const char* relativo) const { return radice + QLatin1Char('/') + QString::fromUtf8(relativo); }
};

// A wizard on step 1: program in dati/prog, working directory dati, home casa.
struct Fase1 {
    Albero a;
    Mago m{a.P("dati/prog/"), a.P("dati"), a.P("casa"), a.Volumi()};
    ui::TFrmPercorso& f = m.procedura->FrmPercorso();
    QLineEdit* directory = Trova<QLineEdit>(f, "EdtDirectory");
    QLineEdit* volume = Trova<QLineEdit>(f, "EdtVolume");
    QCheckBox* sottodir = Trova<QCheckBox>(f, "ChkBoxSottodir");

    Fase1() {
        m.procedura->Avvia();
        Clicca(m.procedura->FrmMain(), "BitBtnCrea");
    }
    QString Chiave(std::string_view k) const { return QString::fromStdString(m.imp().Leggi(k)); }
    bool Avanti() { return Clicca(f, "BitBtnNext"); }
};

}  // namespace

class TestUPercorso : public QObject {
    Q_OBJECT

private slots:
    void frameAndFirstShowing();
    void typedDirectoryIsTidiedAndStored_data();
    void typedDirectoryIsTidiedAndStored();
    void refusedDirectoryKeepsTheTextAndStoresNothing_data();
    void refusedDirectoryKeepsTheTextAndStoresNothing();
    void directoryOnAnotherVolumeBringsTheChooserAndItsLabel();
    void volumeWithoutLabelRemovesTheKey();
    void rootTypedWhileTheChooserIsThereKeepsTheVolumeBox();
    void chooserOkTakesItsDirectoryCancelChangesNothing();
    void helpPreviousAndClose();
};

void TestUPercorso::frameAndFirstShowing() {
    Fase1 t;
    QVERIFY(t.directory && t.volume && t.sottodir);
    QCOMPARE(t.f.windowTitle(), QStringLiteral("Scegli il percorso per la ricerca"));
    QCOMPARE(t.f.size(), QSize(312, 213));
    QCOMPARE(t.directory->text(), t.a.P("dati/prog/"));  // the program's folder
    QCOMPARE(t.volume->text(), QStringLiteral("dati"));   // the program's drive
    QVERIFY(t.volume->isReadOnly());
    QVERIFY(t.sottodir->isChecked());
    QCOMPARE(t.sottodir->text(), QStringLiteral("I&ncludi le sottodirectory"));
    QCOMPARE(t.directory->geometry(), QRect(16, 24, 249, 21));
    QCOMPARE(t.directory->toolTip(), QStringLiteral("Percorso da cui parte la ricerca"));
    auto* sfoglia = Trova<QToolButton>(t.f, "SpeedBtnPath");
    QVERIFY(sfoglia);
    QCOMPARE(sfoglia->geometry(), QRect(266, 24, 23, 21));
    QCOMPARE(sfoglia->toolTip(), QStringLiteral("Scegli drive e directory"));
    QCOMPARE(sfoglia->focusPolicy(), Qt::TabFocus);  // reached with Tab, not taken by a click

    // The common frame: phase panel, the five phases, the buttons.
    QCOMPARE(Trova<QLabel>(t.f, "PnlFase")->text(), QStringLiteral("FASE 1"));
    QCOMPARE(Trova<QLabel>(t.f, "PnlFase")->geometry(), QRect(0, 107, 73, 38));
    auto* lbl1 = Trova<QLabel>(t.f, "LblFase1");
    auto* lbl2 = Trova<QLabel>(t.f, "LblFase2");
    QCOMPARE(lbl1->text(), QStringLiteral("-> Impostazione dell'ambiente di ricerca"));
    QVERIFY(lbl1->font().bold());
    QCOMPARE(lbl2->text(), QStringLiteral("- Selezione del tipo di file da ricercare"));
    QVERIFY(!lbl2->font().bold());
    QCOMPARE(lbl2->y() - lbl1->y(), 14);
    auto* avanti = Trova<QPushButton>(t.f, "BitBtnNext");
    QCOMPARE(avanti->text(), QStringLiteral("&Successivo"));
    QCOMPARE(avanti->toolTip(), QStringLiteral("Passa alla fase successiva"));
    QCOMPARE(avanti->geometry(), QRect(210, 184, 90, 25));
    QCOMPARE(avanti->layoutDirection(), Qt::RightToLeft);  // picture right of the caption
    QVERIFY(!avanti->icon().isNull());
    QCOMPARE(Trova<QPushButton>(t.f, "BitBtnHelp")->geometry(), QRect(10, 150, 55, 25));
    QCOMPARE(Trova<QPushButton>(t.f, "BitBtnCancel")->geometry(), QRect(10, 184, 65, 25));
    QCOMPARE(Trova<QPushButton>(t.f, "BitBtnPrevious")->geometry(), QRect(119, 184, 90, 25));
    // Tab order: the forward button first, then the step's own controls.
    QCOMPARE(OrdineTab(t.f), (QStringList{QStringLiteral("BitBtnNext"), QStringLiteral("EdtDirectory"),
                                          QStringLiteral("SpeedBtnPath"), QStringLiteral("EdtVolume"), QStringLiteral("ChkBoxSottodir"),
                                          QStringLiteral("BitBtnHelp"), QStringLiteral("BitBtnCancel"),
                                          QStringLiteral("BitBtnPrevious")}));
}

void TestUPercorso::typedDirectoryIsTidiedAndStored_data() {
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("atteso");  // relative to the tree; "/" for the root
    QTest::newRow("without slash") << QStringLiteral("{}/dati/musica") << QStringLiteral("{}/dati/musica/");
    QTest::newRow("with slash") << QStringLiteral("{}/dati/musica/") << QStringLiteral("{}/dati/musica/");
    QTest::newRow("blanks around") << QStringLiteral("  {}/dati/musica/ \t") << QStringLiteral("{}/dati/musica/");
    QTest::newRow("two slashes kept") << QStringLiteral("{}/dati/musica//") << QStringLiteral("{}/dati/musica//");
    QTest::newRow("relative") << QStringLiteral("musica/rock") << QStringLiteral("{}/dati/musica/rock/");
    QTest::newRow("home") << QStringLiteral("~/dischi") << QStringLiteral("{}/casa/dischi/");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
}

void TestUPercorso::typedDirectoryIsTidiedAndStored() {
    QFETCH(QString, digitato);
    QFETCH(QString, atteso);
    Fase1 t;
    digitato.replace(QStringLiteral("{}"), t.a.radice);
    atteso.replace(QStringLiteral("{}"), t.a.radice);
    t.directory->setText(digitato);
    QVERIFY(t.Avanti());
    QVERIFY(t.m.dialoghi().mostrati.empty());
    QCOMPARE(t.directory->text(), atteso);
    QCOMPARE(t.Chiave(chiavi::FASE1), QStringLiteral("*"));
    QCOMPARE(t.Chiave(chiavi::FASE1_DIRECTORY), atteso);
    QCOMPARE(t.Chiave(chiavi::FASE1_SOTTODIRECTORY), QStringLiteral("TRUE"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmTipoFile")});
    QCOMPARE(t.m.procedura->FrmTipoFile().pos(), t.f.pos());
}

void TestUPercorso::refusedDirectoryKeepsTheTextAndStoresNothing_data() {
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("messaggio");
    const QString manca = QStringLiteral("Attenzione, la directory di partenza non è specificata!");
    const QString nonEsiste = QStringLiteral("Attenzione, la directory di partenza non esiste!");
    QTest::newRow("empty") << QString() << manca;
    QTest::newRow("blanks") << QStringLiteral("   ") << manca;
    QTest::newRow("missing") << QStringLiteral("{}/dati/nessuna") << nonEsiste;
    QTest::newRow("a file") << QStringLiteral("{}/dati/brano.mp3") << nonEsiste;
    QTest::newRow("case differs") << QStringLiteral("{}/DATI/musica") << nonEsiste;
}

void TestUPercorso::refusedDirectoryKeepsTheTextAndStoresNothing() {
    QFETCH(QString, digitato);
    QFETCH(QString, messaggio);
    Fase1 t;
    digitato.replace(QStringLiteral("{}"), t.a.radice);
    t.directory->setText(digitato);
    t.sottodir->setChecked(false);
    QVERIFY(t.Avanti());
    QCOMPARE(t.m.dialoghi().Messaggi(), QStringList{messaggio});
    QCOMPARE(t.m.dialoghi().mostrati.front().titolo, QStringLiteral("Rubricanto"));
    QCOMPARE(t.directory->text(), digitato);
    QVERIFY(!t.m.imp().Presente(chiavi::FASE1));
    QVERIFY(!t.m.imp().Presente(chiavi::FASE1_DIRECTORY));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmPercorso")});
}

void TestUPercorso::directoryOnAnotherVolumeBringsTheChooserAndItsLabel() {
    Fase1 t;
    ui::TFrmSceltaDir& scelta = t.m.procedura->FrmSceltaDir();
    t.directory->setText(t.a.P("casa/dischi"));  // on "/"
    t.sottodir->setChecked(false);
    QVERIFY(t.Avanti());
    QCOMPARE(t.volume->text(), QStringLiteral("sistema"));
    QCOMPARE(t.Chiave(chiavi::FASE1_VOLUME), QStringLiteral("sistema"));
    QCOMPARE(t.Chiave(chiavi::FASE1_SOTTODIRECTORY), QStringLiteral("FALSE"));
    QCOMPARE(scelta.Directory(), t.a.P("casa/dischi"));
    QCOMPARE(scelta.VoceSelezionata(), QStringLiteral("/ [sistema]"));
    // And back to the other volume.
    QVERIFY(Clicca(t.m.procedura->FrmTipoFile(), "BitBtnPrevious"));
    t.directory->setText(t.a.P("dati/musica/rock/"));
    QVERIFY(t.Avanti());
    QCOMPARE(scelta.Directory(), t.a.P("dati/musica/rock"));
    QCOMPARE(t.Chiave(chiavi::FASE1_VOLUME), QStringLiteral("dati"));
    QVERIFY(t.m.dialoghi().mostrati.empty());
}

void TestUPercorso::volumeWithoutLabelRemovesTheKey() {
    Fase1 t;
    QVERIFY(t.Avanti());  // the program's folder, on "dati"
    QCOMPARE(t.Chiave(chiavi::FASE1_VOLUME), QStringLiteral("dati"));
    QVERIFY(Clicca(t.m.procedura->FrmTipoFile(), "BitBtnPrevious"));
    t.directory->setText(t.a.P("vuoto/liste"));
    QVERIFY(t.Avanti());
    QCOMPARE(t.volume->text(), QString());
    QVERIFY(!t.m.imp().Presente(chiavi::FASE1_VOLUME));
}

void TestUPercorso::rootTypedWhileTheChooserIsThereKeepsTheVolumeBox() {
    Fase1 t;
    ui::TFrmSceltaDir& scelta = t.m.procedura->FrmSceltaDir();
    t.directory->setText(QStringLiteral("/"));
    QVERIFY(t.Avanti());
    QCOMPARE(scelta.Directory(), QStringLiteral("/"));
    QVERIFY(Clicca(t.m.procedura->FrmTipoFile(), "BitBtnPrevious"));
    // Pick the drive without a medium in the chooser: the list stays on
    // "/", the entry shows the chosen drive, and OK hands both to step 1.
    QuandoModale([&] {
        Trova<QComboBox>(scelta, "DriveComboBox")->setCurrentIndex(1);
        Clicca(scelta, "BitBtnOK");
    });
    QVERIFY(Clicca(t.f, "SpeedBtnPath"));
    QCOMPARE(t.m.dialoghi().Messaggi(), QStringList{QStringLiteral("Impossibile accedere al drive specificato.")});
    QCOMPARE(t.directory->text(), QStringLiteral("/"));
    QCOMPARE(t.volume->text(), QStringLiteral("cd"));
    QVERIFY(t.Avanti());  // "/" equals the chooser's directory: nothing is brought in step
    QCOMPARE(t.volume->text(), QStringLiteral("cd"));
    QCOMPARE(t.Chiave(chiavi::FASE1_VOLUME), QStringLiteral("cd"));
}

void TestUPercorso::chooserOkTakesItsDirectoryCancelChangesNothing() {
    Fase1 t;
    ui::TFrmSceltaDir& scelta = t.m.procedura->FrmSceltaDir();
    t.f.move(40, 30);
    const QString prima = t.directory->text();
    QPoint posto;
    QuandoModale([&] {
        posto = scelta.pos();
        scelta.ImpostaDirectory(t.a.P("dati/musica"));
        Clicca(scelta, "BitBtnCancel");
    });
    QVERIFY(Clicca(t.f, "SpeedBtnPath"));
    QCOMPARE(posto, QPoint(40, 30));  // the dialog takes the step's top-left
    QCOMPARE(t.directory->text(), prima);
    QCOMPARE(t.volume->text(), QStringLiteral("dati"));
    QString riaperta;
    QuandoModale([&] {
        riaperta = scelta.Directory();  // the browsing was kept
        Trova<QComboBox>(scelta, "DriveComboBox")->setCurrentIndex(0);
        riaperta += QLatin1Char('|') + scelta.Directory();  // "/" was never visited: its root
        scelta.ImpostaDirectory(t.a.P("casa"));
        Clicca(scelta, "BitBtnOK");
    });
    QVERIFY(Clicca(t.f, "SpeedBtnPath"));
    QCOMPARE(riaperta, t.a.P("dati/musica") + QStringLiteral("|/"));
    QCOMPARE(t.directory->text(), t.a.P("casa"));  // no trailing '/'
    QCOMPARE(t.volume->text(), QStringLiteral("sistema"));
    QVERIFY(t.Avanti());
    QCOMPARE(t.Chiave(chiavi::FASE1_DIRECTORY), t.a.P("casa/"));
    QCOMPARE(t.Chiave(chiavi::FASE1_VOLUME), QStringLiteral("sistema"));
}

void TestUPercorso::helpPreviousAndClose() {
    Fase1 t;
    t.directory->setText(QStringLiteral("  scritto  "));
    QVERIFY(Clicca(t.f, "BitBtnHelp"));
    QCOMPARE(t.m.dialoghi().Messaggi(),
             QStringList{QStringLiteral("Qui imposti dove iniziare la ricerca dei\ntuoi file di cui vuoi creare la lista.")});
    QCOMPARE(t.directory->text(), QStringLiteral("  scritto  "));
    QCOMPARE(t.m.imp().Righe().size(), std::size_t{2});
    t.f.move(70, 60);
    QVERIFY(Clicca(t.f, "BitBtnPrevious"));  // like "&Annulla"
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmMain")});
    QCOMPARE(t.m.procedura->FrmMain().pos(), QPoint(70, 60));
    QVERIFY(Clicca(t.m.procedura->FrmMain(), "BitBtnCrea"));
    QCOMPARE(t.directory->text(), QStringLiteral("  scritto  "));  // controls keep their contents
    QVERIFY(t.f.close());
    QCOMPARE(t.m.fineRichiesta, 1);
}

QTEST_MAIN(TestUPercorso)
#include "test_UPercorso.moc"
