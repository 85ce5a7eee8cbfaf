#pragma once

// The language both programs speak: the design's Italian, or English. It is
// chosen from the environment as the C library chooses the language of its
// messages, and said once at start, before any thread.

#include <string>
#include <string_view>

namespace rubricanto {

enum class Lingua { Italiano, Inglese };

// What the environment says about the language of messages.
struct AmbienteLingua {
    std::string language;    // LANGUAGE: a list of languages, by ':'
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG
};

// The rule. The locale of the messages is the first of LC_ALL, LC_MESSAGES
// and LANG that is set; when it is C or POSIX (or none is set) the language
// is the design's Italian and LANGUAGE is not read, as the C library reads
// it only outside the C locale. Otherwise the first language that has a
// translation wins, looking first at the entries of LANGUAGE in order, then
// at LC_ALL, LC_MESSAGES and LANG: Italian for "it" ("it", "it_IT.UTF-8",
// "it_CH"...), English for "en"; there a C names no language. A language
// without a translation gets English.
Lingua ScegliLingua(const AmbienteLingua& ambiente);

// The variables of this process's environment.
AmbienteLingua LeggiAmbienteLingua();

// "it" or "en": the language's code in the names of the translations.
std::string_view CodiceLingua(Lingua lingua);

// The language of the system's own words for a failed call (the text of
// an errno), which DescriviErrore puts after the program's own: English
// words for English, the C library's (in the locale's language) otherwise.
void ImpostaLinguaSistema(Lingua lingua);
Lingua LinguaSistema();

// The folder of the compiled translations (rubricanto_en.qm): beside the
// program, where the install puts it relative to the program's own folder;
// the build tree has the same layout.
std::string CartellaTraduzioni();

}  // namespace rubricanto
