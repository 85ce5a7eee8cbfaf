#pragma once

// Text rules shared by the whole program. Texts are UTF-8 byte strings;
// file names may hold any byte sequence and are never altered here unless
// a function says so.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rubricanto {

// Removes every character of code 32 or lower from both ends.
std::string_view Trim(std::string_view testo);

// Changes only the letters A-Z / a-z.
std::string MaiuscoloAscii(std::string_view testo);
std::string MinuscoloAscii(std::string_view testo);
bool UgualeSenzaMaiuscole(std::string_view a, std::string_view b);

// The n-th field of a text whose fields each end with `separatore`
// (n = 0 and n = 1 both give the first one). A trailing piece without its
// separator, a field past the last separator and an empty separator all
// read as empty.
std::string EstraiCampo(std::string_view testo, int n, std::string_view separatore);

// First character upper case, the rest lower case (ASCII letters only).
std::string Capitalizza(std::string_view parola);

// Trims and capitalises every piece of a directory path ending with '/'.
std::string NormalizzaPercorso(std::string_view percorso);

// The text between the first '[' and the first ']' of a drive list entry,
// or the whole entry when it lacks either bracket.
std::string EstraiVolume(std::string_view voce);

// Normalises a list of extension masks ("MP3 ; wav" -> "*.mp3;*.wav;").
// Returns nothing when the text must be refused.
std::optional<std::string> NormalizzaEstensioni(std::string_view testo);

// ---- UTF-8 helpers -------------------------------------------------------

// Length in characters: every well-formed UTF-8 sequence counts as one
// character, and so does every byte that is not part of one.
std::size_t LunghezzaCaratteri(std::string_view testo);

// The first `n` characters of a text (same counting as LunghezzaCaratteri).
std::string_view PrimiCaratteri(std::string_view testo, std::size_t n);

// Decodes the character that starts at `pos`; returns its code point and
// advances `pos`. A byte that does not start a well-formed sequence gives
// the code point of that byte read in Windows-1252 and is flagged invalid.
struct Carattere {
    char32_t codice;
    bool valido;
};
Carattere LeggiCarattere(std::string_view testo, std::size_t& pos);

void AccodaUtf8(std::string& out, char32_t codice);
// Writes the one to four UTF-8 bytes of `codice` at `dove`; returns where they end.
char* ScriviUtf8(char32_t codice, char* dove);
bool Utf8Valido(std::string_view testo);

// Well-formed UTF-8: valid sequences are kept, every other byte is read as
// a Windows-1252 character.
std::string Utf8Sicuro(std::string_view testo);

// Windows-1252 byte -> Unicode code point (undefined slots map to the C1
// control of the same value).
char32_t DaWindows1252(unsigned char byte);
std::string Windows1252InUtf8(std::string_view byte);

// True for characters that must never break a line of a list: C0 and C1
// controls, DEL, and the Unicode line and paragraph separators.
bool CarattereDiControllo(char32_t codice);

// Replaces every control character (as above) with a blank. Bytes that are
// not valid UTF-8 pass unchanged, so names keep their exact bytes.
std::string SenzaControlli(std::string_view testo);
bool HaControlli(std::string_view testo);

}  // namespace rubricanto
