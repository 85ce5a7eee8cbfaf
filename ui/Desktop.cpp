#include "ui/Desktop.h"

#include <QDesktopServices>

namespace rubricanto::ui {

bool DesktopQt::Apri(const QUrl& indirizzo) { return QDesktopServices::openUrl(indirizzo); }

}  // namespace rubricanto::ui
