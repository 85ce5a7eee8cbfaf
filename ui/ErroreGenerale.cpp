#include "ui/ErroreGenerale.h"

#include "ui/Dialoghi.h"

#include <QString>

#include <stdexcept>

namespace rubricanto::ui {

void RiportaErrore(Dialoghi& dialoghi, QWidget* finestra, std::exception_ptr errore) {
    QString testo;
    try {
        if (errore) std::rethrow_exception(errore);
        testo = QStringLiteral("Errore sconosciuto.");
    } catch (const std::exception& e) {
        testo = Dialoghi::TestoDaCore(e.what());
    } catch (...) {
        testo = QStringLiteral("Errore sconosciuto.");
    }
    try {
        dialoghi.Errore(finestra, testo);
    } catch (...) {
        // Nothing more can be done for a report that itself fails.
    }
}

}  // namespace rubricanto::ui
