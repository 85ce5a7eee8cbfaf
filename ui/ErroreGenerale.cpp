/*
 * Recovers the text of a failure by rethrowing it, then shows it in an error box whose own
 * exceptions stop here, since Protetto calls this from its catch block.
 */
#include "ui/ErroreGenerale.h"

#include "ui/Dialoghi.h"

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

namespace rubricanto::ui {

void RiportaErrore(Dialoghi& dialoghi, QWidget* finestra, std::exception_ptr errore) {
    QString testo;
    try {
        // A null pointer cannot be rethrown, so it gets the generic text below.
        if (errore) std::rethrow_exception(errore);
        testo = QCoreApplication::translate("rubricanto::ui::ErroreGenerale", "Errore sconosciuto.");
    } catch (const std::exception& e) {
        testo = Dialoghi::TestoDaCore(e.what());
    } catch (...) {
        testo = QCoreApplication::translate("rubricanto::ui::ErroreGenerale", "Errore sconosciuto.");
    }
    try {
        dialoghi.Errore(finestra, testo);
    } catch (...) {
        // Nothing more can be done for a report that itself fails.
    }
}

}  // namespace rubricanto::ui
