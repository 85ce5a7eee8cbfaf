// The about box: version, addresses handed to the desktop.

#include "support/prova.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

class TestUAbout : public QObject {
    Q_OBJECT

private slots:
    void versionIsFilledOnShowing();
    void addressesGoToTheDesktop();
};

void TestUAbout::versionIsFilledOnShowing() {
    Mago m;
    ui::TAboutBox& a = m.procedura->AboutBox();
    auto* versione = Trova<QLineEdit>(a, "EdtVersione");
    QVERIFY(versione);
    QCOMPARE(versione->text(), QStringLiteral("versione (data)"));
    QCOMPARE(a.windowTitle(), QStringLiteral("Informazioni su..."));
    QCOMPARE(a.size(), QSize(312, 213));
    QCOMPARE(Trova<QLineEdit>(a, "EdtNomeProdotto")->text(), QStringLiteral("Rubricanto"));
    QVERIFY(Trova<QLineEdit>(a, "EdtNomeProdotto")->font().bold());
    QVERIFY(Trova<QLineEdit>(a, "EdtCopyright")->isReadOnly());
    QVERIFY(!(a.windowFlags() & Qt::WindowCloseButtonHint));
    QString durante;
    bool focoOk = false;
    QPoint centro;
    QuandoModale([&] {
        durante = versione->text();
        focoOk = a.focusWidget() == Trova<QPushButton>(a, "BtnOK");
        centro = a.frameGeometry().center();
        Clicca(a, "BtnOK");
    });
    QCOMPARE(a.exec(), int(QDialog::Accepted));
    QCOMPARE(durante, QStringLiteral("1.0.2.2 (28/05/2003)"));
    QVERIFY(focoOk);
    const QPoint schermo = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY((centro - schermo).manhattanLength() <= 4);
}

void TestUAbout::addressesGoToTheDesktop() {
    Mago m;
    m.prova.desktop.riesce = false;  // no browser: nothing is reported
    ui::TAboutBox& a = m.procedura->AboutBox();
    auto* www = Trova<QLabel>(a, "LblWww");
    auto* smtp = Trova<QLabel>(a, "LblSmtp");
    QVERIFY(www && smtp);
    QVERIFY(www->text().contains(QStringLiteral("example.org")));
    QVERIFY(smtp->text().endsWith(QStringLiteral("example.org")));
    QCOMPARE(www->font().underline(), true);
    QCOMPARE(www->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    bool aperta = false;
    QuandoModale([&] {
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QTest::mouseClick(www, Qt::LeftButton);
        QTest::mouseClick(smtp, Qt::LeftButton);
        aperta = a.isVisible();  // the box stays open
        Clicca(a, "BtnOK");
    });
    a.exec();
    QVERIFY(aperta);
    QCOMPARE(m.prova.desktop.aperti.size(), 2);
    QCOMPARE(m.prova.desktop.aperti.at(0), QUrl(www->text()));
    QCOMPARE(m.prova.desktop.aperti.at(1).toString(), QStringLiteral("mailto:") + smtp->text());
    QVERIFY(m.dialoghi().mostrati.empty());
}

QTEST_MAIN(TestUAbout)
#include "test_UAbout.moc"
