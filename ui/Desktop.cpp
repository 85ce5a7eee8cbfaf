#include "ui/Desktop.h"

#include "core/testo_html.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>

namespace rubricanto::ui {

bool DesktopQt::Apri(const QUrl& indirizzo) { return QDesktopServices::openUrl(indirizzo); }

void DesktopQt::MostraNellaCartella(const QUrl& file, Esito esito) {
    QDBusConnection sessione = QDBusConnection::sessionBus();
    if (!sessione.isConnected()) {
        esito(false);
        return;
    }
    QDBusMessage chiamata =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The items as URIs, and no startup notification id.
    chiamata << QStringList{QString::fromLatin1(file.toEncoded())} << QString();
    auto* attesa = new QDBusPendingCallWatcher(sessione.asyncCall(chiamata, m_attesa));
    QObject::connect(attesa, &QDBusPendingCallWatcher::finished, attesa, [attesa, esito = std::move(esito)] {
        attesa->deleteLater();
        esito(!attesa->isError());
    });
}

QUrl UrlFile(const std::string& percorso) {
    return QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(DestinazioneHtml(percorso)));
}

void MostraFileNellaCartella(Desktop& desktop, const std::string& file, Desktop::Esito esito) {
    const std::size_t barra = file.rfind('/');
    const std::string cartella = barra == std::string::npos ? std::string("./") : file.substr(0, barra + 1);
    desktop.MostraNellaCartella(UrlFile(file), [&desktop, cartella, esito = std::move(esito)](bool mostrato) {
        esito(mostrato || desktop.Apri(UrlFile(cartella)));
    });
}

}  // namespace rubricanto::ui
