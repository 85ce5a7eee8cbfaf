#pragma once

// The wizard's settings store: NAME=value lines kept for one run.

#include "core/traduzione.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rubricanto {

namespace chiavi {
inline constexpr std::string_view FASE0 = "FASE0";
inline constexpr std::string_view FASE0_DATACREAZIONE = "FASE0_DATACREAZIONE";
inline constexpr std::string_view FASE1 = "FASE1";
inline constexpr std::string_view FASE1_DIRECTORY = "FASE1_DIRECTORY";
inline constexpr std::string_view FASE1_VOLUME = "FASE1_VOLUME";
inline constexpr std::string_view FASE1_SOTTODIRECTORY = "FASE1_SOTTODIRECTORY";
inline constexpr std::string_view FASE2 = "FASE2";
inline constexpr std::string_view FASE2_TIPOFILE = "FASE2_TIPOFILE";
inline constexpr std::string_view FASE2_ORDINAMENTO = "FASE2_ORDINAMENTO";
inline constexpr std::string_view FASE2_CREAELENCO = "FASE2_CREAELENCO";
inline constexpr std::string_view FASE3 = "FASE3";
inline constexpr std::string_view FASE3_CONTENUTI = "FASE3_CONTENUTI";
inline constexpr std::string_view FASE3_LUNGHEZZA = "FASE3_LUNGHEZZA";
// "TRUE": the tag fields are read from the full tags, the ID3v2 tag of an
// MP3 file and the tag of the other audio formats (absent: FALSE).
inline constexpr std::string_view FASE3_TAG_COMPLETI = "FASE3_TAG_COMPLETI";
// The same choice under its older name, still read (LeggiTagCompleti).
inline constexpr std::string_view FASE3_ID3V2 = "FASE3_ID3V2";
inline constexpr std::string_view FASE4 = "FASE4";
inline constexpr std::string_view FASE4_TIPOLISTA = "FASE4_TIPOLISTA";
inline constexpr std::string_view FASE4_CANCELLALISTA = "FASE4_CANCELLALISTA";
inline constexpr std::string_view FASE4_INTESTAZIONE = "FASE4_INTESTAZIONE";
inline constexpr std::string_view FASE4_SEPARATORE = "FASE4_SEPARATORE";

// All twenty keys, in the order of the wizard's steps.
inline constexpr std::array<std::string_view, 20> tutte = {
    FASE0, FASE0_DATACREAZIONE, FASE1, FASE1_DIRECTORY, FASE1_VOLUME, FASE1_SOTTODIRECTORY,
    FASE2, FASE2_TIPOFILE, FASE2_ORDINAMENTO, FASE2_CREAELENCO, FASE3, FASE3_CONTENUTI,
    FASE3_LUNGHEZZA, FASE3_TAG_COMPLETI, FASE3_ID3V2, FASE4, FASE4_TIPOLISTA, FASE4_CANCELLALISTA, FASE4_INTESTAZIONE,
    FASE4_SEPARATORE};

// The canonical spelling of a key name (case ignored), or empty when the
// name is not one of the twenty.
std::string_view Canonica(std::string_view nome);
}  // namespace chiavi

// Well-known values, stored as they are in every language; the step 5
// summary shows the words among them translated.
inline constexpr std::string_view VERO = "TRUE";
inline constexpr std::string_view FALSO = "FALSE";
inline constexpr std::string_view ALFABETICO = DA_TRADURRE("Motore", "Alfabetico");
inline constexpr std::string_view PROVENIENZA = DA_TRADURRE("Motore", "Provenienza");
inline constexpr std::string_view VARIABILE = DA_TRADURRE("Motore", "Variabile");
inline constexpr std::string_view TAB_MARCATORE = "#9";

class Impostazioni {
public:
    // The value of a key, or the empty text when the key is absent.
    // Names compare without regard to ASCII letter case.
    std::string Leggi(std::string_view nome) const;

    // A non-empty value replaces the key's line in place or adds one at the
    // end; the empty value removes the key.
    void Scrivi(std::string_view nome, std::string_view valore);

    bool Presente(std::string_view nome) const;

    // A number that changes with every Scrivi, never given to two different
    // contents: a reader that kept a value and this number need not read
    // the value again while the number stays the same.
    std::uint64_t Versione() const { return m_versione; }

    // The store's lines in order, as NAME=value pairs.
    const std::vector<std::pair<std::string, std::string>>& Righe() const { return m_righe; }

private:
    std::vector<std::pair<std::string, std::string>>::const_iterator Trova(std::string_view nome) const;

    std::vector<std::pair<std::string, std::string>> m_righe;
    std::uint64_t m_versione = 0;
};

// Whether the full tags are read: FASE3_TAG_COMPLETI is "TRUE", or, when
// that key is absent, FASE3_ID3V2 (its older name) is.
bool LeggiTagCompleti(const Impostazioni& impostazioni);

// Reads NAME=value lines (LF or CR LF; blank lines and lines starting with
// '#' skipped; a UTF-8 byte order mark at the very start skipped) into the
// store. A line without '=', whose name is not one of the twenty keys,
// that holds a NUL byte, or whose value holds a carriage return is
// refused: the result then names the line.
struct EsitoLettura {
    bool ok = true;
    int riga = 0;        // 1-based line of the refusal
    std::string errore;  // what is wrong with it
};
EsitoLettura CaricaImpostazioni(std::string_view testo, Impostazioni& impostazioni);

}  // namespace rubricanto
