#pragma once

// Turns raw records into the lines of the created list.

#include "core/ambiente.h"
#include "core/archivio.h"

#include <array>
#include <string>
#include <string_view>

namespace rubricanto {

inline constexpr std::string_view TESTO_NESSUN_ELEMENTO = "ATTENZIONE! Nessun elemento trovato!";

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

// The one-character string that splits a list line for the HTML writer: a
// tab when FASE4_SEPARATORE, trimmed, is "#9", otherwise the value as read.
std::string SeparatoreCampi(const Impostazioni& impostazioni);

// The position (1-10) among the chosen fields of the field named `nome`
// (compared with the trimmed entries); 0 for "[APRI]" or any other text.
int CampoLink(const TabellaColonne& tabella, std::string_view nome);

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

// Appends header, one line per record and footer to ListaCreata. When
// ElencoFile is empty it shows "ATTENZIONE! Nessun elemento trovato!" and
// sets `interrotto`. Control characters inside values become blanks, so a
// record always gives exactly one line.
// With `avanzamento`, pending events run now and then on a long list; with
// `squadra`, pieces of a long list are made on several threads (the same
// lines).
void FormattaLista(Archivio& archivio, TabellaColonne& tabella, const std::string& separatoreLista,
                   Messaggi& messaggi, bool& interrotto, Avanzamento* avanzamento = nullptr,
                   Squadra* squadra = nullptr);

}  // namespace rubricanto
