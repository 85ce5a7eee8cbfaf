#pragma once

// The searchable catalogue: one self-contained HTML page (style, script
// and data inline) that shows the records as a folder tree and a table,
// with a search over the whole catalogue, sorting and an export.
//
// The data is one JSON object in a <script type="application/json">
// element. Every text in it is the text the list shows: valid UTF-8, with
// control characters as blanks; where that differs from a name's bytes,
// the bytes go beside it, percent-encoded, so that the link still reaches
// the file. Every '<' is written as \u003c, so no text can end the element.
//
//   versione        1
//   radice          the root folder, as shown (the start folder, or the
//                   folder above every record's folder when some are not
//                   under it)
//   campi           the chosen fields in list order: [name, position 1-10]
//   migliaia        the thousands separator the sizes were written with
//   separatoreData  the date separator of the time stamps
//   cartelle        madri: each folder's parent (-1 for the root), nomi:
//                   their names joined by tabs (the root's is empty). The
//                   folders come in tree order: a folder, then each of its
//                   subfolders whole, in the order the list first names them
//   file            how many records each folder holds, in the same order;
//                   the records follow the folders' order, and within a
//                   folder the order of the list
//   colonne         by field position: "1" the names joined by tabs
//                   (always there); "2" the sizes in bytes and "3" the time
//                   stamps as seconds from 1970-01-01 read as UTC (a text
//                   in their place when a value does not read back as the
//                   same text); "5" to "10" either {"valori": texts joined
//                   by tabs} or {"valori": the distinct texts, "indici":
//                   each record's}; with one distinct text, no "indici".
//                   The path, field 4, is the folder's
//   grezzi          cartelle and file: by index, the percent-encoded bytes
//                   of a folder name or file name that is not shown as it is

#include "core/elenco_file.h"
#include "core/impostazioni.h"
#include "core/servizi_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

struct CampoCatalogo {
    int posizione = 0;  // 1 to 10
    std::string nome;
};

struct IngressoCatalogo {
    const ElencoFile* elenco = nullptr;
    std::vector<CampoCatalogo> campi;
    std::string cartellaIniziale;
};

// The chosen fields and the start folder, as the walk's plan reads them
// from the settings.
IngressoCatalogo IngressoDaImpostazioni(const Impostazioni& impostazioni, const ElencoFile& elenco);

// The JSON object described above.
void ScriviDatiCatalogo(const IngressoCatalogo& ingresso, Uscita& uscita);

// The whole page.
void ScriviCatalogo(const IngressoCatalogo& ingresso, Uscita& uscita);

}  // namespace rubricanto
