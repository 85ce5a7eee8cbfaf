#pragma once

// rubricanto-batch in the user's language: the translation of its texts
// and of the core's, loaded with Qt Core (no application object: the
// program has no event loop), and the words of the system's errors.

#include "platform/lingua.h"

#include <string>

namespace rubricanto::batch {

// Installs `lingua` from the compiled translations in `cartella`; once at
// start, before any thread. False when the translation was not found: the
// texts then stay Italian.
bool ImpostaLingua(Lingua lingua, const std::string& cartella);

}  // namespace rubricanto::batch
