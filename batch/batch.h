#pragma once

// The command-line face of the engine: one whole pass from a settings file.

#include "core/ambiente.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace rubricanto::batch {

enum EsitoUscita : int {
    Fatto = 0,
    NienteTrovato = 1,
    ArgomentiErrati = 2,
    ErroreLetturaScrittura = 3,
    // Stopped by a signal: 128 + its number (SIGHUP 129, SIGINT 130,
    // SIGTERM 143), as shells give for a program a signal ended.
    FermatoDaSegnale = 128,
};

// What the program needs from the outside, so tests can run it in-process.
struct Servizi {
    FileSystem& fs;
    Orologio& orologio;
    Locale& locale;
    Collazione& collazione;
    std::string home;
    std::string corrente;
    std::FILE* uscita = stdout;   // the list, without --save
    std::FILE* errori = stderr;   // messages
    bool avanzamento = false;     // live progress on `errori`
    // The number of the signal that asks the program to stop (0: none yet);
    // null: nothing stops it.
    const std::atomic<int>* segnale = nullptr;
};

int Esegui(const std::vector<std::string>& argomenti, Servizi& servizi);

std::string Uso();

}  // namespace rubricanto::batch
