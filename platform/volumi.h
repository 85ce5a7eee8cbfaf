#pragma once

// The mounted volumes of this system: the mount table, the desktop's FUSE
// bridges and their shares, each volume's label and whether it answers.
// The directory chooser offers them in its drive list (ui/Volumi.h shows
// them).

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

struct Volume {
    enum class Tipo { Fisso, Rimovibile, Ottico, Rete, Ram };

    // Where it is mounted, without a trailing '/' except for the root "/".
    std::string puntoMontaggio;
    // The label the system reports (may be empty).
    std::string etichetta;
    // For a network mount: the connection's name ("//server/share").
    std::string connessione;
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

// One line of the system's mount table (/proc/self/mountinfo).
struct Montaggio {
    std::string punto;     // where it is mounted
    std::string tipo;      // "ext4", "nfs4", "fuse.sshfs", "fuse.gvfsd-fuse"...
    std::string sorgente;  // the device or the connection ("//nas/musica", "server:/export")
};

// The mount table's lines, in order; a line that cannot be read is left out.
std::vector<Montaggio> LeggiMontaggi(std::string_view tabella);

// The desktop's FUSE bridges: GNOME's gvfs mounts one folder (usually
// /run/user/UID/gvfs) with a folder per share the user opened in Files,
// named after the share ("smb-share:server=nas,share=musica",
// "sftp:host=nas,user=mario"); KDE's kio-fuse mounts a folder
// (/run/user/UID/kio-fuse-XXXXXX) holding PROTOCOL/AUTHORITY/PATH for each
// place opened through it ("smb/mario@nas/musica", "sftp/nas/home").
enum class Ponte { Nessuno, Gvfs, KioFuse };
Ponte PonteDi(const Montaggio& m);

// The volume of a gvfs share from its folder's name: a network volume whose
// connection reads as the desktop writes the address ("//nas/musica",
// "sftp://mario@nas"); phones, cameras and other devices it bridges are
// removable, labelled with their name.
Volume VolumeGvfs(const std::string& ponte, const std::string& nome);
// The volumes a bridge holds, read from its folder. Each reading may wait
// for the network: call them off the window's thread.
std::vector<Volume> CondivisioniGvfs(const std::string& ponte);
std::vector<Volume> CondivisioniKioFuse(const std::string& ponte);

// The label of the block device `dispositivo` ("/dev/sdb1"), as udev lists
// it in `etichette` (a folder of links named after the labels, with
// "\x20"-style escapes, to the devices); empty when it has none.
std::string EtichettaDispositivo(const std::string& dispositivo,
                                 const std::string& etichette = "/dev/disk/by-label");

// How long the drive list waits for a mount to answer; one that does not is
// offered as not ready, and a bridge that does not shows none of its shares.
inline constexpr std::chrono::milliseconds kAttesaVolumi{400};

// The system's mounted volumes: real file systems, network mounts and the
// shares of the desktop's FUSE bridges. Each mount is looked at on a thread
// of its own, and the list waits for the answers at most `attesa` (twice:
// the mounts, then the shares of the bridges). A look that never returns
// leaves its thread waiting, not the window.
class VolumiSistema : public ElencoVolumi {
public:
    // What is learnt of one mount: its volumes (none, one, or the shares of
    // a bridge).
    using Osservatore = std::function<std::vector<Volume>(const Montaggio&)>;

    VolumiSistema() = default;
    VolumiSistema(std::string tabella, Osservatore osserva, std::chrono::milliseconds attesa = kAttesaVolumi);

    std::vector<Volume> Volumi() override;

    // True for file system types that are no storage (proc, sysfs, cgroup...).
    static bool FileSystemFittizio(std::string_view tipo);
    static bool FileSystemDiRete(std::string_view tipo);
    // The real look: the label and statvfs for a volume, the folder for a bridge.
    static std::vector<Volume> Osserva(const Montaggio& m);

private:
    // Whether the mount is offered at all (system and virtual mounts are not).
    static bool DaOffrire(const Montaggio& m);

    std::string m_tabella = "/proc/self/mountinfo";
    Osservatore m_osserva = &VolumiSistema::Osserva;
    std::chrono::milliseconds m_attesa = kAttesaVolumi;
};

// Whether `percorso` (absolute, any trailing '/') lies on the volume
// mounted at `puntoMontaggio`; the length of the match, or -1.
int CorrispondenzaMontaggio(std::string_view percorso, std::string_view puntoMontaggio);

}  // namespace rubricanto
