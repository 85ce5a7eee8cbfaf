// The start window: start-up, "&Crea la lista!", "&Esci", "&About".

#include "support/prova.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

class TestUMain : public QObject {
    Q_OBJECT

private slots:
    void startShowsOnlyTheCentredStartWindow();
    void creaWritesTheStartKeysAndHandsOverInPlace();
    void newPassKeepsEverythingButTheDate();
    void esciAndTitleBarCloseEndTheProgram();
    void aboutShowsTheVersionModally();
};

void TestUMain::startShowsOnlyTheCentredStartWindow() {
    Mago m;
    QVERIFY(Visibili().isEmpty());  // nothing shows before start
    m.procedura->Avvia();
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmMain")});
    ui::TFrmMain& main = m.procedura->FrmMain();
    QCOMPARE(main.windowTitle(), QStringLiteral("Rubricanto"));
    const QPoint centro = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2((main.frameGeometry().center() - centro).manhattanLength() <= 4,
             qPrintable(QStringLiteral("centre %1,%2").arg(main.frameGeometry().center().x()).arg(main.frameGeometry().center().y())));
    // Client area under the menu bar, the button where it belongs.
    auto* menu = Trova<QMenuBar>(main, "MMMain");
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("&Esci"));
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("&About"));
    QCOMPARE(main.size(), QSize(312, menu->height() + 194));
    auto* crea = Trova<QPushButton>(main, "BitBtnCrea");
    QVERIFY(crea);
    QCOMPARE(crea->text(), QStringLiteral("&Crea la lista!"));
    QCOMPARE(crea->toolTip(), QStringLiteral("Inizia la creazione della lista"));
    QCOMPARE(crea->geometry(), QRect(111, 169, 90, 25));
    QVERIFY(m.imp().Righe().empty());  // every key reads empty before the start
    QCOMPARE(m.procedura->FrmMain().Versione(), QStringLiteral("1.0.2.2 (28/05/2003)"));
}

void TestUMain::creaWritesTheStartKeysAndHandsOverInPlace() {
    Mago m;
    m.procedura->Avvia();
    ui::TFrmMain& main = m.procedura->FrmMain();
    main.move(123, 77);
    QVERIFY(Clicca(main, "BitBtnCrea"));
    QCOMPARE(QString::fromStdString(m.imp().Leggi(chiavi::FASE0)), QStringLiteral("*"));
    QCOMPARE(QString::fromStdString(m.imp().Leggi(chiavi::FASE0_DATACREAZIONE)), QStringLiteral("28/05/2003 14:03:07"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmPercorso")});
    QCOMPARE(m.procedura->FrmPercorso().pos(), QPoint(123, 77));
    QVERIFY(m.dialoghi().mostrati.empty());
}

void TestUMain::newPassKeepsEverythingButTheDate() {
    Mago m;
    m.procedura->Avvia();
    QVERIFY(Clicca(m.procedura->FrmMain(), "BitBtnCrea"));
    m.imp().Scrivi(chiavi::FASE1_DIRECTORY, "/dati/");
    QVERIFY(Clicca(m.procedura->FrmPercorso(), "BitBtnCancel"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmMain")});
    m.prova.orologio.adesso += 3600 * 24 + 61;
    QVERIFY(Clicca(m.procedura->FrmMain(), "BitBtnCrea"));
    QCOMPARE(QString::fromStdString(m.imp().Leggi(chiavi::FASE0_DATACREAZIONE)), QStringLiteral("29/05/2003 14:04:08"));
    QCOMPARE(QString::fromStdString(m.imp().Leggi(chiavi::FASE1_DIRECTORY)), QStringLiteral("/dati/"));
    QCOMPARE(m.imp().Righe().size(), std::size_t{3});
}

void TestUMain::esciAndTitleBarCloseEndTheProgram() {
    Mago m;
    m.procedura->Avvia();
    ui::TFrmMain& main = m.procedura->FrmMain();
    auto* menu = Trova<QMenuBar>(main, "MMMain");
    QVERIFY(menu);
    menu->actions().at(0)->trigger();  // "&Esci"
    QCOMPARE(m.fineRichiesta, 1);
    QVERIFY(m.dialoghi().mostrati.empty());  // no question
    main.show();
    QVERIFY(main.close());
    QCOMPARE(m.fineRichiesta, 2);
}

void TestUMain::aboutShowsTheVersionModally() {
    Mago m;
    m.procedura->Avvia();
    ui::TFrmMain& main = m.procedura->FrmMain();
    auto* menu = Trova<QMenuBar>(main, "MMMain");
    QVERIFY(menu);
    QString versione;
    bool modale = false;
    QuandoModale([&] {
        ui::TAboutBox& about = m.procedura->AboutBox();
        modale = about.isVisible() && about.isModal();
        if (auto* e = Trova<QLineEdit>(about, "EdtVersione")) versione = e->text();
        Clicca(about, "BtnOK");
    });
    menu->actions().at(1)->trigger();  // "&About"
    QVERIFY(modale);
    QCOMPARE(versione, QStringLiteral("1.0.2.2 (28/05/2003)"));
    QVERIFY(!m.procedura->AboutBox().isVisible());
    QVERIFY(main.isVisible());
}

QTEST_MAIN(TestUMain)
#include "test_UMain.moc"
