/*
 * Counts a walk's progress on one thread and turns it into display texts on another. The walk's
 * side bumps relaxed atomic counters and stores the folder path under a mutex, and Stato copies it
 * all into a plain StatoCammino. Inizia has to come first, because elapsed time is measured from
 * the start it stores. The text functions translate their model before Componi fills in the
 * values.
 */
#include "core/stato_cammino.h"

#include "core/data_ora.h"
#include "core/testo.h"
#include "core/traduzione.h"

namespace rubricanto {

void ContatoreCammino::Inizia() {
    m_file.store(0, std::memory_order_relaxed);
    m_cartelle.store(0, std::memory_order_relaxed);
    m_inizio.store(m_orologio.Monotono().count(), std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_cartella.clear();
}

void ContatoreCammino::Cartella(const std::string& percorso) {
    m_cartelle.fetch_add(1, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_cartella = percorso;
}

// The fields are read one after another, so a copy taken while the walk runs may pair a new folder
// count with the previous folder's path.
StatoCammino ContatoreCammino::Stato() const {
    StatoCammino s;
    s.file = m_file.load(std::memory_order_relaxed);
    s.cartelle = m_cartelle.load(std::memory_order_relaxed);
    // An Inizia running meanwhile can store a start later than the time read here; the negative
    // difference then counts as zero.
    const std::int64_t trascorsi = m_orologio.Monotono().count() - m_inizio.load(std::memory_order_relaxed);
    s.trascorso = std::chrono::milliseconds(trascorsi > 0 ? trascorsi : 0);
    const std::lock_guard<std::mutex> lock(m_mutex);
    s.cartella = m_cartella;
    return s;
}

std::string NumeroConMigliaia(std::uint64_t n, const Locale& locale) {
    return NumeroConMigliaia(n, locale.SeparatoreMigliaia());
}

// Fractions of a second are dropped. 3723 s gives 1 hour, 62 % 60 = 2 minutes and 3 seconds, so
// "1:02:03"; minutes are padded only after hours.
std::string Durata(std::chrono::milliseconds trascorso) {
    const auto secondi = std::chrono::duration_cast<std::chrono::seconds>(trascorso).count();
    const auto due = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    const long long ore = secondi / 3600;
    const long long minuti = secondi / 60 % 60;
    if (ore > 0) return std::to_string(ore) + ":" + due(minuti) + ":" + due(secondi % 60);
    return std::to_string(minuti) + ":" + due(secondi % 60);
}

std::string TestoFileTrovati(std::uint64_t file, const Locale& locale) {
    return Componi(Traduci("Motore", "File trovati: %1"), {NumeroConMigliaia(file, locale)});
}

std::string TestoCartelleVisitate(std::uint64_t cartelle, const Locale& locale) {
    return Componi(Traduci("Motore", "Cartelle visitate: %1"), {NumeroConMigliaia(cartelle, locale)});
}

std::string TestoCartellaInCorso(const std::string& cartella) {
    return Componi(Traduci("Motore", "Cartella: %1"), {Utf8Sicuro(cartella)});
}

std::string TestoTempoTrascorso(std::chrono::milliseconds trascorso) {
    return Componi(Traduci("Motore", "Tempo trascorso: %1"), {Durata(trascorso)});
}

// The "…" takes one character and an odd one left over goes to the end: "abcdefghij" within 6
// keeps 2 and 3, giving "ab…hij".
std::string TagliaInMezzo(const std::string& testo, std::size_t massimo) {
    const std::size_t lunghezza = LunghezzaCaratteri(testo);
    if (lunghezza <= massimo) return testo;
    if (massimo == 0) return {};
    const std::size_t prima = (massimo - 1) / 2;
    const std::size_t dopo = massimo - 1 - prima;
    std::string r(PrimiCaratteri(testo, prima));
    r += "…";
    // The last `dopo` characters: skip the first lunghezza - dopo.
    std::size_t pos = 0;
    // Stepping by whole characters keeps the cut from splitting a UTF-8 sequence.
    for (std::size_t saltati = 0; saltati < lunghezza - dopo; ++saltati) LeggiCarattere(testo, pos);
    r += testo.substr(pos);
    return r;
}

std::string RigaAvanzamento(const StatoCammino& stato, const Locale& locale, std::size_t colonne) {
    std::string riga = Componi(
        Traduci("Motore", "%1 file trovati, %2 cartelle, %3"),
        {NumeroConMigliaia(stato.file, locale), NumeroConMigliaia(stato.cartelle, locale), Durata(stato.trascorso)});
    if (stato.cartella.empty()) return std::string(PrimiCaratteri(riga, colonne));
    riga += " - ";
    const std::size_t occupati = LunghezzaCaratteri(riga);
    // Without this return, colonne - occupati could wrap round to a huge width.
    if (occupati >= colonne) return std::string(PrimiCaratteri(riga, colonne));
    // A folder name may hold a line break, which would split the single line, so controls become
    // blanks before the cut.
    return riga + TagliaInMezzo(SenzaControlli(Utf8Sicuro(stato.cartella)), colonne - occupati);
}

}  // namespace rubricanto
