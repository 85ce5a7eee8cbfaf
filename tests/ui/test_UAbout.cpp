// The about box: version, addresses handed to the desktop.

#include "support/prova.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFrame>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

// Contrast of two colours as the Web Content Accessibility Guidelines
// measure it: (L1 + 0.05) / (L2 + 0.05) of their relative luminances.
double Contrasto(const QColor& a, const QColor& b) {
    const auto canale = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto luminanza = [&](const QColor& c) {
        return 0.2126 * canale(c.redF()) + 0.7152 * canale(c.greenF()) + 0.0722 * canale(c.blueF());
    };
    const double la = luminanza(a);
    const double lb = luminanza(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The dark palette with the link colour `link`.
QPalette Scura(const QColor& link) {
    QPalette p = TavolozzaScura();
    p.setColor(QPalette::Link, link);
    return p;
}

}  // namespace

class TestUAbout : public QObject {
    Q_OBJECT

private slots:
    void versionIsFilledOnShowing();
    void addressesGoToTheDesktop();
    void addressesOpenFromTheKeyboard();
    void linksAreReadableOnEveryPalette_data();
    void linksAreReadableOnEveryPalette();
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

void TestUAbout::addressesOpenFromTheKeyboard() {
    Mago m;
    ui::TAboutBox& a = m.procedura->AboutBox();
    auto* www = Trova<QLabel>(a, "LblWww");
    auto* smtp = Trova<QLabel>(a, "LblSmtp");
    QStringList fuochi;
    QImage senzaFuoco;
    QImage conFuoco;
    QuandoModale([&] {
        if (QTest::qWaitForWindowActive(&a)) {
            // From "&OK", where the box opens, Tab reaches the web address
            // (drawn with a focus frame), Space opens it; Tab, Enter: the mail.
            senzaFuoco = www->grab().toImage();
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                fuochi << QApplication::focusWidget()->objectName();
                if (i == 0) {
                    conFuoco = www->grab().toImage();
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                }
                if (i == 1) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
        }
        Clicca(a, "BtnOK");
    });
    a.exec();
    QCOMPARE(fuochi, (QStringList{QStringLiteral("LblWww"), QStringLiteral("LblSmtp"), QStringLiteral("BtnOK")}));
    QVERIFY(conFuoco != senzaFuoco);
    QCOMPARE(m.prova.desktop.aperti.size(), 2);
    QCOMPARE(m.prova.desktop.aperti.at(0), QUrl(www->text()));
    QCOMPARE(m.prova.desktop.aperti.at(1).toString(), QStringLiteral("mailto:") + smtp->text());

    // For assistive tools each address is a link, named by what it opens,
    // whose press action opens it.
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(smtp);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), smtp->text());
    QVERIFY(link->actionInterface());
    QVERIFY(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m.prova.desktop.aperti.size(), 3);
    QCOMPARE(m.prova.desktop.aperti.at(2).toString(), QStringLiteral("mailto:") + smtp->text());
}

void TestUAbout::linksAreReadableOnEveryPalette_data() {
    QTest::addColumn<QPalette>("colori");
    // Whether the palette's own link colour is already readable there,
    // and so is drawn as it is.
    QTest::addColumn<bool>("comeLaTavolozza");
    QTest::newRow("light") << QApplication::palette() << true;
    QTest::newRow("dark, light link") << Scura(QColor(0x78, 0xae, 0xed)) << true;
    // A dark palette that kept the default blue link (1.4:1 on it).
    QTest::newRow("dark, blue link") << Scura(QColor(0, 0, 255)) << false;
}

void TestUAbout::linksAreReadableOnEveryPalette() {
    QFETCH(QPalette, colori);
    QFETCH(bool, comeLaTavolozza);
    const QPalette prima = QApplication::palette();
    const auto ripristina = qScopeGuard([&] { QApplication::setPalette(prima); });
    // The palette comes before the windows, as the desktop's does.
    QApplication::setPalette(colori);
    Mago m;
    ui::TAboutBox& a = m.procedura->AboutBox();
    for (const char* nome : {"LblWww", "LblSmtp"}) {
        auto* link = Trova<QLabel>(a, nome);
        const QImage immagine = link->grab().toImage();
        const QColor sfondo = immagine.pixelColor(0, 0);
        QCOMPARE(sfondo, colori.color(QPalette::Window));
        // The text's own colour: the pixel that stands out most (the
        // underline is drawn in it, whole pixels).
        QColor testo = sfondo;
        for (int y = 0; y < immagine.height(); ++y)
            for (int x = 0; x < immagine.width(); ++x)
                if (Contrasto(immagine.pixelColor(x, y), sfondo) > Contrasto(testo, sfondo))
                    testo = immagine.pixelColor(x, y);
        QVERIFY2(Contrasto(testo, sfondo) >= 4.5,
                 qPrintable(QStringLiteral("%1: %2 su %3, %4:1")
                                .arg(QLatin1String(nome), testo.name(), sfondo.name())
                                .arg(Contrasto(testo, sfondo))));
        if (comeLaTavolozza) QCOMPARE(testo, colori.color(QPalette::Link));
    }
    // The read-only boxes lie on the window's background.
    QCOMPARE(Trova<QLineEdit>(a, "EdtVersione")->palette().color(QPalette::Base), colori.color(QPalette::Window));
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
