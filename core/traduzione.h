#pragma once

// The user's language for the texts of the core and of the platform. Each
// text is written in Italian, marked where it stands (DA_TRADURRE), and
// translated where a message is composed or a text shown, piece by piece
// before the pieces are put together: a composed message is never looked
// up. The face installs the translation once at start, before any thread;
// without one every text stays the Italian it is written in.
//
// The catalogue of translations is made from the sources by lupdate, which
// reads DA_TRADURRE as QT_TRANSLATE_NOOP and Traduci as translate (see
// resources/traduzioni/). Every text of core/ and platform/ is in the
// context "Motore".
//
// Never translated: what a list holds (the field names of a header line,
// "TOT =", the HTML head and banner, "[APRI]", the XML tags) and the keys
// and values of the settings.

#include <initializer_list>
#include <string>
#include <string_view>

// A text for the catalogue of translations, left as it is. `contesto` is a
// string literal, "Motore" in core/ and platform/.
#define DA_TRADURRE(contesto, testo) testo

namespace rubricanto {

// The context of every text of core/ and platform/.
inline constexpr char CONTESTO_MOTORE[] = "Motore";

// A translation: the text for `testo` (UTF-8, NUL-terminated) in
// `contesto`, or `testo` itself when there is none. Called from any thread.
using FunzioneTraduzione = std::string (*)(const char* contesto, const char* testo);

// Installs the translation; null: the Italian texts.
void ImpostaTraduzione(FunzioneTraduzione funzione);

// `testo` in the user's language. A literal `testo` is read by lupdate, as
// translate(contesto, testo); a constant marked with DA_TRADURRE is
// translated in the context it was marked with.
std::string Traduci(const char* contesto, std::string_view testo);

// `modello` with each "%1" ... "%9" replaced by the value of that place,
// in one pass: a value that itself holds "%2" stays as it is.
std::string Componi(std::string_view modello, std::initializer_list<std::string_view> valori);

}  // namespace rubricanto
