#pragma once

// One walk of a real tree by the engine, with stand-ins for the clock
// (its present is 28/05/2003 14:03:06), the locale and the collation, and
// its outcome in a form that crosses a process boundary.

#include "core/ambiente.h"
#include "core/archivio.h"

#include <string>
#include <string_view>
#include <vector>

namespace rubricanto::test {

inline constexpr std::string_view kAdesso = "28/05/2003 14:03:06";

struct EsitoScansione {
    std::vector<VoceFile> voci;
    std::vector<std::string> messaggi;
    std::vector<std::string> omesse;  // what the walk left out, as the user reads it (TestoOmissione)
    bool fermata = false;  // the walk stopped: its start folder could not be opened
    std::string errore;    // and this is what it said

    std::string Serializza() const;
    static EsitoScansione Da(std::string_view testo);
};

// Walks `radice` (ending with '/') and its subfolders for the mask list
// `maschere`, in walk order; the records stay in `archivio`.
EsitoScansione Scandisci(FileSystem& fs, const std::string& radice, std::string_view maschere, Archivio& archivio);

}  // namespace rubricanto::test
