#pragma once

// The bytes each output kind produces. Writers write to an Uscita, so the
// same code fills a file on disk or a string in a test.

#include "core/traduzione.h"
#include "core/servizi_file.h"
#include "core/archivio.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace rubricanto {

inline constexpr std::string_view FINE_RIGA = "\r\n";

class UscitaStringa : public Uscita {
public:
    void Scrivi(std::string_view byte) override { testo.append(byte); }
    std::string testo;
};

// ---- Plain text and append ------------------------------------------------

// Every line followed by CR LF.
void ScriviTesto(const ListaCreata& lista, Uscita& uscita);

// Appends the list's text and one more CR LF. A 0x1A byte in the last 128
// bytes cuts the file there first, but only once the new text is written:
// when writing or putting it on the disk (Completa) fails, the file is put
// back as it was and the error is thrown again.
void AggiungiLista(const ListaCreata& lista, FileEsistente& file);

// ---- HTML -------------------------------------------------------------------

std::string TestaHtml();
std::string InizioCorpoHtml();
std::string FineHtml();

struct OpzioniHtml {
    bool conLink = false;
    // Position 1-10 of the link field among the chosen fields; 0 for none.
    int campoLink = 0;
    // The link combo shows "[APRI]".
    bool linkApri = true;
};

// One row per line of the list. In a separated list a row has one cell per
// value, as the line's own cells (ListaCreata::Celle) are, so a value that
// holds the separator stays one cell; a link goes to the file of the
// line's own record.
void ScriviHtml(const ListaCreata& lista, const OpzioniHtml& opzioni, Uscita& uscita);

// ---- XML --------------------------------------------------------------------

// The XML tree groups the records by folder as the walk found them: a list
// made in alphabetical order (PianoGiro::alfabetico) is refused with this.
inline constexpr std::string_view TESTO_XML_ALFABETICO =
    DA_TRADURRE("Motore", "Errore! Creare la lista con ordinamento PER DIRECTORY (fase 2)!");

std::string NomeCartella(std::string_view percorso);
std::string CartellaMadre(std::string_view percorso);
std::string PulisciXml(std::string_view testo);


void ScriviXml(const ElencoFile& elenco, Uscita& uscita);

// ---- Saving -----------------------------------------------------------------

// The kinds of output, in the order the save window lists them.
enum class TipoLista { Testo = 0, Html = 1, HtmlLink = 2, Aggiungi = 3, Xml = 4, Catalogo = 5 };

// A save stopped from outside (a signal) before the list was complete: the
// target was left as it was.
class SalvataggioAbbandonato : public std::exception {
public:
    const char* what() const noexcept override { return "salvataggio interrotto"; }
};

struct RichiestaSalvataggio {
    TipoLista tipo = TipoLista::Testo;
    std::string percorso;
    // For the HTML kinds (conLink follows the kind).
    OpzioniHtml html;
    // A file of the target's name may be replaced (--yes, or Yes to the
    // wizard's question). False when the target did not exist as the user
    // was asked: a file that takes its name meanwhile is not replaced, and
    // the save throws ErroreFileEsistente.
    bool sostituibile = true;
    // Asked before every block is written and once more before the new
    // list takes the target's place: true stops the save with
    // SalvataggioAbbandonato. Empty: never.
    std::function<bool()> abbandonato;
};

// Saves the created list (the XML kind: the file records) to the target.
// A new list replaces the target only once it is whole and on the disk; an
// append leaves the earlier bytes as they were when it fails. Throws
// ErroreApertura when the target cannot be opened or created, ErroreFile
// when writing, putting the bytes on the disk or replacing fails (the text
// names the target and says when it could not be kept whole),
// ErroreFileEsistente (see `sostituibile`) and SalvataggioAbbandonato.
// Returns only when the list is saved.
void SalvaLista(const Archivio& archivio, const RichiestaSalvataggio& richiesta, ServiziFile& servizi);

}  // namespace rubricanto
