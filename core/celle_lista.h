#pragma once

// The cells of a line of the created list, made from what the line stands
// for: the header's names, a record's values, the footer's count. The
// formatter joins the same values into the line's text.

#include "core/elenco_file.h"
#include "core/forma_lista.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

// The footer's first text: "TOT = " and the count.
std::string TestoPiede(std::size_t conta);

// A value as a line shows it: its control characters (a tab, a line break
// in a tag) become blanks, so a record always gives one line. Returns
// `valore` itself when it has none, else `pulito` filled.
std::string_view ValoreMostrato(std::string_view valore, std::string& pulito);

void CelleIntestazione(const FormaLista& forma, std::vector<std::string>& celle);
// One cell per chosen field, in order.
void CelleVoce(const FormaLista& forma, const VistaVoce& voce, std::vector<std::string>& celle);
// The count, then an empty cell for each further name of the header.
void CellePiede(const FormaLista& forma, std::size_t conta, std::vector<std::string>& celle);

}  // namespace rubricanto
