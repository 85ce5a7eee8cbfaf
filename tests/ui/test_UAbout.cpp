// The about box: version, addresses handed to the desktop.

#include "support/prova.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

class TestUAbout : public QObject {
    Q_OBJECT

private slots:
    void versionIsFilledOnShowing();
    void addressesGoToTheDesktop();
    void comesBackWhereItWasLastShown();
    void panelHasALoweredOuterAndARaisedInnerBevel();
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

void TestUAbout::comesBackWhereItWasLastShown() {
    Mago m;
    ui::TAboutBox& a = m.procedura->AboutBox();
    const QPoint spostata(37, 41);
    // Each showing: where the box appears; the user may then drag it
    // elsewhere (the window system moves it) before closing it with OK.
    const auto mostra = [&](std::optional<QPoint> trascina) {
        QPoint apparsa;
        bool trascinata = true;
        QuandoModale([&] {
            apparsa = a.pos();
            if (trascina) {
                a.windowHandle()->setFramePosition(*trascina);
                trascinata = QTest::qWaitFor([&] { return a.pos() == *trascina; });
            }
            Clicca(a, "BtnOK");
        });
        a.exec();
        return trascinata ? apparsa : QPoint(-1, -1);
    };
    const QPoint prima = mostra(std::nullopt);
    const QPoint schermo = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY((a.frameGeometry().center() - schermo).manhattanLength() <= 4);
    QCOMPARE(mostra(spostata), prima);  // not moved by the user: centred again
    QCOMPARE(mostra(std::nullopt), spostata);
    QCOMPARE(mostra(std::nullopt), spostata);
}

void TestUAbout::panelHasALoweredOuterAndARaisedInnerBevel() {
    Mago m;
    auto* pannello = Trova<QFrame>(m.procedura->AboutBox(), "PnlAbout");
    QVERIFY(pannello);
    QCOMPARE(pannello->geometry(), QRect(8, 8, 297, 161));
    const QImage immagine = pannello->grab().toImage();
    const QRgb scuro = pannello->palette().color(QPalette::Dark).rgb();
    const QRgb chiaro = pannello->palette().color(QPalette::Light).rgb();
    QVERIFY(scuro != chiaro);
    const int w = immagine.width();
    const int h = immagine.height();
    const auto colore = [&](int x, int y) { return immagine.pixel(x, y); };
    // Outer line: dark at the top and left, light at the bottom and right
    // (lowered); the line inside it the other way round (raised).
    QCOMPARE(colore(0, h / 2), scuro);
    QCOMPARE(colore(w / 2, 0), scuro);
    QCOMPARE(colore(w - 1, h / 2), chiaro);
    QCOMPARE(colore(w / 2, h - 1), chiaro);
    QCOMPARE(colore(1, h / 2), chiaro);
    QCOMPARE(colore(w / 2, 1), chiaro);
    QCOMPARE(colore(w - 2, h / 2), scuro);
    QCOMPARE(colore(w / 2, h - 2), scuro);
}

QTEST_MAIN(TestUAbout)
#include "test_UAbout.moc"
