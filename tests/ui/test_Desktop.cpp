// The session's desktop: "Mostra nella cartella" asks the file manager over
// D-Bus (org.freedesktop.FileManager1.ShowItems), here a stand-in on a
// session bus of the test's own, started with dbus-daemon.

#include "ui/Desktop.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <optional>

using rubricanto::ui::DesktopQt;

namespace {

// The file manager's stand-in: it records what it is asked to show, and
// never answers for a file whose name holds "tace", as a file manager that
// hangs.
class GestoreFileFinto : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList Chiesti() {
        const QMutexLocker blocco(&m_mutex);
        return m_chiesti;
    }

public slots:
    void ShowItems(const QStringList& uri, const QString& avvio) {
        const QMutexLocker blocco(&m_mutex);
        m_chiesti << uri.join(QLatin1Char(' ')) + QStringLiteral(" [") + avvio + QLatin1Char(']');
        if (uri.join(QString()).contains(QStringLiteral("tace"))) setDelayedReply(true);
    }

private:
    QMutex m_mutex;
    QStringList m_chiesti;
};

// Asks, and turns the event loop as the window does until the answer comes
// or `entro` milliseconds pass.
std::optional<bool> Chiedi(DesktopQt& desktop, const QUrl& file, int entro) {
    auto esito = std::make_shared<std::optional<bool>>();
    desktop.MostraNellaCartella(file, [esito](bool e) { *esito = e; });
    // Nothing is known before the event loop turns: the call did not wait.
    if (esito->has_value()) return std::nullopt;
    static_cast<void>(QTest::qWaitFor([&] { return esito->has_value(); }, entro));
    return *esito;
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theFileManagerIsAskedToShowTheFile();

private:
    QProcess m_bus;
    QString m_indirizzo;
};

void TestDesktop::initTestCase() {
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--print-address"),
                                                 QStringLiteral("--nofork")});
    QVERIFY(m_bus.waitForStarted());
    QVERIFY(QTest::qWaitFor([this] { return m_bus.canReadLine(); }, 10000) || m_bus.waitForReadyRead(10000));
    m_indirizzo = QString::fromUtf8(m_bus.readLine()).trimmed();
    QVERIFY(!m_indirizzo.isEmpty());
    // The program's own session bus is this one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_indirizzo.toUtf8());
}

void TestDesktop::cleanupTestCase() {
    m_bus.terminate();
    m_bus.waitForFinished();
}

void TestDesktop::theFileManagerIsAskedToShowTheFile() {
    DesktopQt desktop(2000);
    const QUrl file = QUrl::fromEncoded("file:///dati/la%20lista%20%FF.txt");
    // No file manager on the bus: false, soon.
    QElapsedTimer orologio;
    orologio.start();
    QCOMPARE(Chiedi(desktop, file, 5000), std::optional<bool>(false));
    QVERIFY(orologio.elapsed() < 2000);

    // The stand-in answers on a connection and a thread of its own, as
    // another program would.
    QThread filo;
    filo.start();
    GestoreFileFinto gestore;
    gestore.moveToThread(&filo);
    QDBusConnection connessione = QDBusConnection::connectToBus(m_indirizzo, QStringLiteral("gestore"));
    QVERIFY(connessione.isConnected());
    QVERIFY(connessione.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &gestore,
                                       QDBusConnection::ExportAllSlots));
    QVERIFY(connessione.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    QCOMPARE(Chiedi(desktop, file, 5000), std::optional<bool>(true));
    // The URI keeps every byte of the name; no startup notification id.
    QCOMPARE(gestore.Chiesti(), QStringList{QStringLiteral("file:///dati/la%20lista%20%FF.txt []")});

    // A file manager that never answers: false once the wait is over, and
    // the window's thread was free all along.
    const QUrl taciuto = QUrl::fromEncoded("file:///dati/tace.txt");
    orologio.restart();
    QCOMPARE(Chiedi(desktop, taciuto, 10000), std::optional<bool>(false));
    QVERIFY(orologio.elapsed() >= 1500);
    QCOMPARE(gestore.Chiesti().size(), 2);

    connessione.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("gestore"));
    // Back to this thread, from its own, before that one ends.
    QThread* questo = QThread::currentThread();
    QMetaObject::invokeMethod(&gestore, [&gestore, questo] { gestore.moveToThread(questo); },
                              Qt::BlockingQueuedConnection);
    filo.quit();
    filo.wait();
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        std::puts("test_Desktop: saltato, manca dbus-daemon (pacchetto dbus-daemon)");
        return 77;
    }
    TestDesktop prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "test_Desktop.moc"
