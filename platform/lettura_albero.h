#pragma once

// Directory listing and file facts from the POSIX system calls, without
// state: the file system (platform/file_system_posix.h) and the read-ahead's
// workers (platform/lettura_parallela.h) both read through them.

#include "core/file_system.h"
#include "core/piano_lettura.h"
#include "platform/descrittore.h"

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace rubricanto {

// Reads what `richiesta` asks of the file `nome` in the open folder
// `cartella` (AT_FDCWD with `nome` a whole path also serves): its facts, its
// tail, its ID3v2 tag (platform/id3v2.h); `directory` is the folder's path
// as messages name it, ending with '/'. Opens the file at most once; a file
// that cannot be opened gives one failure, in the tail's result when a tail
// was asked, else in the tag's. Keeps no state, so any thread may call it.
void LeggiFatti(int cartella, const std::string& directory, const std::string& nome, const RichiestaFile& richiesta,
                FattiFile& fatti);

// Opens and lists the folder `directory` (ending with '/'), and returns it open (the caller closes it).
// `buffer` is room to read into. Throws ErroreDirectory. `abbandonato`, when
// given, is looked at before each entry whose kind must be asked for (a
// round trip on a share that does not tell it) and before each block of
// entries: once it says so, the listing stops and throws CamminoAbbandonato.
// Keeps no state, so any thread may call it.
int ElencaCartella(const std::string& directory, std::vector<std::string>& file,
                   std::vector<std::string>& sottodirectory, std::vector<char>& buffer,
                   const std::function<bool()>& abbandonato = {});

}  // namespace rubricanto
