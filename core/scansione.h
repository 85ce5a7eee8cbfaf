#pragma once

// The directory walk that fills ElencoFile.

#include "core/ambiente.h"
#include "core/archivio.h"
#include "core/maschere.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

inline constexpr std::string_view TESTO_ESTRAZIONE = "Estrazione dati in corso...";

// Sorts texts case-insensitively by the locale, ties by their bytes.
void OrdinaTesti(std::vector<std::string>& testi, const Collazione& collazione);

// Sorts the subfolder names of a listing in the order the walk visits them:
// as the texts "[" + name + "]", so a name that begins another one followed
// by a blank or punctuation ("Rock" and "Rock 2") comes after it.
void OrdinaSottodirectory(std::vector<std::string>& nomi, const Collazione& collazione);

// The file names of a listing that match the mask list ("*.mp3;*.wav;"):
// one entry per match of every pattern, sorted.
std::vector<std::string> FiltraFile(const std::vector<std::string>& file, std::string_view maschere,
                                    const Collazione& collazione);
// The same, taking the names it keeps out of `file`.
std::vector<std::string> FiltraFile(std::vector<std::string>&& file, std::string_view maschere,
                                    const Collazione& collazione);

class Scansione {
public:
    Scansione(Archivio& archivio, Ambiente& ambiente) : m_archivio(archivio), m_ambiente(ambiente) {}
    ~Scansione();
    Scansione(const Scansione&) = delete;
    Scansione& operator=(const Scansione&) = delete;

    // Threads that read the tree, the walk's own included: 1 walks alone,
    // 0 (the default) lets the file system choose. Records, messages,
    // progress and failures are the same whatever the number.
    void ImpostaLavori(unsigned lavori) { m_lavori = lavori; }
    // Threads for the alphabetical order's sort keys; none: this thread.
    void ImpostaSquadra(Squadra* squadra) { m_squadra = squadra; }

    // The driver: reads the settings, walks, fills ElencoFile (and empties
    // both lists first when FASE4_CANCELLALISTA says so). Throws
    // ErroreDirectory when a directory cannot be opened; the records added
    // so far stay. A walk given up (Avanzamento::Abbandonato) returns at
    // once with what it had recorded.
    void EstraiDati();

    // Walks one directory: its files (already filtered and sorted), then
    // each subdirectory in order. `sottodirectory` null: files only.
    // Throws CamminoAbbandonato once the walk is given up.
    void ScandisciDirectory(const std::vector<std::string>& file,
                            const std::vector<std::string>* sottodirectory, const std::string& percorso);

    // Builds the record of one file and adds it to ElencoFile.
    void AggiungiVoceFile(const std::string& percorso, const std::string& nome, const std::string& volume);

private:
    // The walk from the start folder, once the settings are read;
    // `fermata`: stopped before it started, it lists the start folder only.
    void Percorri(const std::string& partenza, bool ricorsiva, bool fermata);
    void ElencaDirectory(const std::string& percorso, std::vector<std::string>& file,
                         std::vector<std::string>& sottodirectory);
    void AvviaAnticipo(const std::string& radice, bool sottodirectory);
    void FineAnticipo();
    // Records file `indice` of the folder listed last.
    void Registra(const std::string& directory, const std::string& nome, std::size_t indice);
    void AggiungiVoce(const std::string& directory, const std::string& nome, const std::string& volume,
                      const FattiFile& fatti);
    // FASE1_VOLUME, read again only when the settings have changed.
    const std::string& Volume();

    Archivio& m_archivio;
    Ambiente& m_ambiente;
    // The format whose tag gives the tag fields; Nessuno: they stay empty.
    FormatoAudio m_formato = FormatoAudio::Nessuno;
    RichiestaFile m_richiesta;
    std::string m_maschere;
    std::string m_separatoreMigliaia;
    std::string m_separatoreData;
    std::vector<std::string> m_grezzi;
    std::string m_volume;
    std::uint64_t m_versioneVolume = 0;
    bool m_volumeLetto = false;
    std::string m_testoData;
    std::string m_testoDimensione;
    unsigned m_lavori = 0;
    Squadra* m_squadra = nullptr;
    // Reading ahead, while it lasts; `m_anticipati`: the folder listed last
    // came from it, and so do its files' facts.
    std::unique_ptr<LetturaAnticipata> m_anticipo;
    std::string m_maschereAnticipo;
    bool m_anticipati = false;
};

}  // namespace rubricanto
