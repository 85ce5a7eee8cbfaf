#pragma once

// The mounted volumes offered by the drive list of the directory chooser.

#include <QString>

#include <vector>

namespace rubricanto::ui {

struct Volume {
    enum class Tipo { Fisso, Rimovibile, Ottico, Rete, Ram };

    // Where it is mounted, without a trailing '/' except for the root "/".
    QString puntoMontaggio;
    // The label the system reports (may be empty).
    QString etichetta;
    // For a network mount: the connection's name ("//server/share").
    QString connessione;
    Tipo tipo = Tipo::Fisso;
    // False when the volume cannot be read (no medium, unreachable).
    bool pronto = true;
};

class ElencoVolumi {
public:
    virtual ~ElencoVolumi() = default;
    // The volumes to offer, in any order.
    virtual std::vector<Volume> Volumi() = 0;
};

// The system's mounted volumes: real file systems and network mounts.
class VolumiSistema : public ElencoVolumi {
public:
    std::vector<Volume> Volumi() override;

    // True for file system types that are no storage (proc, sysfs, cgroup...).
    static bool FileSystemFittizio(const QString& tipo);
    static bool FileSystemDiRete(const QString& tipo);
};

// The drive list entry of a volume: the mount point, a blank and the label
// in lower case between brackets; for a network mount the connection's
// name in lower case instead.
QString TestoVoce(const Volume& volume);

// Whether `percorso` (absolute, any trailing '/') lies on the volume
// mounted at `puntoMontaggio`; the length of the match, or -1.
int CorrispondenzaMontaggio(const QString& percorso, const QString& puntoMontaggio);

}  // namespace rubricanto::ui
