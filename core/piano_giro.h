#pragma once

// The plan of one run: everything the settings ask of the walk, of the
// list's lines and of their layout, read once before the work starts. The
// walk, the formatter, the writers and both faces take the plan; none of
// them reads a settings key while the work runs.

#include "core/file_system.h"
#include "core/forma_lista.h"
#include "core/formattazione.h"
#include "core/impostazioni.h"

#include <string>
#include <vector>

namespace rubricanto {

struct PianoGiro {
    // ---- The walk
    std::string partenza;        // the start folder as stored (FASE1_DIRECTORY)
    bool sottodirectory = false;  // FASE1_SOTTODIRECTORY is "TRUE"
    std::string maschere;        // the mask list (FASE2_TIPOFILE), as stored
    bool alfabetico = false;     // FASE2_ORDINAMENTO is "Alfabetico"
    bool cancella = false;       // FASE4_CANCELLALISTA is "TRUE": both lists are emptied first
    std::string volume;          // FASE1_VOLUME, the records' volume field
    // The format whose tag gives the tag fields; Nessuno: they stay empty.
    FormatoAudio formato = FormatoAudio::Nessuno;
    RichiestaFile richiesta;     // what is read of each file

    // ---- The list
    TabellaColonne tabella;      // the step 5 window's column table, as read
    FormaLista forma;
};

// Reads the plan from the settings. Every rule of how a key is read lives
// here: exact comparisons where the flags are compared exactly, trimmed
// where they are trimmed.
PianoGiro LeggiPiano(const Impostazioni& impostazioni);

}  // namespace rubricanto
