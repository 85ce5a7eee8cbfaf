/*
 * Lowers only A to Z; accented letters pass unchanged unless overridden.
 */
#include "core/collazione.h"

namespace rubricanto {

char32_t Collazione::Ripiega(char32_t c) const { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

}  // namespace rubricanto
