#pragma once

// The directory walk that fills ElencoFile.

#include "core/ambiente.h"
#include "core/archivio.h"
#include "core/lettura_cammino.h"
#include "core/piano_giro.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

inline constexpr std::string_view TESTO_ESTRAZIONE = DA_TRADURRE("Motore", "Estrazione dati in corso...");

class Scansione {
public:
    Scansione(Archivio& archivio, Ambiente& ambiente) : m_archivio(archivio), m_ambiente(ambiente) {}
    Scansione(const Scansione&) = delete;
    Scansione& operator=(const Scansione&) = delete;

    // Threads that read the tree, the walk's own included: 1 walks alone,
    // 0 (the default) lets the file system choose. Records, messages,
    // progress and failures are the same whatever the number.
    void ImpostaLavori(unsigned lavori) { m_lavori = lavori; }
    // Threads for the alphabetical order's sort keys; none: this thread.
    void ImpostaSquadra(Squadra* squadra) { m_squadra = squadra; }

    // The driver: walks as the plan says and fills ElencoFile (emptying
    // both lists first when the plan says so). A folder that cannot be
    // opened or listed is left out and the walk goes on; a file whose facts
    // cannot be read is recorded with the design's values (size 0, the
    // present moment); both are told in Omissioni(). Throws ErroreDirectory
    // when the start folder itself cannot be listed (there is no list then;
    // both lists stay as they were). A walk given up
    // (Avanzamento::Abbandonato) returns at once with what it had recorded.
    void EstraiDati(const PianoGiro& piano);

    // What the last walk left out, in the walk's order.
    const std::vector<Omissione>& Omissioni() const { return m_omissioni; }

    // Records the files of one folder the reading gave, in its order; once
    // the walk is stopped, reading ahead stops but for this folder's files.
    // Throws CamminoAbbandonato once the walk is given up.
    void ScandisciDirectory(const CartellaCammino& cartella, LetturaCammino& lettura);

    // Builds the record of one file and adds it to ElencoFile.
    void AggiungiVoceFile(const std::string& directory, const std::string& nome, const FattiFile& fatti);

private:
    // The walk from the start folder; `interrottaPrima`: stopped before it
    // started, it lists the start folder only.
    void Percorri(LetturaCammino& lettura, bool interrottaPrima);
    PianoLettura PianoDiLettura() const;
    // Empties the lists and sets the order, once the start folder is listed.
    void PreparaElenchi();

    Archivio& m_archivio;
    Ambiente& m_ambiente;
    const PianoGiro* m_piano = nullptr;  // while EstraiDati runs
    std::string m_separatoreMigliaia;
    std::string m_separatoreData;
    std::string m_testoData;
    std::string m_testoDimensione;
    unsigned m_lavori = 0;
    Squadra* m_squadra = nullptr;
    std::vector<Omissione> m_omissioni;
};

}  // namespace rubricanto
