#pragma once

// The small interfaces through which the core reaches the outside world,
// one header each; this one gathers them, and Ambiente, everything the
// engine needs at once. The windows, the command line and the tests each
// give their own.

#include "core/avanzamento.h"
#include "core/collazione.h"
#include "core/errori.h"
#include "core/file_system.h"
#include "core/messaggi.h"
#include "core/orologio_locale.h"
#include "core/piano_lettura.h"
#include "core/servizi_file.h"
#include "core/squadra.h"

namespace rubricanto {

// Everything the engine needs from the outside, in one place.
struct Ambiente {
    FileSystem& fs;
    Orologio& orologio;
    Locale& locale;
    Collazione& collazione;
    Messaggi& messaggi;
    Avanzamento& avanzamento;
};

}  // namespace rubricanto
