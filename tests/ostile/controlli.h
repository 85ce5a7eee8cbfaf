#pragma once

// Independent checks of what the writers produce: UTF-8 validity, list
// lines, the XML document and the HTML page as a real parser (libxml2)
// reads them, and the link targets as a browser decodes them.

#include "support/utf8_corretto.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto::test {

// The lines of a text whose lines all end with CR LF; `completo` is false
// when the text does not end with CR LF or holds a lone CR or LF.
std::vector<std::string> RigheCrLf(std::string_view testo, bool& completo);

// A name's bytes as a page shows them: what is not UTF-8 is read as
// Latin-1 (the hostile tree's names use only bytes where it agrees with
// Windows-1252).
std::string ComeHtml(const std::string& nome);

// Every name in a folder, hidden ones too.
std::set<std::string> Voci(const std::string& cartella);

// True when `percorso` names a regular file (links followed).
bool FileRegolare(const std::string& percorso);

// The file a browser opens for a link target relative to a local page:
// the path before any '#' (a fragment) or '?' (a query), every %XX turned
// back into its byte. A target that starts with "//" names a host, not a
// file: the result is then empty.
std::string DecodificaPercento(std::string_view href);

struct ItemXml {
    std::string directory;  // the path attribute of its directory element
    std::string box;        // the nome attribute of its box element
    std::string testo;      // the item's text
};

struct DocumentoXml {
    bool letto = false;              // the parser built a document
    std::vector<std::string> errori; // every error and warning it reported
    std::string radice;              // the root element's name
    std::vector<ItemXml> item;       // in document order
};

// Parses with libxml2's XML parser, strictly (no recovery, no network,
// pedantic warnings reported).
DocumentoXml LeggiXml(const std::string& testo);

struct LinkHtml {
    std::string href;   // the attribute as the parser gives it
    std::string testo;  // the link's text
    int riga = -1;      // index of its table row
};

struct PaginaHtml {
    bool letta = false;
    std::vector<std::string> errori;  // what libxml2's HTML parser reported
    int righeTabella = 0;             // <tr> elements
    std::vector<int> celle;           // <td> elements of each row
    std::vector<LinkHtml> link;       // every <a href>, in document order
};

// Parses with libxml2's HTML parser, reading the page as UTF-8.
PaginaHtml LeggiHtml(const std::string& testo);

// Texts packed into one and back, to carry results out of a child process.
std::string Impacchetta(const std::vector<std::string>& pezzi);
std::vector<std::string> Spacchetta(std::string_view testo);

}  // namespace rubricanto::test
