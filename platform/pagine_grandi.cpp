// Compiled into each program that links rubricanto_allocatore.

#include "platform/pagine_grandi.h"

#ifdef RUBRICANTO_CON_MIMALLOC

#include <mimalloc.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace rubricanto {

namespace {

// Asks for huge pages over the mapping that holds `indirizzo`.
void PagineGrandiSu(const void* indirizzo) {
    std::ifstream mappe("/proc/self/maps");
    const auto a = reinterpret_cast<std::uintptr_t>(indirizzo);
    std::string riga;
    while (std::getline(mappe, riga)) {
        // "start-end perms ...", both in hexadecimal.
        char* resto = nullptr;
        const std::uintptr_t inizio = std::strtoull(riga.c_str(), &resto, 16);
        if (*resto != '-') continue;
        const std::uintptr_t fine = std::strtoull(resto + 1, nullptr, 16);
        if (inizio <= a && a < fine) {
            madvise(reinterpret_cast<void*>(inizio), fine - inizio, MADV_HUGEPAGE);
            return;
        }
    }
}

}  // namespace

// mimalloc reads the option each time it takes memory from the system, but
// it starts before the program: by now the main thread already has its
// first segment, where the list begins, so that one is asked for here.
void ChiediPagineGrandi() {
    if (std::getenv("MIMALLOC_LARGE_OS_PAGES") != nullptr) return;
    mi_option_enable(mi_option_large_os_pages);
    void* primo = std::malloc(16);
    PagineGrandiSu(primo);
    std::free(primo);
}

}  // namespace rubricanto

#else

namespace rubricanto {

void ChiediPagineGrandi() {}

}  // namespace rubricanto

#endif
