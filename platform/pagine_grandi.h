#pragma once

// Transparent huge pages for the memory the programs' allocator takes.

namespace rubricanto {

// A walk over a million files fills a few hundred MiB with names and lines,
// and every first touch of a 4 KiB page is a page fault, dearest under
// virtualisation. On systems that give transparent huge pages only where
// asked ("madvise"), the memory mimalloc takes from the system is asked for
// them, and a fault brings in 2 MiB at once (bench/README.md gives the
// measurement). Where they are off, pages stay 4 KiB as before;
// MIMALLOC_LARGE_OS_PAGES, when the user sets it, has the last word. Called
// first thing in each program's main(); does nothing in a program built
// without mimalloc.
void ChiediPagineGrandi();

}  // namespace rubricanto
