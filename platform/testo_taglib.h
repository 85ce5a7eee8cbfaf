#pragma once

// TagLib's texts as the records hold them.

#include <taglib/tstring.h>

#include <string>

namespace rubricanto {

// The UTF-8 bytes of a TagLib text, the same `String::to8Bit(true)` gives,
// written straight into the result: a TagLib text holds UTF-16 units, one
// per wchar_t, and a surrogate not in a pair makes the whole text empty, as
// TagLib's own conversion gives up on it. The result is always well-formed
// UTF-8: a pair becomes one code point, and no surrogate is written alone.
std::string InUtf8(const TagLib::String& testo);

}  // namespace rubricanto
