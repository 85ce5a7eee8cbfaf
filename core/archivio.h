#pragma once

// The three containers the start window owns for the whole run.

#include "core/elenco_file.h"
#include "core/impostazioni.h"
#include "core/lista_creata.h"

#include <string_view>

namespace rubricanto {

inline constexpr std::string_view VERSIONE = "1.0.2.2 (28/05/2003)";
inline constexpr std::string_view TITOLO_APPLICAZIONE = "Rubricanto";

struct Archivio {
    Impostazioni impostazioni;
    ElencoFile elencoFile;
    ListaCreata listaCreata;
};

}  // namespace rubricanto
