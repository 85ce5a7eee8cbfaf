#pragma once

// How the lines of one run are laid out. The created list keeps it with the
// lines that run made, so that the writers and the preview read their cells
// without taking the lines apart again.

#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

// One chosen field of the list, in the order of FASE3_CONTENUTI.
struct ColonnaLista {
    int campo = 0;             // the raw-record field, 1 to 10; 0: a name that is no field (an empty value)
    std::string nome;          // the name as chosen, trimmed
    long long larghezza = -1;  // fixed widths: the column's width in characters; -1: the field is left out
};

struct FormaLista {
    std::vector<ColonnaLista> colonne;      // every chosen field, in order
    std::vector<std::string> intestazione;  // the header's names: the chosen ones up to the first empty
    bool fissa = false;                     // fixed widths (FASE3_LUNGHEZZA other than "Variabile")
    std::string separatore;                 // after each value in variable mode (SeparatoreLista)
    bool conIntestazione = false;           // a header and a footer line (FASE4_INTESTAZIONE)
    // One cell per value for the HTML kinds and the preview: a list with a
    // separator and without fixed widths. Otherwise a line is one cell.
    bool separata = false;
};

// The position (1 to 10) among the chosen fields of the field named `nome`;
// 0 for "[APRI]", an empty name or any other text.
int CampoLink(const FormaLista& forma, std::string_view nome);

}  // namespace rubricanto
