#pragma once

// rubricanto-batch run in-process over real folders, with its standard
// output and standard error caught.

#include "batch/batch.h"

#include <string>
#include <vector>

namespace rubricanto::test {

struct EsitoBatch {
    int stato = -1;
    std::string uscita;  // standard output
    std::string errori;  // standard error
};

// Runs the program with `argomenti` over the real file system and the
// system's clock, with the stand-in locale and ICU's Italian collation; `casa` is both the
// home folder and the working directory.
EsitoBatch EseguiBatch(const std::vector<std::string>& argomenti, const std::string& casa);

// A settings file for the hostile tree: every field of an MP3 search,
// variable widths, tab separator, header and footer, walk order.
std::string ImpostazioniOstili(const std::string& radice);

// The whole content of a file ("" when it cannot be read).
std::string LeggiTutto(const std::string& percorso);
void ScriviFile(const std::string& percorso, const std::string& contenuto);

}  // namespace rubricanto::test
