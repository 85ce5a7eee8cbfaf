#pragma once

// The wizard ends with its session: SIGTERM or SIGHUP (a desktop session
// that closes, a terminal that goes away) quits the program as "Esci" does,
// with exit status 128 + the signal's number. The handler only writes the
// number into a pipe; the event loop reads it, so the program ends between
// two events. A save runs within one event from start to end and replaces
// its target only with a whole list, so no partial file is left; a walk in
// progress is stopped as its "Annulla" stops it.

class QCoreApplication;

namespace rubricanto::ui {

class ProceduraGuidata;

void TerminaConLaSessione(QCoreApplication& app, ProceduraGuidata& procedura);

}  // namespace rubricanto::ui
