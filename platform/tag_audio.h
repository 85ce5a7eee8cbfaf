#pragma once

// The tag of an audio file other than MP3, read with TagLib: FLAC and Ogg
// FLAC, Ogg Vorbis, Opus and Speex (Vorbis comments; a FLAC file's ID3v2 tag
// too), MP4 (the ilst items), ASF (its attributes), APE, WavPack and
// Musepack (APEv2), AIFF (its ID3v2 chunk) and WAV (its ID3v2 chunk, then its
// INFO list). The five texts come from TagLib's property map, the same rule
// for every format: TITLE, ARTIST, ALBUM, the first four digits of DATE and
// COMMENT, each from the first of the file's tags that has it; several values
// are joined with " / ". A file that is not of its format, or is damaged,
// gives what can be read of it. Keeps no state, so any thread may call it.

#include "core/file_system.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rubricanto {

// Reads the tag of the open file `fd`, `dimensione` bytes long, as a file
// of `formato`; `percorso` names the file in a failure's description.
void LeggiTagAudio(int fd, std::uint64_t dimensione, const std::string& percorso, FormatoAudio formato,
                   TestiTag& testi);

// The same over a whole file held in memory.
void LeggiTagAudio(std::string_view file, FormatoAudio formato, TestiTag& testi);

// The same read by TagLib's own classes alone, without the readers that
// step over covers (FLAC, Ogg Vorbis, Opus, MP4): what those are checked
// against.
void LeggiTagAudioConTagLib(std::string_view file, FormatoAudio formato, TestiTag& testi);

}  // namespace rubricanto
