// The floor: the shortest single-thread walk that lists what Rubricanto
// lists, for the benchmarks to measure against. getdents64 and fstatat, one
// line per *.mp3 file (name, size, local date and time, folder), no sorting,
// no hidden entries, links to folders not followed.
//
//     rubricanto-pavimento DIRECTORY [--coda] > list
//
// With --coda each file is opened and its last 128 bytes are read too (the
// ID3v1 block), and the line ends with the tag's first three bytes.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct VoceKernel {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

bool Mp3(const char* nome) {
    const std::size_t l = std::strlen(nome);
    return l >= 4 && nome[l - 4] == '.' && (nome[l - 3] | 0x20) == 'm' && (nome[l - 2] | 0x20) == 'p' &&
           nome[l - 1] == '3';
}

class Uscita {
public:
    ~Uscita() { Svuota(); }
    void Scrivi(const char* p, std::size_t n) {
        if (m_buffer.size() + n > (1u << 20)) Svuota();
        m_buffer.append(p, n);
    }
    void Svuota() {
        std::size_t fatto = 0;
        while (fatto < m_buffer.size()) {
            const ssize_t n = write(STDOUT_FILENO, m_buffer.data() + fatto, m_buffer.size() - fatto);
            if (n <= 0) break;
            fatto += static_cast<std::size_t>(n);
        }
        m_buffer.clear();
    }

private:
    std::string m_buffer;
};

void Riga(Uscita& u, const char* nome, const struct stat& st, const std::string& cartella, const char* tag) {
    std::tm tm {};
    const std::time_t t = st.st_mtim.tv_sec;
    localtime_r(&t, &tm);
    char riga[64];
    const int n = std::snprintf(riga, sizeof riga, ";%lld;%04d-%02d-%02d %02d:%02d:%02d;",
                                static_cast<long long>(st.st_size), tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                tm.tm_hour, tm.tm_min, tm.tm_sec);
    u.Scrivi(nome, std::strlen(nome));
    u.Scrivi(riga, static_cast<std::size_t>(n));
    u.Scrivi(cartella.data(), cartella.size());
    if (tag != nullptr) u.Scrivi(tag, 3);
    u.Scrivi("\n", 1);
}

void File(Uscita& u, int fd, const char* nome, const std::string& cartella, bool coda) {
    struct stat st {};
    if (!coda) {
        if (fstatat(fd, nome, &st, 0) == 0) Riga(u, nome, st, cartella, nullptr);
        return;
    }
    const int f = openat(fd, nome, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (f < 0) return;
    char blocco[128] = {};
    if (fstat(f, &st) == 0) {
        if (st.st_size >= 128) {
            if (pread(f, blocco, sizeof blocco, st.st_size - 128) != 128) std::memset(blocco, 0, sizeof blocco);
        }
        Riga(u, nome, st, cartella, blocco);
    }
    close(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: rubricanto-pavimento DIRECTORY [--coda]\n");
        return 2;
    }
    tzset();
    const bool coda = argc > 2 && std::strcmp(argv[2], "--coda") == 0;
    std::string radice = argv[1];
    if (radice.empty() || radice.back() != '/') radice += '/';
    std::vector<std::string> pila{radice};
    std::vector<char> buffer(1u << 16);
    Uscita u;
    while (!pila.empty()) {
        const std::string cartella = std::move(pila.back());
        pila.pop_back();
        const int fd = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        for (;;) {
            const long letti = getdents64(fd, buffer.data(), buffer.size());
            if (letti <= 0) break;
            for (long pos = 0; pos < letti;) {
                const auto* v = reinterpret_cast<const VoceKernel*>(buffer.data() + pos);
                pos += v->d_reclen;
                if (v->d_name[0] == '.') continue;
                unsigned char tipo = v->d_type;
                if (tipo == DT_LNK || tipo == DT_UNKNOWN) {
                    struct stat st {};
                    if (fstatat(fd, v->d_name, &st, 0) != 0) continue;
                    if (tipo == DT_LNK && !S_ISREG(st.st_mode)) continue;
                    tipo = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
                }
                if (tipo == DT_DIR)
                    pila.push_back(cartella + v->d_name + '/');
                else if (tipo == DT_REG && Mp3(v->d_name))
                    File(u, fd, v->d_name, cartella, coda);
            }
        }
        close(fd);
    }
    return 0;
}
