#pragma once

// Raw file records: one VoceFile per found file, ten fields each.

#include "core/arena.h"
#include "core/traduzione.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

class Collazione;
class Squadra;

inline constexpr int NUMERO_CAMPI = 10;

// The ten field names, positions 1 to 10 of a record (index 0 here is 1).
// They are what a list's header line, the settings (FASE3_CONTENUTI) and
// rubricanto-batch's --link hold, in every language; the windows show each
// under its label in the user's language (Traduci).
inline constexpr std::array<std::string_view, NUMERO_CAMPI> NOMI_CAMPI = {
    DA_TRADURRE("Motore", "Nome file"), DA_TRADURRE("Motore", "Dimensione"), DA_TRADURRE("Motore", "Data creazione"),
    DA_TRADURRE("Motore", "Percorso"),  DA_TRADURRE("Motore", "Volume"),     DA_TRADURRE("Motore", "Titolo"),
    DA_TRADURRE("Motore", "Artista"),   DA_TRADURRE("Motore", "Album"),      DA_TRADURRE("Motore", "Anno"),
    DA_TRADURRE("Motore", "Commento")};

enum Campo : int {
    CampoNome = 1,
    CampoDimensione = 2,
    CampoData = 3,
    CampoPercorso = 4,
    CampoVolume = 5,
    CampoTitolo = 6,
    CampoArtista = 7,
    CampoAlbum = 8,
    CampoAnno = 9,
    CampoCommento = 10,
};

// One raw record. Fields keep their true values even when they hold ';':
// the joined form (each field followed by ';') is only what ordering
// compares and what a plain line of the record looks like.
struct VoceFile {
    std::array<std::string, NUMERO_CAMPI> campi;

    // Field k, 1 to 10.
    const std::string& Campo(int k) const { return campi[static_cast<std::size_t>(k - 1)]; }
    std::string& Campo(int k) { return campi[static_cast<std::size_t>(k - 1)]; }
    std::string Riga() const;
};

// A record as stored: views into the list's own storage.
class VistaVoce {
public:
    VistaVoce() = default;
    VistaVoce(const char* dati, const std::vector<std::string_view>* percorsi) : m_dati(dati), m_percorsi(percorsi) {}

    // Field k, 1 to 10; empty outside that range.
    std::string_view Campo(int k) const;
    // The joined line: every field followed by ';'.
    std::string Riga() const;
    void Riga(std::string& out) const;
    void Campi(std::array<std::string_view, NUMERO_CAMPI>& out) const;
    VoceFile Copia() const;

private:
    const char* m_dati = nullptr;
    const std::vector<std::string_view>* m_percorsi = nullptr;
};

// The ordered list of raw records, with a sorted mode.
//
// Sorted mode keeps the records in ascending order of their joined line,
// compared case-insensitively by the user's locale (ties broken by the
// exact bytes), and drops a new record identical to one already present
// (identical records already there stay: sorting never removes lines).
// Records added in sorted mode are gathered and merged in one pass by
// Consolida, which the walk calls at its end, so adding n records costs
// O(n log n), not O(n^2); the readers see them from then on.
//
// The folder path, the same for every file of a folder, is stored once per
// run of consecutive records that share it.
class ElencoFile {
public:
    ElencoFile() = default;
    ElencoFile(const ElencoFile&) = delete;
    ElencoFile& operator=(const ElencoFile&) = delete;

    void Aggiungi(const VoceFile& voce);
    void Aggiungi(const std::array<std::string_view, NUMERO_CAMPI>& campi);

    // Sorted mode on sorts what is present; off leaves the order as it is.
    void ImpostaOrdinato(bool ordinato, const Collazione* collazione);
    bool Ordinato() const { return m_ordinato; }

    std::size_t Conta() const;
    bool Vuoto() const { return Conta() == 0; }
    VistaVoce operator[](std::size_t i) const;
    // Where record i is stored: the same address until Svuota, wherever
    // the record moves in the order.
    const char* Dati(std::size_t i) const;
    // The record stored at `dati` (from Dati).
    VistaVoce Vista(const char* dati) const { return VistaVoce(dati, &m_percorsi); }
    void Svuota();

    // Merges the records added in sorted mode since the last call. With
    // `squadra`, the sort keys are made on several threads.
    void Consolida(Squadra* squadra = nullptr);
    // Records added in sorted mode and not merged yet.
    std::size_t InAttesa() const { return m_inAttesa.size(); }

private:
    void Ordina(std::vector<const char*>& voci, std::size_t presenti, Squadra* squadra) const;

    Arena m_arena;
    std::vector<const char*> m_voci;
    std::vector<const char*> m_inAttesa;
    std::vector<std::string_view> m_percorsi;
    bool m_ordinato = false;
    const Collazione* m_collazione = nullptr;
};

// The full path of the file behind record i: its path followed by its
// name; "" when i is not an index of the list.
std::string PercorsoCompletoFile(const ElencoFile& elenco, std::int64_t i);

}  // namespace rubricanto
