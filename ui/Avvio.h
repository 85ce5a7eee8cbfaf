#pragma once

// Choices made before the application object exists: the platform the
// windows are shown on, and whether the user chose a style.

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace rubricanto::ui {

// Reads an environment variable; empty when it is not set.
using LettoreAmbiente = std::function<QByteArray(const char* nome)>;

// The platform to start on when the user has chosen none: in a Wayland
// session with XWayland there, X11 (Qt's xcb, then Wayland should XWayland
// not answer), where the program can place its windows; empty when Qt's
// own choice stands. `argomenti` are the program's arguments, its name
// first.
QByteArray PiattaformaPredefinita(const QStringList& argomenti, const LettoreAmbiente& ambiente);

// True when the user chose a style: -style, -style=NAME or
// QT_STYLE_OVERRIDE.
bool StileScelto(const QStringList& argomenti, const LettoreAmbiente& ambiente);

// What PreparaAvvio did, for the start-up that follows.
struct SceltaAvvio {
    bool stileScelto = false;
    // QT_QPA_PLATFORM was set for the application object alone.
    bool piattaformaImposta = false;
};

// Before the application object: sets QT_QPA_PLATFORM as
// PiattaformaPredefinita says.
SceltaAvvio PreparaAvvio(int argc, char** argv);

// After it: takes QT_QPA_PLATFORM away again, so the programs the wizard
// starts (a browser, a mail program) make their own choice.
void ConcludiAvvio(const SceltaAvvio& scelta);

}  // namespace rubricanto::ui
