#pragma once

// Turns raw records into the lines of the created list.

#include "core/messaggi.h"
#include "core/squadra.h"
#include "core/archivio.h"
#include "core/forma_lista.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

inline constexpr std::string_view TESTO_NESSUN_ELEMENTO = DA_TRADURRE("Motore", "ATTENZIONE! Nessun elemento trovato!");

// The column table held by the step 5 window. Entries 1 to 10 (index 0 unused).
struct TabellaColonne {
    std::array<std::string, 11> NomiCampi;
    std::array<std::string, 11> CampiScelti;
    std::array<std::string, 11> Larghezze;

    // Sets NomiCampi to the ten field names and empties the other two.
    void Azzera();
    // The chosen fields, from entry 1 up to the first that is empty after trimming.
    int NumeroScelti() const;
};

// The separator of the list lines from FASE4_SEPARATORE: a tab for "#9",
// empty for none, otherwise the stored value.
std::string SeparatoreLista(const Impostazioni& impostazioni);

inline constexpr std::string_view LINK_APRI = "[APRI]";

void CaricaCampiScelti(const Impostazioni& impostazioni, TabellaColonne& tabella);
void CaricaLarghezze(const Impostazioni& impostazioni, TabellaColonne& tabella);

// The keys of a settings file written outside the wizard, checked as the
// formatter needs them: FASE3_LUNGHEZZA absent becomes "Variabile" (what
// step 3 writes when the widths are not fixed). Refused, with the reason
// returned: a FASE3_CONTENUTI that names no field ("Attenzione, nessun
// dato selezionato!", as step 3 says), or a name that is none of the ten,
// and fixed widths that give none of the chosen fields a column. Empty
// when the keys make a list.
std::string CompletaChiaviLista(Impostazioni& impostazioni);

// The chosen fields of the table as the lines' columns: every entry that
// is not empty after trimming, with its record field and, in fixed mode,
// its width (-1 when it has none: the field is then left out).
std::vector<ColonnaLista> ColonneScelte(const TabellaColonne& tabella, bool fissa);

// Appends the run's lines to ListaCreata as one block laid out by `forma`:
// the header, one line per record of ElencoFile, the footer. When
// ElencoFile is empty it shows "ATTENZIONE! Nessun elemento trovato!" and
// returns false. Control characters inside values become blanks, so a
// record always gives exactly one line. With `squadra`, pieces of a long
// list are made on several threads (the same lines).
bool FormattaLista(Archivio& archivio, const FormaLista& forma, Messaggi& messaggi, Squadra* squadra = nullptr);

}  // namespace rubricanto
