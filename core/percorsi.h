#pragma once

// Tidying of a start directory typed by the user.

#include <string>
#include <string_view>

namespace rubricanto {

// Trims the text (codes <= 32 at both ends), expands a leading "~" to the
// home folder and makes a relative path absolute against `corrente`. The
// result does not yet carry the trailing '/'; empty when the text is.
std::string RisolviDirectory(std::string_view testo, std::string_view home, std::string_view corrente);

// Adds one '/' unless the text already ends with one.
std::string ConBarraFinale(std::string_view percorso);

}  // namespace rubricanto
