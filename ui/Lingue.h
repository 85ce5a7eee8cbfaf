#pragma once

// The wizard in the user's language: the program's own translation, Qt's
// (its standard buttons and file dialogs), the locale Qt's controls format
// with, the words of the system's errors, and the translation of the core's
// texts. Chosen once at start (ScegliLingua, platform/lingua.h), before any
// window is made and before any thread; the tests switch it between the
// windows they make.

#include "platform/lingua.h"

#include <QString>

namespace rubricanto::ui {

// Installs `lingua` in place of the language set before, from the compiled
// translations in `cartella` (empty: CartellaTraduzioni(), beside the
// program) and Qt's own. Windows made afterwards speak it. False when the
// program's translation was not found: its texts then stay Italian.
bool ImpostaLingua(Lingua lingua, const QString& cartella = {});

// The language installed last; Italian before the first.
Lingua LinguaInUso();

}  // namespace rubricanto::ui
