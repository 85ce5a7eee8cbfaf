// Start-up: the platform chosen in a Wayland session, and the style.

#include "ui/Aspetto.h"
#include "ui/Avvio.h"

#include <QApplication>
#include <QMap>
#include <QProxyStyle>
#include <QStyle>
#include <QtTest>

using namespace rubricanto;

namespace {

using Ambiente = QMap<QByteArray, QByteArray>;

ui::LettoreAmbiente Lettore(const Ambiente& ambiente) {
    return [ambiente](const char* nome) { return ambiente.value(QByteArray(nome)); };
}

// "NAME=value" pairs separated by blanks.
Ambiente Da(const char* coppie) {
    Ambiente r;
    for (const QByteArray& coppia : QByteArray(coppie).split(' ')) {
        const qsizetype uguale = coppia.indexOf('=');
        if (uguale > 0) r.insert(coppia.left(uguale), coppia.mid(uguale + 1));
    }
    return r;
}

}  // namespace

class TestAvvio : public QObject {
    Q_OBJECT

private slots:
    void platformInAWaylandSession_data();
    void platformInAWaylandSession();
    void styleChosenByTheUser_data();
    void styleChosenByTheUser();
    void fusionUnlessTheUserChose();
};

void TestAvvio::platformInAWaylandSession_data() {
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("ambiente");
    QTest::addColumn<QByteArray>("piattaforma");  // empty: Qt's own choice
    const QStringList nessuno{QStringLiteral("rubricanto")};
    const QByteArray x = "xcb;wayland";
    QTest::newRow("wayland with XWayland") << nessuno << "WAYLAND_DISPLAY=wayland-0 DISPLAY=:0" << x;
    QTest::newRow("wayland session type") << nessuno << "XDG_SESSION_TYPE=wayland DISPLAY=:1" << x;
    QTest::newRow("wayland without XWayland") << nessuno << "WAYLAND_DISPLAY=wayland-0" << QByteArray();
    QTest::newRow("X11 session") << nessuno << "XDG_SESSION_TYPE=x11 DISPLAY=:0" << QByteArray();
    QTest::newRow("no display at all") << nessuno << "" << QByteArray();
    QTest::newRow("user chose wayland") << nessuno << "WAYLAND_DISPLAY=wayland-0 DISPLAY=:0 QT_QPA_PLATFORM=wayland"
                                        << QByteArray();
    QTest::newRow("user chose offscreen")
        << nessuno << "WAYLAND_DISPLAY=wayland-0 DISPLAY=:0 QT_QPA_PLATFORM=offscreen" << QByteArray();
    QTest::newRow("-platform wayland") << QStringList{QStringLiteral("rubricanto"), QStringLiteral("-platform"),
                                                      QStringLiteral("wayland")}
                                       << "WAYLAND_DISPLAY=wayland-0 DISPLAY=:0" << QByteArray();
    QTest::newRow("--platform wayland") << QStringList{QStringLiteral("rubricanto"), QStringLiteral("--platform"),
                                                       QStringLiteral("wayland")}
                                        << "WAYLAND_DISPLAY=wayland-0 DISPLAY=:0" << QByteArray();
    // Qt takes -platform only with a value after it.
    QTest::newRow("-platform last") << QStringList{QStringLiteral("rubricanto"), QStringLiteral("-platform")}
                                    << "WAYLAND_DISPLAY=wayland-0 DISPLAY=:0" << x;
    QTest::newRow("other options") << QStringList{QStringLiteral("rubricanto"), QStringLiteral("-style"),
                                                  QStringLiteral("Fusion")}
                                   << "WAYLAND_DISPLAY=wayland-0 DISPLAY=:0" << x;
}

void TestAvvio::platformInAWaylandSession() {
    QFETCH(QStringList, argomenti);
    QFETCH(QString, ambiente);
    QFETCH(QByteArray, piattaforma);
    QCOMPARE(ui::PiattaformaPredefinita(argomenti, Lettore(Da(ambiente.toLatin1().constData()))), piattaforma);
}

void TestAvvio::styleChosenByTheUser_data() {
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("ambiente");
    QTest::addColumn<bool>("scelto");
    const auto a = [](std::initializer_list<const char*> parole) {
        QStringList r{QStringLiteral("rubricanto")};
        for (const char* p : parole) r << QLatin1String(p);
        return r;
    };
    QTest::newRow("nothing") << a({}) << "" << false;
    QTest::newRow("-style NAME") << a({"-style", "Windows"}) << "" << true;
    QTest::newRow("--style NAME") << a({"--style", "Windows"}) << "" << true;
    QTest::newRow("-style=NAME") << a({"-style=Windows"}) << "" << true;
    QTest::newRow("--style=NAME") << a({"--style=Windows"}) << "" << true;
    QTest::newRow("-style last") << a({"-style"}) << "" << false;
    QTest::newRow("-stylesheet") << a({"-stylesheet", "x.qss"}) << "" << false;
    QTest::newRow("QT_STYLE_OVERRIDE") << a({}) << "QT_STYLE_OVERRIDE=Windows" << true;
    QTest::newRow("QT_STYLE_OVERRIDE empty") << a({}) << "QT_STYLE_OVERRIDE=" << false;
}

void TestAvvio::styleChosenByTheUser() {
    QFETCH(QStringList, argomenti);
    QFETCH(QString, ambiente);
    QFETCH(bool, scelto);
    QCOMPARE(ui::StileScelto(argomenti, Lettore(Da(ambiente.toLatin1().constData()))), scelto);
}

void TestAvvio::fusionUnlessTheUserChose() {
    QApplication::setStyle(QStringLiteral("Windows"));
    ui::PreparaApplicazione(*qApp, true);
    QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
    ui::PreparaApplicazione(*qApp, false);
    QCOMPARE(qobject_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name(), QStringLiteral("fusion"));
}

QTEST_MAIN(TestAvvio)
#include "test_Avvio.moc"
