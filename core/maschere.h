#pragma once

// The file masks of step 2 ("*.mp3", "canzone?.*"): '*' any run of
// characters, '?' any one, the rest one for one with letter case folded.

#include "core/collazione.h"

#include <string_view>

namespace rubricanto {

// Case-insensitive wildcard match ('*' any run, '?' any one character).
bool CorrispondeMaschera(std::string_view nome, std::string_view maschera, const Collazione& collazione);

// One pattern of a mask list, looked at once and then matched with many
// names. Keeps a view of `maschera`, which must outlive it.
class ModelloMaschera {
public:
    explicit ModelloMaschera(std::string_view maschera);

    bool Corrisponde(std::string_view nome, const Collazione& collazione) const;

private:
    bool Semplice(std::string_view nome, std::string_view maschera, const Collazione& collazione) const;

    std::string_view m_maschera;
    bool m_soloFinale;
    bool m_fineAscii;
    bool m_puntoStella;
};

}  // namespace rubricanto
