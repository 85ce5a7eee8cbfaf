#pragma once

// SIGINT, SIGTERM and SIGHUP stop rubricanto-batch in an orderly way: the
// handler only records the signal's number in an atomic flag. The walk asks
// the flag before every folder (and stops its read-ahead threads), the save
// before every block and once more before the new list takes the target's
// place; the program then removes its temporary file, prints one line and
// ends with 128 + the signal's number. A second such signal ends the
// program at once (the handler is reset after the first one), without a
// partial list: the target is replaced only by a whole one.
//
// SIGXFSZ is ignored: past a file size limit (ulimit -f) a write fails
// with EFBIG, like a write to a full disk, and the save puts things back.

#include <atomic>

namespace rubricanto::batch {

// Installs the handlers (and ignores SIGXFSZ); the flag holds 0 until one
// of the signals arrives.
const std::atomic<int>& SegnaliDiArresto();

}  // namespace rubricanto::batch
