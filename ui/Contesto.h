#pragma once

// What every window is handed at creation: the outside world. main()
// creates the real services; a test hands in its own.

#include "core/ambiente.h"

#include <QString>

class QSettings;

namespace rubricanto {
class ElencoVolumi;
}  // namespace rubricanto

namespace rubricanto::ui {

class Dialoghi;
class Desktop;

struct Contesto {
    Dialoghi& dialoghi;
    Desktop& desktop;
    ElencoVolumi& volumi;
    FileSystem& fs;
    Locale& locale;
    Orologio& orologio;
    Collazione& collazione;
    // The folder that holds the program's own file, with a trailing '/'.
    QString cartellaProgramma;
    // The user's home folder and the process's working directory.
    QString home;
    QString corrente;
    // What the wizard remembers from one run to the next: the user's
    // configuration (organisation and application "Rubricanto").
    QSettings& preferenze;
    // Where the lists are saved; null: this system's files (ServiziFilePosix).
    ServiziFile* file = nullptr;
};

}  // namespace rubricanto::ui
