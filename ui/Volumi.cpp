#include "ui/Volumi.h"

#include "core/testo.h"

#include <QFile>

namespace rubricanto::ui {

QString PuntoMontaggio(const Volume& volume) {
    return QFile::decodeName(QByteArray::fromStdString(volume.puntoMontaggio));
}

QString TestoVoce(const Volume& volume) {
    // The text rule of the whole program: only the ASCII letters change case.
    const QString punto = PuntoMontaggio(volume);
    if (volume.tipo == Volume::Tipo::Rete && !volume.connessione.empty())
        return punto + QLatin1Char(' ') + QString::fromStdString(MinuscoloAscii(volume.connessione));
    return punto + QStringLiteral(" [") + QString::fromStdString(MinuscoloAscii(volume.etichetta)) + QLatin1Char(']');
}

}  // namespace rubricanto::ui
