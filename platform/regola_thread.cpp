#include "platform/regola_thread.h"

#include "platform/squadra.h"

#include <algorithm>
#include <sys/vfs.h>

namespace rubricanto {

namespace {

// statfs(2) magic numbers of the file systems where every answer crosses
// a network.
constexpr std::uint32_t kMagicoNfs = 0x6969u;
constexpr std::uint32_t kMagicoSmb = 0x517Bu;
constexpr std::uint32_t kMagicoSmb2 = 0xFE534D42u;
constexpr std::uint32_t kMagicoCifs = 0xFF534D42u;
constexpr std::uint32_t kMagicoFuse = 0x65735546u;  // sshfs, the desktop's gvfs and kio-fuse, rclone
constexpr std::uint32_t kMagicoCeph = 0x00C36400u;
constexpr std::uint32_t kMagicoAfs = 0x5346414Fu;
constexpr std::uint32_t kMagicoV9fs = 0x01021997u;
constexpr std::uint32_t kMagicoCoda = 0x73757245u;
constexpr std::uint32_t kMagicoNcp = 0x564Cu;

// Local: threads to start with, per processor and in all, and the most the
// walk may reach while they wait for a cold disk.
constexpr unsigned kLocaleMinimo = 2;
constexpr unsigned kLocaleMassimoIniziale = 8;
constexpr unsigned kLocaleRinforzoMinimo = 16;
constexpr unsigned kLocaleRinforzoMassimo = 64;
// Network: threads per processor to start with, within these bounds, and
// the most the walk may reach. The start keeps a LAN share busy at once;
// the growth follows a slower link, where each thread spends most of its
// time waiting for the round trip. Over SFTP, at 2 and at 10 ms of round
// trip, more than 32 to 64 gained nothing more (bench/README.md).
constexpr unsigned kReteIniziali = 8;
constexpr unsigned kReteInizialiMinimo = 16;
constexpr unsigned kReteInizialiMassimo = 32;
constexpr unsigned kReteMassimo = 64;

// Files read in one go by one thread.
constexpr std::size_t kPezzoLocale = 128;
constexpr std::size_t kPezzoRete = 8;

}  // namespace

TipoFileSystem TipoFileSystemDi(std::uint32_t magico) {
    switch (magico) {
        case kMagicoNfs: case kMagicoSmb: case kMagicoSmb2: case kMagicoCifs: case kMagicoFuse:
        case kMagicoCeph: case kMagicoAfs: case kMagicoV9fs: case kMagicoCoda: case kMagicoNcp:
            return TipoFileSystem::Rete;
        default:
            return TipoFileSystem::Locale;
    }
}

LavoriLettura LavoriPer(unsigned processori, TipoFileSystem tipo) {
    processori = std::max(processori, 1u);
    if (tipo == TipoFileSystem::Rete)
        return {std::clamp(kReteIniziali * processori, kReteInizialiMinimo, kReteInizialiMassimo), kReteMassimo};
    return {std::clamp(processori, kLocaleMinimo, kLocaleMassimoIniziale),
            std::max(kLocaleRinforzoMinimo, std::min(2 * processori, kLocaleRinforzoMassimo))};
}

TipoFileSystem TipoFileSystemDelPercorso(const std::string& percorso) {
    struct statfs s {};
    if (statfs(percorso.c_str(), &s) != 0) return TipoFileSystem::Locale;
    return TipoFileSystemDi(static_cast<std::uint32_t>(s.f_type));
}

LavoriLettura LavoriAutomatici(const std::string& radice) {
    return LavoriPer(ProcessoriDisponibili(), TipoFileSystemDelPercorso(radice));
}

std::size_t PezzoPer(TipoFileSystem tipo) { return tipo == TipoFileSystem::Rete ? kPezzoRete : kPezzoLocale; }

unsigned ThreadDaAggiungere(const SguardoProcessori& s, std::chrono::nanoseconds validita) {
    if (s.aggiungibili == 0 || s.trascorso <= std::chrono::nanoseconds::zero() || s.trascorso > validita)
        return 0;
    // Three quarters of the processors busy: the work is theirs.
    if (4 * s.usato >= 3 * s.trascorso * std::max(s.processori, 1u)) return 0;
    return std::min(s.aggiungibili, std::max(s.thread, 1u));
}

}  // namespace rubricanto
