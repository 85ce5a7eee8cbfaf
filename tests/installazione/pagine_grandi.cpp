// Linked as the programs are, with mimalloc, and asking at start, as they
// do, for transparent huge pages. Fills a few MiB in small blocks, as a
// walk fills its list, and reads how much of the process's memory came in
// huge pages.
//   pagine_grandi [--nessuna]
// Without arguments at least one huge page is expected; with --nessuna
// (run with MIMALLOC_LARGE_OS_PAGES=0) none. Exit 77 (skipped) where the
// system's huge pages are off, with --nessuna where they are always on, and
// where mimalloc does not serve malloc (a build with a sanitizer's flags:
// its allocator takes malloc's place).

#include "platform/pagine_grandi.h"

#include <mimalloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSaltato = 77;

std::string ModoPagineGrandi() {
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string riga;
    std::getline(f, riga);
    const auto a = riga.find('[');
    const auto b = riga.find(']');
    if (a == std::string::npos || b == std::string::npos || b < a) return {};
    return riga.substr(a + 1, b - a - 1);
}

long KibInPagineGrandi() {
    std::ifstream f("/proc/self/smaps_rollup");
    std::string riga;
    while (std::getline(f, riga)) {
        if (riga.rfind("AnonHugePages:", 0) == 0) {
            std::istringstream valore(riga.substr(std::strlen("AnonHugePages:")));
            long kib = -1;
            valore >> kib;
            return kib;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    rubricanto::ChiediPagineGrandi();
    const bool nessuna = argc > 1 && std::strcmp(argv[1], "--nessuna") == 0;
    const std::string modo = ModoPagineGrandi();
    if (modo.empty() || modo == "never" || (nessuna && modo == "always")) {
        std::printf("transparent huge pages: %s; nothing to check\n", modo.empty() ? "unknown" : modo.c_str());
        return kSaltato;
    }

    std::vector<std::unique_ptr<char[]>> blocchi;
    for (int i = 0; i < 48 * 1024; ++i) {
        blocchi.emplace_back(new char[256]);
        std::memset(blocchi.back().get(), i & 0xFF, 256);
    }
    if (!mi_is_in_heap_region(blocchi.back().get())) {
        std::printf("transparent huge pages: %s; malloc is not mimalloc's here: nothing to check\n", modo.c_str());
        return kSaltato;
    }
    const long kib = KibInPagineGrandi();
    std::printf("transparent huge pages: %s; AnonHugePages: %ld KiB\n", modo.c_str(), kib);
    if (kib < 0) return 1;
    return nessuna ? (kib == 0 ? 0 : 1) : (kib > 0 ? 0 : 1);
}
