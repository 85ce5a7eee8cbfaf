// The floor of the tag reading: the least any reader of the tags must do
// over a tree, for the benchmarks to measure against. The walk (getdents64,
// no hidden entries, links to folders not followed) lists the files with the
// extension; then each file is opened, looked at (fstat), its first block
// read (and with --coda its last block too, for the formats whose tag may be
// at the end) and closed, by THREADS threads taking the files in turn. Prints
// the number of files and of bytes read.
//
//     rubricanto-pavimento-tag DIRECTORY EXTENSION [--coda] [--thread N] [--blocco BYTE]

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <thread>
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

bool ConEstensione(const char* nome, const std::string& estensione) {
    const std::size_t l = std::strlen(nome);
    return l > estensione.size() && nome[l - estensione.size() - 1] == '.' &&
           strcasecmp(nome + l - estensione.size(), estensione.c_str()) == 0;
}

// Every file under `radice` with the extension, as full paths.
std::vector<std::string> Elenco(const std::string& radice, const std::string& estensione) {
    std::vector<std::string> file;
    std::vector<std::string> pila{radice};
    std::vector<char> buffer(1u << 16);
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
                if (v->d_type == DT_DIR)
                    pila.push_back(cartella + v->d_name + '/');
                else if (v->d_type == DT_REG && ConEstensione(v->d_name, estensione))
                    file.push_back(cartella + v->d_name);
            }
        }
        close(fd);
    }
    return file;
}

// Opens, looks at, reads the first (and last) block of, and closes one file;
// the bytes read.
long Leggi(const std::string& percorso, bool coda, std::vector<char>& blocco) {
    const int f = open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (f < 0) return 0;
    long letti = 0;
    struct stat st {};
    if (fstat(f, &st) == 0) {
        const ssize_t n = pread(f, blocco.data(), blocco.size(), 0);
        if (n > 0) letti += n;
        const auto b = static_cast<off_t>(blocco.size());
        if (coda && st.st_size > b) {
            const off_t da = st.st_size - b > b ? st.st_size - b : b;
            const ssize_t m = pread(f, blocco.data(), static_cast<std::size_t>(st.st_size - da), da);
            if (m > 0) letti += m;
        }
    }
    close(f);
    return letti;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: rubricanto-pavimento-tag DIRECTORY ESTENSIONE [--coda] [--thread N] [--blocco BYTE]\n");
        return 2;
    }
    bool coda = false;
    unsigned thread = 1;
    std::size_t dimensione = 4096;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--coda") == 0) coda = true;
        else if (std::strcmp(argv[i], "--thread") == 0 && i + 1 < argc) thread = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--blocco") == 0 && i + 1 < argc) dimensione = static_cast<std::size_t>(std::atol(argv[++i]));
    }
    if (thread < 1) thread = 1;
    std::string radice = argv[1];
    if (radice.empty() || radice.back() != '/') radice += '/';
    const std::vector<std::string> file = Elenco(radice, argv[2]);
    std::atomic<std::size_t> prossimo{0};
    std::atomic<long> byte{0};
    auto lavora = [&] {
        std::vector<char> blocco(dimensione);
        long miei = 0;
        for (std::size_t i; (i = prossimo.fetch_add(1)) < file.size();) miei += Leggi(file[i], coda, blocco);
        byte += miei;
    };
    std::vector<std::thread> altri;
    for (unsigned t = 1; t < thread; ++t) altri.emplace_back(lavora);
    lavora();
    for (std::thread& t : altri) t.join();
    std::printf("%zu file, %ld byte\n", file.size(), byte.load());
    return 0;
}
