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

// While one lives, the three signals make a blocking call of this process
// fail with EINTR rather than start again once the handler has run, so a
// wait that might not end (a file on a share that does not answer) is
// broken by the first signal. The handlers are put back as they were
// (calls started again) when it ends. Does nothing where SegnaliDiArresto
// did not install them.
class ChiamateInterrompibili {
public:
    ChiamateInterrompibili();
    ~ChiamateInterrompibili();
    ChiamateInterrompibili(const ChiamateInterrompibili&) = delete;
    ChiamateInterrompibili& operator=(const ChiamateInterrompibili&) = delete;

private:
    bool m_cambiati[3] = {};
};

}  // namespace rubricanto::batch
