#pragma once

// The bytes each output kind produces. Writers write to an Uscita, so the
// same code fills a file on disk or a string in a test.

#include "core/ambiente.h"
#include "core/archivio.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rubricanto {

inline constexpr std::string_view FINE_RIGA = "\r\n";

class Uscita {
public:
    virtual ~Uscita() = default;
    // Throws ErroreFile when the bytes cannot be written.
    virtual void Scrivi(std::string_view byte) = 0;
};

class UscitaStringa : public Uscita {
public:
    void Scrivi(std::string_view byte) override { testo.append(byte); }
    std::string testo;
};

// ---- Plain text and append ------------------------------------------------

// Every line followed by CR LF.
void ScriviTesto(const ListaCreata& lista, Uscita& uscita);

// A file that is appended to in place.
class FileEsistente {
public:
    virtual ~FileEsistente() = default;
    virtual std::uint64_t Dimensione() = 0;
    virtual std::string Leggi(std::uint64_t posizione, std::size_t quanti) = 0;
    virtual void ScriviA(std::uint64_t posizione, std::string_view byte) = 0;
    virtual void Tronca(std::uint64_t dimensione) = 0;
};

// Appends the list's text and one more CR LF. A 0x1A byte in the last 128
// bytes cuts the file there first, but only once the new text is written:
// when writing fails, the file is put back as it was and the error is
// thrown again.
void AggiungiLista(const ListaCreata& lista, FileEsistente& file);

// ---- HTML -------------------------------------------------------------------

std::string TestaHtml();
std::string InizioCorpoHtml();
std::string FineHtml();

struct OpzioniHtml {
    bool conLink = false;
    // The one-character string that splits a line (a tab for "#9").
    std::string separatoreCampi;
    // Position 1-10 of the link field among the chosen fields; 0 for none.
    int campoLink = 0;
    // The link combo shows "[APRI]".
    bool linkApri = true;
};

// The text HTML reserves, as character references; the rest made valid UTF-8.
std::string TestoHtml(std::string_view testo);
// A file path as a link target: percent-encoded so that names with
// '#', '%', '?', blanks or any other byte reach the right file.
std::string DestinazioneHtml(std::string_view percorso);

void ScriviHtml(const Archivio& archivio, const OpzioniHtml& opzioni, Uscita& uscita);

// ---- XML --------------------------------------------------------------------

inline constexpr std::string_view TESTO_XML_ALFABETICO =
    "Errore! Creare la lista con ordinamento PER DIRECTORY (fase 2)!";

std::string NomeCartella(std::string_view percorso);
std::string CartellaMadre(std::string_view percorso);
std::string PulisciXml(std::string_view testo);

// True when FASE2_ORDINAMENTO forbids the XML tree (alphabetical order).
bool XmlRifiutato(const Impostazioni& impostazioni);

void ScriviXml(const ElencoFile& elenco, Uscita& uscita);

}  // namespace rubricanto
