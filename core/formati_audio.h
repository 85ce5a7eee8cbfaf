#pragma once

// The audio formats whose tags the walk reads, by the mask that finds them.

#include "core/file_system.h"

#include <string_view>

namespace rubricanto {

// The format of the files with the extension `estensione` (without its dot,
// letter case ignored): MP3, FLAC, Ogg (oga, ogg, opus, spx), MP4 (m4a, m4b,
// mp4, aac), ASF (wma, asf), APE, WavPack (wv), Musepack (mpc), AIFF (aif,
// aiff) and WAV; Nessuno for any other.
FormatoAudio FormatoDaEstensione(std::string_view estensione);

// The format a mask list searches for when it is a single mask "*." plus
// one of those extensions and ";" (letter case ignored, nothing trimmed, as
// the walk compares it); Nessuno for any other list.
FormatoAudio FormatoDaMaschere(std::string_view maschere);

}  // namespace rubricanto
