#pragma once

// The ID3v2 tag at the start of a file (versions 2.2, 2.3 and 2.4), read
// with TagLib: title TIT2, artist TPE1, album TALB, the year's first four
// digits from TDRC or TYER (2.2's TYE too), and the text of the first
// COMM frame, one with an empty description preferred. Every encoding the
// tag allows becomes UTF-8; several values in one frame are joined with
// " / ". Keeps no state, so any thread may call it.

#include "core/file_system.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rubricanto {

// How much of a tag is read. The first reading takes the start of the file
// (the header and most whole tags). A tag that is nothing but frames is then
// read a stretch of `primaLettura` bytes at a time, where its frame headers
// and the frames a text may come from lie: a cover is stepped over unread.
// Any other tag is read up to `tratto` bytes; only when a field is still
// missing after those is the rest read. Nothing past `massimo` bytes is read.
struct LimitiID3v2 {
    std::size_t primaLettura = 4 * 1024;
    std::size_t tratto = 256 * 1024;
    std::size_t massimo = 16 * 1024 * 1024;
};

// Reads the tag of the open file `fd`, `dimensione` bytes long; `percorso`
// names the file in a failure's description.
void LeggiID3v2(int fd, std::uint64_t dimensione, const std::string& percorso, TestiTag& testi,
                const LimitiID3v2& limiti = {});

// How a tag's frames are found. `Migliore`: a tag that is nothing but
// frames (version 2.3 or 2.4, no flag set in its header, as nearly every
// tagger writes it) is walked frame by frame, its sizes read as TagLib's
// frame header reads them, reading and making (with TagLib's frame classes)
// only the frames that give a text; any other tag, and one with a frame
// whose size or content TagLib would take from bytes past it, is read
// whole, in stages, by TagLib's tag class. `Tag`: every tag by TagLib's tag
// class, the reference the walk is checked against.
enum class StradaID3v2 { Migliore, Tag };

// The same over a whole file held in memory.
void LeggiID3v2(std::string_view file, TestiTag& testi, const LimitiID3v2& limiti = {},
                StradaID3v2 strada = StradaID3v2::Migliore);

// The size in the four size bytes of a frame header, `quattro`, of a tag
// of version `versione` (3 or 4), as TagLib's frame header reads it: a
// plain big-endian number in 2.3; a sync-safe one (seven bits a byte) in
// 2.4, unless a byte has its top bit set, when TagLib takes the bytes as a
// plain number, as the taggers that wrote them meant.
std::uint32_t DimensioneFrameID3v2(const char* quattro, unsigned int versione);

// The first four consecutive digits of a date text ("2003-05-28" gives
// "2003"); empty when it has none.
std::string AnnoDaData(std::string_view data);

}  // namespace rubricanto
