/*
 * Turns the text of the mount table into a list of volumes. Volumi parses the lines, filters them,
 * and hands each mount that is left to the observer, by default Osserva, on its own thread through
 * ConAttesa. An ordinary mount then gives one volume, while a bridge gives one per share, built
 * from folder names alone. A second round of ConAttesa asks whether each of those shares can be
 * reached. Since a look may outlast the call that started it, tasks work on copies and on state
 * held by a shared pointer.
 */
#include "platform/volumi.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <thread>

namespace rubricanto {

namespace {

// Runs each task on a thread of its own and waits for them at most
// `attesa`: the answers that came in time, nothing for the others. A task
// that never ends keeps only its own thread, which writes into state it
// shares, so it may finish whenever it likes.
template <class T>
std::vector<std::optional<T>> ConAttesa(std::vector<std::function<T()>> compiti, std::chrono::milliseconds attesa) {
    // Owned jointly by the caller and every running task, so it lives until the last late thread
    // drops it.
    struct Stato {
        std::mutex mutex;
        std::condition_variable finito;
        std::vector<std::optional<T>> esiti;
        // Tasks that have neither finished nor failed to start; the wait ends early when it
        // reaches zero.
        std::size_t mancanti = 0;
    };
    auto stato = std::make_shared<Stato>();
    stato->esiti.resize(compiti.size());
    stato->mancanti = compiti.size();
    // One deadline for all tasks, fixed before the first thread starts: ten mounts that hang cost
    // one `attesa`, not ten.
    const auto scadenza = std::chrono::steady_clock::now() + attesa;
    for (std::size_t i = 0; i < compiti.size(); ++i) {
        auto svolgi = [stato, i, compito = std::move(compiti[i])] {
            std::optional<T> esito;
            try {
                esito = compito();
            } catch (...) {
                // No answer: as if it had not come in time.
            }
            // Taken only once the task has run, so a slow task does not hold back the others or
            // the waiting caller.
            const std::lock_guard<std::mutex> lock(stato->mutex);
            stato->esiti[i] = std::move(esito);
            if (--stato->mancanti == 0) stato->finito.notify_all();
        };
        try {
            std::thread(std::move(svolgi)).detach();
        } catch (const std::system_error&) {
            // The thread could not be started: its slot stays empty and it is no longer waited
            // for. No notification is needed, as the only waiter is this same thread, not yet
            // waiting.
            const std::lock_guard<std::mutex> lock(stato->mutex);
            --stato->mancanti;
        }
    }
    std::unique_lock<std::mutex> lock(stato->mutex);
    stato->finito.wait_until(lock, scadenza, [&stato] { return stato->mancanti == 0; });
    // A copy made while the lock is still held: late threads may go on writing to the shared
    // vector afterwards.
    return stato->esiti;
}

// The value of a digit, or -1 when it does not belong to the base: '8' in base 8 falls through to
// -1.
int Cifra(char c, int base) {
    if (c >= '0' && c <= '9' && c - '0' < base) return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Bytes written as `introduzione` and `cifre` digits of `base`
// ("\040" in the mount table, "\x20" in udev's names, "%20" in a share's).
std::string Decodifica(std::string_view testo, std::string_view introduzione, int cifre, int base) {
    std::string r;
    r.reserve(testo.size());
    for (std::size_t i = 0; i < testo.size(); ++i) {
        // An escape cut short by the end of the text is not decoded, so the digits read below are
        // always within bounds.
        if (testo.substr(i, introduzione.size()) == introduzione && i + introduzione.size() + cifre <= testo.size()) {
            int valore = 0;
            bool ok = true;
            for (int k = 0; k < cifre && ok; ++k) {
                const int c = Cifra(testo[i + introduzione.size() + static_cast<std::size_t>(k)], base);
                ok = c >= 0;
                valore = valore * base + c;
            }
            // For "\040" the digits give 0, 4, 32: a space. "\777" would be 511, more than a byte,
            // so it stays as written, like an escape with a wrong digit.
            if (ok && valore <= 0xFF) {
                r += static_cast<char>(valore);
                // One less than the escape's length, because the loop adds the last step. A
                // decoded byte is not scanned again: "%2541" becomes "%41", not "A".
                i += introduzione.size() + static_cast<std::size_t>(cifre) - 1;
                continue;
            }
        }
        r += testo[i];
    }
    return r;
}

std::string DaPercentuale(std::string_view testo) { return Decodifica(testo, "%", 2, 16); }

bool InizioDi(std::string_view testo, std::string_view inizio) { return testo.substr(0, inizio.size()) == inizio; }

// Follows links, and may block on a mount that does not answer, hence its use inside timed tasks.
bool Directory(const std::string& percorso) {
    struct stat s {};
    return ::stat(percorso.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The folders in `cartella` (hidden ones too; links to folders count), by name.
std::vector<std::string> Cartelle(const std::string& cartella) {
    // A folder that cannot be opened gives the same empty list as one without folders.
    std::vector<std::string> r;
    DIR* d = ::opendir(cartella.c_str());
    if (d == nullptr) return r;
    while (const dirent* voce = ::readdir(d)) {
        const std::string nome = voce->d_name;
        if (nome == "." || nome == "..") continue;
        // The entry's own type is used where it is enough; only links and unknown types cost a
        // stat, which on a network folder can be slow.
        const bool cartellaCerta = voce->d_type == DT_DIR;
        const bool daChiedere = voce->d_type == DT_LNK || voce->d_type == DT_UNKNOWN;
        if (cartellaCerta || (daChiedere && Directory(cartella + '/' + nome))) r.push_back(nome);
    }
    ::closedir(d);
    std::sort(r.begin(), r.end());
    return r;
}

// What comes after the user in an authority: "mario@nas:22" -> "nas:22".
std::string Server(const std::string& autorita) {
    // The last '@' counts, so a user name holding one is still removed whole.
    const std::size_t chiocciola = autorita.rfind('@');
    return chiocciola == std::string::npos ? autorita : autorita.substr(chiocciola + 1);
}

// Empty parts are kept, so field positions hold: "a,,b" gives three parts, and an empty text gives
// one empty part.
std::vector<std::string> Dividi(std::string_view testo, char separatore) {
    std::vector<std::string> parti;
    std::size_t inizio = 0;
    for (;;) {
        const std::size_t fine = testo.find(separatore, inizio);
        parti.emplace_back(testo.substr(inizio, fine - inizio));
        if (fine == std::string_view::npos) return parti;
        inizio = fine + 1;
    }
}

// The path with its links resolved; empty when it cannot be resolved.
std::string Reale(const std::string& percorso) {
    char reale[PATH_MAX];
    return ::realpath(percorso.c_str(), reale) != nullptr ? std::string(reale) : std::string();
}

// Splits before decoding, so an escaped comma or equals sign inside a value does not break the
// pairs. Pairs without a key are skipped, and a repeated key keeps its last value.
std::map<std::string, std::string> ChiaviGvfs(std::string_view coppie) {
    std::map<std::string, std::string> chiavi;
    for (const std::string& coppia : Dividi(coppie, ',')) {
        const std::size_t uguale = coppia.find('=');
        if (uguale != std::string::npos && uguale > 0)
            chiavi[coppia.substr(0, uguale)] = DaPercentuale(std::string_view(coppia).substr(uguale + 1));
    }
    return chiavi;
}

// The address the desktop shows for a gvfs share: scheme://user@host:port/path.
std::string IndirizzoGvfs(const std::string& schema, std::map<std::string, std::string>& chiavi) {
    std::string protocollo = schema;
    if (schema == "afp-volume") protocollo = "afp";
    if (schema == "dav" && chiavi["ssl"] == "true") protocollo = "davs";
    std::string indirizzo = protocollo + "://";
    if (chiavi.count("user")) indirizzo += chiavi["user"] + '@';
    indirizzo += chiavi["host"];
    if (chiavi.count("port")) indirizzo += ':' + chiavi["port"];
    std::string percorso = chiavi.count("prefix") ? chiavi["prefix"] : std::string();
    if (schema == "afp-volume") percorso = '/' + (chiavi.count("volume") ? chiavi["volume"] : std::string());
    // A path of just "/" adds nothing, and a missing leading slash is supplied.
    if (!percorso.empty() && percorso != "/") indirizzo += percorso.front() == '/' ? percorso : '/' + percorso;
    return indirizzo;
}

}  // namespace

std::vector<Montaggio> LeggiMontaggi(std::string_view tabella) {
    std::vector<Montaggio> r;
    for (const std::string& riga : Dividi(tabella, '\n')) {
        // ID PARENT MAJOR:MINOR ROOT POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS
        const std::vector<std::string> campi = Dividi(riga, ' ');
        // The number of optional fields varies, so type and source are found from the dash. It is
        // at index 6 at the earliest; without one the position equals the field count and the line
        // is skipped.
        const auto trattino = std::find(campi.begin(), campi.end(), "-") - campi.begin();
        if (campi.size() < 5 || trattino < 6 || static_cast<std::size_t>(trattino) + 2 >= campi.size()) continue;
        const auto t = static_cast<std::size_t>(trattino);
        // Decoded only after the split on spaces: a space within a mount point arrives as "\040"
        // and would otherwise break the fields.
        r.push_back({Decodifica(campi[4], "\\", 3, 8), Decodifica(campi[t + 1], "\\", 3, 8),
                     Decodifica(campi[t + 2], "\\", 3, 8)});
    }
    return r;
}

Ponte PonteDi(const Montaggio& m) {
    if (m.tipo == "fuse.gvfsd-fuse") return Ponte::Gvfs;
    const std::string nome = m.punto.substr(m.punto.rfind('/') + 1);
    // Any FUSE type is accepted when the folder's name starts with "kio-fuse-", so the bridge is
    // recognised even under a more general type.
    if (m.tipo == "fuse.kio-fuse" || (InizioDi(m.tipo, "fuse") && InizioDi(nome, "kio-fuse-"))) return Ponte::KioFuse;
    return Ponte::Nessuno;
}

Volume VolumeGvfs(const std::string& ponte, const std::string& nome) {
    Volume v;
    v.puntoMontaggio = ponte + '/' + nome;
    v.tipo = Volume::Tipo::Rete;
    const std::size_t duePunti = nome.find(':');
    const std::string schema = nome.substr(0, duePunti);
    std::map<std::string, std::string> chiavi;
    if (duePunti != std::string::npos && duePunti > 0) chiavi = ChiaviGvfs(std::string_view(nome).substr(duePunti + 1));
    if (schema == "mtp" || schema == "gphoto2" || schema == "afc" || schema == "cdda") {
        v.tipo = Volume::Tipo::Rimovibile;
        // Without a host the whole folder name serves as the label.
        v.etichetta = chiavi.count("host") ? chiavi["host"] : nome;
        return v;
    }
    if (schema == "smb-share" && chiavi.count("server")) {
        v.connessione = "//" + chiavi["server"] + '/' + chiavi["share"];
        return v;
    }
    if (schema == "smb-server" && chiavi.count("server")) {
        v.connessione = "//" + chiavi["server"];
        return v;
    }
    // A name without a usable host is shown as it is, so the volume still has a connection to
    // display.
    v.connessione = chiavi.count("host") ? IndirizzoGvfs(schema, chiavi) : nome;
    return v;
}

std::vector<Volume> CondivisioniGvfs(const std::string& ponte) {
    std::vector<Volume> r;
    for (const std::string& nome : Cartelle(ponte)) r.push_back(VolumeGvfs(ponte, nome));
    return r;
}

std::vector<Volume> CondivisioniKioFuse(const std::string& ponte) {
    std::vector<Volume> r;
    for (const std::string& protocollo : Cartelle(ponte)) {
        for (const std::string& autorita : Cartelle(ponte + '/' + protocollo)) {
            const std::string luogo = ponte + '/' + protocollo + '/' + autorita;
            if (protocollo == "smb") {
                // A Windows share is the folder below the server, as the
                // system's own mounts name it.
                for (const std::string& share : Cartelle(luogo))
                    r.push_back({luogo + '/' + share, {}, "//" + Server(autorita) + '/' + share, Volume::Tipo::Rete,
                                 true});
                continue;
            }
            r.push_back({luogo, {}, protocollo + "://" + autorita, Volume::Tipo::Rete, true});
        }
    }
    return r;
}

std::string EtichettaDispositivo(const std::string& dispositivo, const std::string& etichette) {
    // Both sides are compared with links resolved, since the source in the mount table may itself
    // be a link to the device.
    const std::string reale = Reale(dispositivo);
    if (reale.empty()) return {};
    DIR* d = ::opendir(etichette.c_str());
    if (d == nullptr) return {};
    std::string trovata;
    while (const dirent* voce = ::readdir(d)) {
        const std::string nome = voce->d_name;
        if (nome == "." || nome == "..") continue;
        if (Reale(etichette + '/' + nome) == reale) {
            trovata = Decodifica(nome, "\\x", 2, 16);
            break;
        }
    }
    ::closedir(d);
    return trovata;
}

VolumiSistema::VolumiSistema(std::string tabella, Osservatore osserva, std::chrono::milliseconds attesa)
    : m_tabella(std::move(tabella)), m_osserva(std::move(osserva)), m_attesa(attesa) {}

bool VolumiSistema::FileSystemFittizio(std::string_view tipo) {
    static constexpr std::string_view fittizi[] = {
        "proc",       "sysfs",       "devtmpfs", "devpts",    "tmpfs",      "ramfs",       "cgroup",
        "cgroup2",    "pstore",      "securityfs", "debugfs", "tracefs",    "configfs",    "fusectl",
        "mqueue",     "hugetlbfs",   "bpf",      "autofs",    "binfmt_misc", "efivarfs",   "rpc_pipefs",
        "nsfs",       "squashfs",    "fuse.gvfsd-fuse", "fuse.portal", "nfsd", "selinuxfs"};
    return std::find(std::begin(fittizi), std::end(fittizi), tipo) != std::end(fittizi);
}

bool VolumiSistema::FileSystemDiRete(std::string_view tipo) {
    static constexpr std::string_view rete[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs",
                                                "9p",  "afs",  "ncpfs", "davfs", "fuse.rclone"};
    return std::find(std::begin(rete), std::end(rete), tipo) != std::end(rete);
}

bool VolumiSistema::DaOffrire(const Montaggio& m) {
    // The order matters: gvfs is among the virtual types and bridges usually sit under /run, so
    // they must pass first. The root comes next, so it is offered whatever its type.
    if (PonteDi(m) != Ponte::Nessuno) return true;
    if (m.punto == "/") return true;
    if (FileSystemFittizio(m.tipo)) return false;
    // Mount points of the system itself, not storage the user browses.
    for (const std::string_view s : {"/proc", "/sys", "/dev", "/run", "/snap"})
        if (m.punto == s || InizioDi(m.punto, std::string(s) + '/')) return false;
    return true;
}

std::vector<Volume> VolumiSistema::Osserva(const Montaggio& m) {
    switch (PonteDi(m)) {
        case Ponte::Gvfs: return CondivisioniGvfs(m.punto);
        case Ponte::KioFuse: return CondivisioniKioFuse(m.punto);
        case Ponte::Nessuno: break;
    }
    Volume v;
    v.puntoMontaggio = m.punto;
    if (InizioDi(m.sorgente, "/dev/")) v.etichetta = EtichettaDispositivo(m.sorgente);
    struct statvfs sv {};
    // May block on a server that is gone, which is why Volumi runs it under a time limit. A
    // failure leaves the volume listed, but not ready.
    v.pronto = ::statvfs(m.punto.c_str(), &sv) == 0;
    // The network type is tested before the mount point, so a share mounted under /media/ counts
    // as network, not removable.
    if (FileSystemDiRete(m.tipo)) {
        v.tipo = Volume::Tipo::Rete;
        v.connessione = m.sorgente;
    } else if (m.tipo == "iso9660" || m.tipo == "udf") {
        v.tipo = Volume::Tipo::Ottico;
    } else if (InizioDi(m.punto, "/media/") || InizioDi(m.punto, "/run/media/")) {
        v.tipo = Volume::Tipo::Rimovibile;
    }
    return {v};
}

std::vector<Volume> VolumiSistema::Volumi() {
    std::ifstream file(m_tabella, std::ios::binary);
    std::stringstream testo;
    testo << file.rdbuf();
    std::vector<Montaggio> montaggi = LeggiMontaggi(testo.str());
    std::vector<Montaggio> offerti;
    std::vector<std::function<std::vector<Volume>()>> sguardi;
    for (Montaggio& m : montaggi) {
        // Done before the checks that follow: PonteDi reads the name after the last slash, which a
        // trailing one would leave empty. The root keeps its slash.
        if (m.punto.size() > 1 && m.punto.back() == '/') m.punto.pop_back();
        if (!DaOffrire(m)) continue;
        offerti.push_back(m);
        // Observer and mount are captured by copy, as the thread may outlive this call and even
        // this object. `offerti`, `sguardi` and `esiti` share the same index.
        sguardi.push_back([osserva = m_osserva, m] { return osserva(m); });
    }
    const auto esiti = ConAttesa(std::move(sguardi), m_attesa);

    std::vector<Volume> volumi;
    // Positions rather than pointers, because `volumi` reallocates as it grows.
    std::vector<std::size_t> condivisioni;  // the shares of the bridges, to be reached once more
    bool radice = false;
    for (std::size_t i = 0; i < offerti.size(); ++i) {
        const Montaggio& m = offerti[i];
        const bool ponte = PonteDi(m) != Ponte::Nessuno;
        if (!esiti[i] && !ponte) {
            // No answer in time: offered, but not ready.
            Volume v{m.punto, {}, {}, FileSystemDiRete(m.tipo) ? Volume::Tipo::Rete : Volume::Tipo::Fisso, false};
            if (v.tipo == Volume::Tipo::Rete) v.connessione = m.sorgente;
            if (m.punto == "/") {
                if (radice) continue;
                radice = true;
            }
            volumi.push_back(v);
            continue;
        }
        // A silent bridge adds nothing, since its own folder is not a volume.
        if (!esiti[i]) continue;
        for (const Volume& v : *esiti[i]) {
            if (v.puntoMontaggio == "/") {
                if (radice) continue;  // a root mounted over another: the first is enough
                radice = true;
            }
            if (ponte) condivisioni.push_back(volumi.size());
            volumi.push_back(v);
        }
    }
    // Each share of a bridge answers for itself: one that does not is not ready.
    std::vector<std::function<bool()>> prove;
    for (const std::size_t i : condivisioni)
        prove.push_back([punto = volumi[i].puntoMontaggio] { return Directory(punto); });
    const auto raggiunte = ConAttesa(std::move(prove), m_attesa);
    // Replaces the readiness the shares were built with; no answer in time counts as unreachable.
    for (std::size_t j = 0; j < condivisioni.size(); ++j) volumi[condivisioni[j]].pronto = raggiunte[j].value_or(false);
    // Must follow the loop above, as inserting at the front shifts the positions in
    // `condivisioni`. If the table cannot be read, the root is the whole list.
    if (!radice) volumi.insert(volumi.begin(), Volume{"/", {}, {}, Volume::Tipo::Fisso, true});
    return volumi;
}

// The slash added before comparing keeps "/mnt/nas2" off "/mnt/nas", whereas "/mnt/nas/a" gives 8.
// The root gives 1, so among nested mounts the largest result is the innermost.
int CorrispondenzaMontaggio(std::string_view percorso, std::string_view puntoMontaggio) {
    if (puntoMontaggio == "/") return InizioDi(percorso, "/") ? 1 : -1;
    if (percorso == puntoMontaggio) return static_cast<int>(puntoMontaggio.size());
    if (InizioDi(percorso, std::string(puntoMontaggio) + '/')) return static_cast<int>(puntoMontaggio.size());
    return -1;
}

}  // namespace rubricanto
