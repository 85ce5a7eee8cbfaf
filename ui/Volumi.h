#pragma once

// How the drive list of the directory chooser shows the system's volumes
// (platform/volumi.h finds them).

#include "platform/volumi.h"

#include <QString>

namespace rubricanto::ui {

// Where the volume is mounted, as the file system spells it.
QString PuntoMontaggio(const Volume& volume);

// The drive list entry of a volume: the mount point, a blank and the label
// in lower case between brackets; for a network mount the connection's
// name in lower case instead.
QString TestoVoce(const Volume& volume);

}  // namespace rubricanto::ui
