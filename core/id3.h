#pragma once

// ID3v1 tag reader.

#include "core/file_system.h"
#include "core/messaggi.h"

#include <string>
#include <string_view>

namespace rubricanto {

struct TagID3 {
    std::string titolo;
    std::string artista;
    std::string album;
    std::string anno;
    std::string commento;
};

// Reads a 128-byte block; false (and empty texts) when it is not a tag.
// The slots are read as Windows-1252 and returned as UTF-8.
bool LeggiBloccoID3(std::string_view blocco, TagID3& tag);

// The size of the tag block at the end of a file.
inline constexpr std::size_t BLOCCO_ID3 = 128;

// The tag in a file's tail as read by FileSystem::LeggiCoda; a tail that
// could not be read shows "Impossibile leggere l'ID3 del file: \r\n" and
// the reason. Returns false only in that case.
bool InterpretaCoda(const CodaFile& coda, Messaggi& messaggi, TagID3& tag);

// The tag of a file as the walk records it, from what FileSystem::Leggi
// read: the ID3v1 block of its tail and then, field by field, the text of
// its ID3v2 tag wherever that tag has one. A file that could not be read
// shows "Impossibile leggere l'ID3 del file: \r\n" and the reason, once.
// Returns false only in that case.
bool InterpretaTag(const FattiFile& fatti, Messaggi& messaggi, TagID3& tag);

// The tag of a file of another audio format as the walk records it, from
// what FileSystem::Leggi read of its full tag: each text it has, the others
// empty. A file that could not be read shows "Impossibile leggere l'ID3 del
// file: \r\n" and the reason, once. Returns false only in that case.
bool InterpretaTagCompleto(const FattiFile& fatti, Messaggi& messaggi, TagID3& tag);

// Reads the tag of the file `directory` + `nome`. A file that cannot be opened or read shows
// "Impossibile leggere l'ID3 del file: \r\n" and the reason; the texts
// then stay empty. Returns false only in that case.
bool LeggiID3(const std::string& directory, const std::string& nome, FileSystem& fs, Messaggi& messaggi,
              TagID3& tag);

}  // namespace rubricanto
