// Built into the programs linked with mimalloc (see rubricanto_allocatore).
//
// A walk over a million files fills a few hundred MiB with names and lines,
// and every first touch of a 4 KiB page is a page fault, dearest under
// virtualisation. On systems that give transparent huge pages only where
// asked ("madvise"), the memory mimalloc takes from the system is therefore
// asked for them, and a fault brings in 2 MiB at once. Where they are off,
// pages stay 4 KiB as before. MIMALLOC_LARGE_OS_PAGES, when the user sets
// it, has the last word.

#include <mimalloc.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Asks for huge pages over the mapping that holds `indirizzo`.
void ChiediPagineGrandi(const void* indirizzo) {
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

// mimalloc reads this option each time it takes memory from the system, but
// it starts before the program's own initialisers: by now the main thread
// already has its first segment, where the list begins, so that one is
// asked for here.
[[maybe_unused]] const bool g_pagineGrandi = [] {
    if (std::getenv("MIMALLOC_LARGE_OS_PAGES") != nullptr) return false;
    mi_option_enable(mi_option_large_os_pages);
    void* primo = std::malloc(16);
    ChiediPagineGrandi(primo);
    std::free(primo);
    return true;
}();

}  // namespace
