#include "albero_ostile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <sched.h>
#include <limits>
#include <linux/magic.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rubricanto::test {

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNessuno = 65534;
constexpr gid_t kNessunGruppo = 65534;

[[noreturn]] void Fallisci(const std::string& cosa, const std::string& percorso) {
    throw std::runtime_error(cosa + " " + percorso + ": " + std::strerror(errno));
}

void Cartella(const std::string& percorso) {
    if (mkdir(percorso.c_str(), 0755) != 0) Fallisci("mkdir", percorso);
    if (chmod(percorso.c_str(), 0755) != 0) Fallisci("chmod", percorso);
}

void File(const std::string& percorso, std::string_view contenuto = {}) {
    const int fd = open(percorso.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fallisci("open", percorso);
    while (!contenuto.empty()) {
        const ssize_t n = write(fd, contenuto.data(), contenuto.size());
        if (n <= 0) {
            close(fd);
            Fallisci("write", percorso);
        }
        contenuto.remove_prefix(static_cast<std::size_t>(n));
    }
    fchmod(fd, 0644);
    close(fd);
}

void Data(const std::string& percorso, std::int64_t secondi) {
    const timespec tempi[2] = {{secondi, 0}, {secondi, 0}};
    if (utimensat(AT_FDCWD, percorso.c_str(), tempi, AT_SYMLINK_NOFOLLOW) != 0) Fallisci("utimensat", percorso);
}

void Collegamento(const std::string& bersaglio, const std::string& percorso) {
    if (symlink(bersaglio.c_str(), percorso.c_str()) != 0) Fallisci("symlink", percorso);
}

// A 30-byte ID3v1 slot: the text, then `riempimento` up to 30 bytes.
std::string Slot(std::string testo, char riempimento) {
    testo.resize(30, riempimento);
    return testo;
}

// Removes a tree, giving back the permissions a test took away first.
// It works relative to one open folder at a time, so very deep trees cost
// neither one file descriptor per level nor a path lookup per entry; each
// folder is read once, and the subfolders it holds are remembered, so a
// folder of thousands of folders is not read again after each of them.
void RimuoviAlbero(const std::string& radice) {
    chmod(radice.c_str(), 0755);
    int fd = open(radice.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    // Removes the files of the open folder and returns its subfolders.
    const auto svuota = [](int cartella) {
        std::vector<std::string> sotto;
        const int copia = dup(cartella);
        DIR* d = copia >= 0 ? fdopendir(copia) : nullptr;
        if (d == nullptr) {
            if (copia >= 0) close(copia);
            return sotto;
        }
        while (const dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            struct stat st {};
            if (fstatat(cartella, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
                sotto.emplace_back(e->d_name);
            else
                unlinkat(cartella, e->d_name, 0);
        }
        closedir(d);
        return sotto;
    };
    std::vector<std::string> discesa;               // names from the root down to `fd`
    std::vector<std::vector<std::string>> daFare{svuota(fd)};  // per level, the subfolders left
    for (;;) {
        if (!daFare.back().empty()) {
            const std::string cartella = std::move(daFare.back().back());
            daFare.back().pop_back();
            fchmodat(fd, cartella.c_str(), 0755, 0);
            const int figlia = openat(fd, cartella.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (figlia < 0) continue;
            close(fd);
            fd = figlia;
            discesa.push_back(cartella);
            daFare.push_back(svuota(fd));
            continue;
        }
        if (discesa.empty()) break;
        const int madre = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = madre;
        if (fd < 0) return;
        unlinkat(fd, discesa.back().c_str(), AT_REMOVEDIR);
        discesa.pop_back();
        daFare.pop_back();
    }
    close(fd);
    rmdir(radice.c_str());
}

bool ScriviTutto(int fd, std::string_view byte) {
    while (!byte.empty()) {
        const ssize_t n = write(fd, byte.data(), byte.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        byte.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Runs `preparazione` and then `corpo` in a child. The child's answer is a
// kind letter followed by a text: 'R' result, 'S' skip (with its reason),
// 'E' an exception.
std::optional<std::string> InFiglio(const std::function<std::string()>& preparazione,
                                    const std::function<std::string()>& corpo, std::string& motivo) {
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(tubo[0]);
        std::string risposta;
        try {
            const std::string perche = preparazione();
            risposta = perche.empty() ? "R" + corpo() : "S" + perche;
        } catch (const std::exception& e) {
            risposta = std::string("E") + e.what();
        } catch (...) {
            risposta = "Eunknown exception";
        }
        _exit(ScriviTutto(tubo[1], risposta) ? 0 : 1);
    }
    close(tubo[1]);
    std::string risposta;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(tubo[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        risposta.append(buffer, static_cast<std::size_t>(n));
    }
    close(tubo[0]);
    int stato = 0;
    while (waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0 || risposta.empty()) {
        ADD_FAILURE() << "the child process ended abnormally (status " << stato << ")";
        return std::string();
    }
    const char tipo = risposta[0];
    risposta.erase(0, 1);
    if (tipo == 'S') {
        motivo = risposta;
        return std::nullopt;
    }
    if (tipo == 'E') {
        ADD_FAILURE() << "the child process threw: " << risposta;
        return std::string();
    }
    return risposta;
}

std::string ConBarra(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

}  // namespace

// ---- Temporary folder -------------------------------------------------------------

CartellaTemporanea::CartellaTemporanea(const std::string& dove) {
    std::string modello = dove + "rubricanto-ostile-XXXXXX";
    if (mkdtemp(modello.data()) == nullptr) Fallisci("mkdtemp", modello);
    // Reachable by the unprivileged child of SenzaPrivilegi.
    chmod(modello.c_str(), 0755);
    m_percorso = modello + "/";
}

CartellaTemporanea::~CartellaTemporanea() {
    RimuoviAlbero(m_percorso.substr(0, m_percorso.size() - 1));
}

// ---- The tree ---------------------------------------------------------------------

std::string BloccoTag(std::string_view slot) {
    std::string b = "TAG";
    b += slot.substr(0, 125);
    b.resize(128, '\0');
    return b;
}

std::vector<FileAtteso> AlberoOstile::Attesi(bool soloMp3) const {
    std::vector<FileAtteso> r;
    for (const auto& f : file)
        if (!soloMp3 || f.mp3) r.push_back(f);
    return r;
}

const FileAtteso* AlberoOstile::Trova(const std::string& directory, const std::string& nome) const {
    for (const auto& f : file)
        if (f.directory == directory && f.nome == nome) return &f;
    return nullptr;
}

AlberoOstile CreaAlberoOstile(const std::string& dove, const OpzioniAlbero& opzioni) {
    AlberoOstile a;
    a.radice = ConBarra(dove) + "Ostile/";
    Cartella(a.radice);

    const auto finisceMp3 = [](const std::string& nome) {
        if (nome.size() < 4) return false;
        std::string coda = nome.substr(nome.size() - 4);
        for (char& c : coda) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return coda == ".mp3";
    };
    const auto aggiungi = [&](const std::string& directory, const std::string& nome, std::string_view contenuto,
                              const std::string& mostrato = {}) {
        File(directory + nome, contenuto);
        a.file.push_back({directory, nome, mostrato.empty() ? nome : mostrato, finisceMp3(nome)});
    };

    // Names that break fields, lines, markup and links, each with how a
    // list line shows it.
    struct Nome {
        std::string nome;
        std::string mostrato;
    };
    const std::vector<Nome> nomi = {
        {"a;b.mp3", ""},
        {"riga\nnuova.mp3", "riga nuova.mp3"},
        {"cr\rqui.mp3", "cr qui.mp3"},
        {"tab\tqui.mp3", "tab qui.mp3"},
        {"<meno>.mp3", ""},
        {"R&B.mp3", ""},
        {"virgolette \"x\".mp3", ""},
        {"#1 hit.mp3", ""},
        {"100%.mp3", ""},
        {"%41%2F.mp3", ""},
        {"?domanda=1&b=2.mp3", ""},
        {"  spazi davanti.mp3", ""},
        {"spazi dietro.mp3  ", ""},
        {"Citt\xe0 \xe8.mp3", ""},  // Latin-1, not UTF-8
        {"solo\xff\xfe.mp3", ""},
        {"del\x7f.mp3", "del .mp3"},
        {"sep\xe2\x80\xa8riga.mp3", "sep riga.mp3"},  // U+2028
        {"c1\xc2\x85nel.mp3", "c1 nel.mp3"},           // U+0085
        {"Maiuscolo.MP3", ""},
        {"senza estensione", ""},
        {std::string(251, 'L') + ".mp3", ""},  // 255 bytes
        {[] {
             std::string s;
             for (int i = 0; i < 125; ++i) s += "\xc3\xa8";
             return s + "x.mp3";  // 255 bytes, 130 characters
         }(),
         ""},
    };
    for (const auto& n : nomi) aggiungi(a.radice, n.nome, "x", n.mostrato);

    // Tags: hostile texts, fields holding ';', slots full of control
    // bytes, and every byte value.
    const std::string musica(300, 'm');
    aggiungi(a.radice, "tag ostile.mp3",
             musica + BloccoTag(Slot("Rock & <Roll> \"live\" #1 100%", ' ') + Slot("A;B;C", '\0') +
                                Slot("Perch\xe9 \xabno\xbb", ' ') + "2003" + "riga\r\nnuova\tx"));
    {
        static constexpr unsigned char kControlli[] = {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D};
        std::string slot;
        for (int i = 0; slot.size() < 125; ++i) {
            const int k = i % (31 + static_cast<int>(sizeof kControlli));
            slot += k < 31 ? static_cast<char>(k + 1) : static_cast<char>(kControlli[k - 31]);
        }
        aggiungi(a.radice, "controllo.mp3", musica + BloccoTag(slot));
    }
    for (int parte = 0; parte < 3; ++parte) {
        std::string slot;
        for (int b = 1 + parte * 125; b <= std::min(255, 125 + parte * 125); ++b) slot += static_cast<char>(b);
        if (parte == 2) slot += std::string(1, '\0') + "dopo lo zero";  // and the zero byte
        aggiungi(a.radice, "tutti-" + std::to_string(parte + 1) + ".mp3", BloccoTag(slot));
    }

    // Sizes and dates.
    aggiungi(a.radice, "vuoto.mp3", "");
    a.vuoto = a.radice + "vuoto.mp3";
    if (opzioni.fileEnorme) {
        const std::string p = a.radice + "enorme.mp3";
        const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        constexpr off_t kCinqueGiB = 5LL << 30;
        const std::string tag = BloccoTag("Enorme");
        if (fd >= 0 && ftruncate(fd, kCinqueGiB) == 0 &&
            pwrite(fd, tag.data(), tag.size(), kCinqueGiB - 128) == static_cast<ssize_t>(tag.size())) {
            close(fd);
            a.file.push_back({a.radice, "enorme.mp3", "enorme.mp3", true});
            a.enorme = p;
        } else {
            a.note.push_back(std::string("no 5 GiB sparse file: ") + std::strerror(errno));
            if (fd >= 0) close(fd);
            unlink(p.c_str());
        }
    }
    aggiungi(a.radice, "1970.mp3", "x");
    Data(a.radice + "1970.mp3", 1);
    aggiungi(a.radice, "2200.mp3", "x");
    Data(a.radice + "2200.mp3", 7258118401);  // 01/01/2200 00:00:01 UTC
    aggiungi(a.radice, "1969.mp3", "x");
    Data(a.radice + "1969.mp3", -1);

    // Links: to a file (recorded), to a folder, dangling, looping.
    Collegamento("R&B.mp3", a.radice + "collegato.mp3");
    a.file.push_back({a.radice, "collegato.mp3", "collegato.mp3", true});
    Collegamento("manca.mp3", a.radice + "rotto.mp3");
    Collegamento("anello2.mp3", a.radice + "anello1.mp3");
    Collegamento("anello1.mp3", a.radice + "anello2.mp3");

    // Stamps at the ends of time, linked from a tmpfs.
    struct statfs sfs {};
    if (statfs("/dev/shm", &sfs) == 0 && sfs.f_type == TMPFS_MAGIC && access("/dev/shm", W_OK) == 0) {
        a.fuoriAlbero = std::make_shared<CartellaTemporanea>("/dev/shm/");
        const std::pair<const char*, std::int64_t> estremi[] = {
            {"fine-del-tempo.mp3", std::numeric_limits<std::int64_t>::max()},
            {"prima-del-tempo.mp3", std::numeric_limits<std::int64_t>::min() + 1}};
        for (const auto& [nome, quando] : estremi) {
            const std::string vero = a.fuoriAlbero->Percorso() + nome;
            File(vero, "x");
            Data(vero, quando);
            Collegamento(vero, a.radice + nome);
            a.file.push_back({a.radice, nome, nome, true});
        }
    } else {
        a.note.push_back("no tmpfs at /dev/shm: no files dated at the ends of time");
    }

    // Hidden entries, a fifo and a socket.
    File(a.radice + ".nascosto.mp3", "x");
    Cartella(a.radice + ".nascosta");
    File(a.radice + ".nascosta/x.mp3", "x");
    if (mkfifo((a.radice + "tubo.mp3").c_str(), 0644) != 0) a.note.push_back("no fifo");
    {
        const std::string presa = a.radice + "presa.mp3";
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (presa.size() < sizeof indirizzo.sun_path && s >= 0) {
            std::memcpy(indirizzo.sun_path, presa.c_str(), presa.size() + 1);
            if (bind(s, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo) != 0)
                a.note.push_back(std::string("no socket: ") + std::strerror(errno));
        } else {
            a.note.push_back("no socket: path too long");
        }
        if (s >= 0) close(s);
    }

    // Folders with hostile names.
    const std::vector<Nome> cartelle = {
        {"Caff\xe8", ""}, {"cartella;#1 & <2>", ""}, {"nuova\nriga", ""}, {"%20 spazio ", ""},
        {std::string(255, 'D'), ""}};
    for (const auto& c : cartelle) {
        Cartella(a.radice + c.nome);
        aggiungi(a.radice + c.nome + "/", "dentro #" + std::to_string(&c - cartelle.data()) + ".mp3", "x");
    }
    Collegamento("Caff\xe8", a.radice + "cartella-link");
    Collegamento(a.radice + "manca", a.radice + "cartella-rotta");

    // A folder whose links lead back up: the walk must not follow them.
    Cartella(a.radice + "ciclo");
    Collegamento("..", a.radice + "ciclo/su");
    Collegamento(".", a.radice + "ciclo/qui");
    Collegamento(a.radice, a.radice + "ciclo/radice");
    aggiungi(a.radice + "ciclo/", "c.mp3", "x");

    // Folders as deep as PATH_MAX allows: the deepest file's full path is
    // PATH_MAX - 1 bytes long.
    {
        const std::string nomeFondo = "fondo.mp3";
        std::string p = a.radice + "profonda/";
        Cartella(p);
        int fd = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (fd >= 0 && p.size() + 2 + nomeFondo.size() <= PATH_MAX - 1) {
            // One level at a time, relative to the one above.
            if (mkdirat(fd, "p", 0755) != 0 || fchmodat(fd, "p", 0755, 0) != 0) Fallisci("mkdirat", p + "p");
            const int giu = openat(fd, "p", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = giu;
            p += "p/";
        }
        if (fd < 0) Fallisci("openat", p);
        close(fd);
        std::string fondo = nomeFondo;
        fondo.insert(0, PATH_MAX - 1 - p.size() - nomeFondo.size(), 'f');
        aggiungi(p, fondo, "x");
        a.profonda = p;
    }

    if (opzioni.senzaPermessi) {
        // A file nobody may read, with a tag: its facts are there, its tag is not.
        aggiungi(a.radice, "segreto.mp3", musica + BloccoTag("Segreto"));
        a.fileChiuso = a.radice + "segreto.mp3";
        chmod(a.fileChiuso.c_str(), 0);
        // A folder that can be listed but not entered.
        a.cartellaSenzaX = a.radice + "senza-x/";
        Cartella(a.cartellaSenzaX);
        aggiungi(a.cartellaSenzaX, "ignoto.mp3", musica + BloccoTag("Ignoto"));
        chmod(a.cartellaSenzaX.c_str(), 0444);
        // A folder that cannot be opened at all: the walk stops there.
        a.cartellaChiusa = a.radice + "zz-chiusa/";
        Cartella(a.cartellaChiusa);
        File(a.cartellaChiusa + "dentro.mp3", "x");
        chmod(a.cartellaChiusa.c_str(), 0);
    }
    return a;
}

// ---- Vanishing files ----------------------------------------------------------------

void FileSystemSvanente::Elenca(const std::string& directory, std::vector<std::string>& file,
                                std::vector<std::string>& sottodirectory) {
    m_vero.Elenca(directory, file, sottodirectory);
    Svanisci(directory, file);
}

int FileSystemSvanente::Accesso::Elenca(const std::string& directory, std::vector<std::string>& file,
                                        std::vector<std::string>& sottodirectory, std::vector<char>& buffer,
                                        const std::function<bool()>& fermo) const {
    const int fd = AccessoCartelle::Elenca(directory, file, sottodirectory, buffer, fermo);
    m_madre.Svanisci(directory, file);
    return fd;
}

std::unique_ptr<LetturaCammino> FileSystemSvanente::Anticipa(const PianoLettura& piano) {
    return AnticipaLettura(piano, m_accesso);
}

void FileSystemSvanente::Svanisci(const std::string& directory, const std::vector<std::string>& file) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& nome : file) {
        const std::string percorso = directory + nome;
        if ((m_vittime.count(percorso) || m_fifo.count(percorso)) && unlink(percorso.c_str()) == 0) {
            svaniti.push_back(percorso);
            // A fifo of the same date whenever it is made: two walks of two
            // such trees give the same records.
            static const struct timespec kData[2] = {{1054130586, 0}, {1054130586, 0}};
            if (m_fifo.count(percorso) && mkfifo(percorso.c_str(), 0644) == 0)
                utimensat(AT_FDCWD, percorso.c_str(), kData, AT_SYMLINK_NOFOLLOW);
        }
    }
}

// ---- Child processes ----------------------------------------------------------------

std::optional<std::string> SenzaPrivilegi(const std::function<std::string()>& corpo, std::string& motivo) {
    const auto lascia = []() -> std::string {
        if (geteuid() != 0) return {};
        if (setgroups(0, nullptr) != 0 || setresgid(kNessunGruppo, kNessunGruppo, kNessunGruppo) != 0 ||
            setresuid(kNessuno, kNessuno, kNessuno) != 0)
            return std::string("cannot drop root privileges to 65534: ") + std::strerror(errno);
        if (geteuid() == 0) return "still root after setresuid";
        return {};
    };
    return InFiglio(lascia, corpo, motivo);
}

void ConsegnaANessuno(const std::string& percorso) {
    if (geteuid() != 0) return;
    lchown(percorso.c_str(), kNessuno, kNessunGruppo);
    std::error_code e;
    for (auto it = fs::recursive_directory_iterator(percorso, e); !e && it != fs::recursive_directory_iterator();
         it.increment(e))
        lchown(it->path().c_str(), kNessuno, kNessunGruppo);
}

std::optional<std::string> SuTmpfsPiccolo(const std::string& dove, std::size_t byte,
                                          const std::function<std::string()>& corpo, std::string& motivo) {
    const auto monta = [&]() -> std::string {
        if (unshare(CLONE_NEWNS) != 0) {
            // Without privileges, a user namespace of its own may still
            // allow a private mount.
            const std::string perche = std::strerror(errno);
            const uid_t uid = getuid();
            const gid_t gid = getgid();
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return "no mount namespace here (unshare: " + perche + "; as a user namespace: " +
                       std::strerror(errno) + ")";
            const auto scrivi = [](const char* file, const std::string& testo) {
                const int fd = open(file, O_WRONLY | O_CLOEXEC);
                const bool ok = fd >= 0 && ScriviTutto(fd, testo);
                if (fd >= 0) close(fd);
                return ok;
            };
            if (!scrivi("/proc/self/setgroups", "deny") ||
                !scrivi("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !scrivi("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                return std::string("cannot map the user namespace: ") + std::strerror(errno);
        }
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            const int codice = errno;
            return std::string("cannot make mounts private") +
                   (codice == EINVAL ? " (/ is no mount point, as in a chroot): " : ": ") + std::strerror(codice);
        }
        const std::string opzioni = "size=" + std::to_string(byte) + ",mode=0777";
        if (mount("tmpfs", dove.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opzioni.c_str()) != 0)
            return std::string("mounting a tmpfs is not permitted here: ") + std::strerror(errno);
        return {};
    };
    return InFiglio(monta, corpo, motivo);
}

std::string ConLimiteFile(std::uint64_t byte, const std::function<std::string()>& corpo) {
    const auto limita = [byte]() -> std::string {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{static_cast<rlim_t>(byte), static_cast<rlim_t>(byte)};
        if (setrlimit(RLIMIT_FSIZE, &limite) != 0) return std::string("setrlimit: ") + std::strerror(errno);
        return {};
    };
    std::string motivo;
    auto r = InFiglio(limita, corpo, motivo);
    if (!r) {
        ADD_FAILURE() << "cannot limit the file size: " << motivo;
        return {};
    }
    return *r;
}

}  // namespace rubricanto::test
