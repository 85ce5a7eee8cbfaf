#pragma once

// Text put into HTML: what the page's markup reserves, and file paths as
// link targets. Both HTML lists and the catalogue write through them.

#include <string>
#include <string_view>

namespace rubricanto {

// The text HTML reserves, as character references; the rest made valid UTF-8.
std::string TestoHtml(std::string_view testo);
// A file path as a link target: percent-encoded so that names with
// '#', '%', '?', blanks or any other byte reach the right file.
std::string DestinazioneHtml(std::string_view percorso);

}  // namespace rubricanto
