// Built into the programs linked with mimalloc (see rubricanto_allocatore).
//
// A walk over a million files fills a few hundred MiB with names and lines,
// and every first touch of a 4 KiB page is a page fault: under
// virtualisation, where a fault costs most, they took a tenth of the run.
// On systems whose transparent huge pages are given only where asked for
// ("madvise"), the memory mimalloc takes from the system is therefore asked
// for them, and a fault brings in 2 MiB at once. Where they are off, pages
// stay 4 KiB as before. MIMALLOC_LARGE_OS_PAGES, when the user sets it, has
// the last word.

#include <mimalloc.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Asks for huge pages over the mapping that holds `indirizzo`.
void ChiediPagineGrandi(const void* indirizzo) {
    std::FILE* mappe = std::fopen("/proc/self/maps", "re");
    if (mappe == nullptr) return;
    const auto a = reinterpret_cast<std::uintptr_t>(indirizzo);
    char riga[512];
    while (std::fgets(riga, sizeof riga, mappe) != nullptr) {
        unsigned long inizio = 0;
        unsigned long fine = 0;
        if (std::sscanf(riga, "%lx-%lx", &inizio, &fine) == 2 && inizio <= a && a < fine) {
            madvise(reinterpret_cast<void*>(inizio), fine - inizio, MADV_HUGEPAGE);
            break;
        }
    }
    std::fclose(mappe);
}

// mimalloc reads this option each time it takes memory from the system, but
// it starts before the program's own initialisers: by now the main thread
// already has its first segment, where most of the list is stored, and it
// is asked for here.
[[maybe_unused]] const bool g_pagineGrandi = [] {
    if (std::getenv("MIMALLOC_LARGE_OS_PAGES") != nullptr) return false;
    mi_option_enable(mi_option_large_os_pages);
    void* primo = std::malloc(16);
    ChiediPagineGrandi(primo);
    std::free(primo);
    return true;
}();

}  // namespace
