#pragma once

// What a walk has done so far, as both faces show it while it runs: the
// files found, the folders visited, the folder being walked and the time
// taken. The walk tells it through Avanzamento; a face looks at it from its
// own thread as often as it shows it.

#include "core/orologio_locale.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace rubricanto {

struct StatoCammino {
    std::uint64_t file = 0;      // files recorded
    std::uint64_t cartelle = 0;  // folders visited
    std::string cartella;        // the folder being walked; empty before the first
    std::chrono::milliseconds trascorso{0};
};

// Counts what the walk tells, on the walk's thread; Stato() may be asked
// from any thread meanwhile. Counting a file costs one atomic addition.
class ContatoreCammino {
public:
    explicit ContatoreCammino(const Orologio& orologio) : m_orologio(orologio) {}

    // The walk starts now: everything back to zero.
    void Inizia();
    void Cartella(const std::string& percorso);
    void File() { m_file.fetch_add(1, std::memory_order_relaxed); }
    StatoCammino Stato() const;

private:
    const Orologio& m_orologio;
    std::atomic<std::uint64_t> m_file{0};
    std::atomic<std::uint64_t> m_cartelle{0};
    std::atomic<std::int64_t> m_inizio{0};  // Orologio::Monotono() at the start, in ms
    mutable std::mutex m_mutex;             // guards m_cartella
    std::string m_cartella;
};

// The texts both faces show, numbers with the locale's thousands separator.
std::string TestoFileTrovati(std::uint64_t file, const Locale& locale);
std::string TestoCartelleVisitate(std::uint64_t cartelle, const Locale& locale);
std::string TestoCartellaInCorso(const std::string& cartella);
// "Tempo trascorso: 0:05", or with hours "1:02:03".
std::string TestoTempoTrascorso(std::chrono::milliseconds trascorso);
// "0:05", "12:34", "1:02:03".
std::string Durata(std::chrono::milliseconds trascorso);
// A number with the thousands separator between groups of three digits.
std::string NumeroConMigliaia(std::uint64_t n, const Locale& locale);

// The command line's one line: "1.234 file trovati, 56 cartelle, 0:05 - FOLDER",
// within `colonne` characters: the folder is cut in its middle to fit.
std::string RigaAvanzamento(const StatoCammino& stato, const Locale& locale, std::size_t colonne);

// `testo` within `massimo` characters: cut in its middle, where "…" stands
// for what was left out (a path keeps its start and its end).
std::string TagliaInMezzo(const std::string& testo, std::size_t massimo);

}  // namespace rubricanto
