#pragma once

// A search through the created list, off the face's thread: the lines that
// hold a text, letter case and accents ignored (Piegatura), every column of
// the line (its whole text). The lines are read in blocks by several
// threads; the matches reach the face in the list's order, the first ones
// as soon as the blocks before them are read, so the first page shows long
// before the last block is done. While it runs the list must not change.

#include "core/lista_creata.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rubricanto {

class RicercaLista {
public:
    // Lines a block: small enough that the first ones come at once.
    static constexpr std::size_t RigheBlocco = 8192;

    // Starts looking for `testo` (as typed: it is folded here) in the lines
    // from `inizio` to the end of `lista`, with `thread` threads (0: one per
    // processor, at most 8); returns at once. An empty text, or one that
    // folds to nothing, matches every line.
    RicercaLista(const ListaCreata& lista, std::string_view testo, std::size_t inizio = 0, unsigned thread = 0);
    // Stops the threads and waits for them.
    ~RicercaLista();
    RicercaLista(const RicercaLista&) = delete;
    RicercaLista& operator=(const RicercaLista&) = delete;

    // Appends to `trovate` the lines found since the last call, in the
    // list's order; true once every line was read and all were handed over.
    bool Raccogli(std::vector<std::size_t>& trovate);
    // Waits until every line was read.
    void Attendi();

    // Whether `riga`, folded into `appoggio`, holds the folded `cercato`.
    static bool Contiene(std::string_view riga, std::string_view cercato, std::string& appoggio);

private:
    void Lavora();

    const ListaCreata& m_lista;
    const std::string m_cercato;  // folded
    const std::size_t m_inizio;
    const std::size_t m_blocchi;
    std::atomic<std::size_t> m_prossimo{0};  // the next block to read
    std::atomic<bool> m_fermo{false};

    std::mutex m_mutex;  // guards what follows
    std::vector<std::vector<std::size_t>> m_trovate;  // by block
    std::vector<char> m_letto;                         // by block
    std::size_t m_consegnati = 0;                      // blocks handed over

    std::vector<std::thread> m_thread;
};

}  // namespace rubricanto
