#include "ui/Desktop.h"

#include "core/testo_html.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>

namespace rubricanto::ui {

bool DesktopQt::Apri(const QUrl& indirizzo) { return QDesktopServices::openUrl(indirizzo); }

bool DesktopQt::MostraNellaCartella(const QUrl& file) {
    QDBusConnection sessione = QDBusConnection::sessionBus();
    if (!sessione.isConnected()) return false;
    QDBusMessage chiamata =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The items as URIs, and no startup notification id.
    chiamata << QStringList{QString::fromLatin1(file.toEncoded())} << QString();
    const QDBusMessage risposta = sessione.call(chiamata, QDBus::Block, AttesaGestoreFile);
    return risposta.type() == QDBusMessage::ReplyMessage;
}

QUrl UrlFile(const std::string& percorso) {
    return QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(DestinazioneHtml(percorso)));
}

bool MostraFileNellaCartella(Desktop& desktop, const std::string& file) {
    if (desktop.MostraNellaCartella(UrlFile(file))) return true;
    const std::size_t barra = file.rfind('/');
    const std::string cartella = barra == std::string::npos ? std::string("./") : file.substr(0, barra + 1);
    return desktop.Apri(UrlFile(cartella));
}

}  // namespace rubricanto::ui
