#pragma once

// The program's general error report: a failure that no operation catches
// is shown in an error box with its own text, and the program goes on in
// the same window. Exceptions never cross Qt's event loop.

#include <QObject>
#include <QWidget>

#include <exception>
#include <utility>

namespace rubricanto::ui {

class Dialoghi;

// Shows the failure held by `errore`: an error box with the failure's own
// text and the title "Rubricanto".
void RiportaErrore(Dialoghi& dialoghi, QWidget* finestra, std::exception_ptr errore);

// Runs `azione`; a failure it lets through is reported and goes no further.
// Returns false when `azione` failed.
template <typename Azione>
bool Protetto(Dialoghi& dialoghi, QWidget* finestra, Azione&& azione) {
    try {
        std::forward<Azione>(azione)();
        return true;
    } catch (...) {
        RiportaErrore(dialoghi, finestra, std::current_exception());
        return false;
    }
}

// Connects a signal to a handler that runs under the general error report.
// The handler takes no arguments; the signal's are dropped.
template <typename Mittente, typename Segnale, typename Gestore>
QMetaObject::Connection Collega(Dialoghi& dialoghi, QWidget* finestra, Mittente* mittente, Segnale segnale,
                                Gestore gestore) {
    return QObject::connect(mittente, segnale, finestra,
                            [&dialoghi, finestra, gestore] { Protetto(dialoghi, finestra, gestore); });
}

}  // namespace rubricanto::ui
