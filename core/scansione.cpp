#include "core/scansione.h"

#include "core/data_ora.h"
#include "core/formati_audio.h"
#include "core/id3.h"
#include "core/percorsi.h"
#include "core/testo.h"

namespace rubricanto {

namespace {

class RipristinoDidascalia {
public:
    explicit RipristinoDidascalia(Avanzamento& a) : m_a(a) {}
    ~RipristinoDidascalia() { m_a.RipristinaDidascalia(); }
    RipristinoDidascalia(const RipristinoDidascalia&) = delete;
    RipristinoDidascalia& operator=(const RipristinoDidascalia&) = delete;

private:
    Avanzamento& m_a;
};

// The caption of a folder: the start folder as stored, any other without
// its final '/'.
std::string DidascaliaDi(const std::string& percorso, const PianoGiro& piano, bool partenza) {
    if (partenza) return piano.partenza;
    return percorso.substr(0, percorso.size() - 1);
}

}  // namespace

PianoLettura Scansione::PianoDiLettura() const {
    PianoLettura piano;
    piano.radice = ConBarraFinale(m_piano->partenza);
    piano.sottodirectory = m_piano->sottodirectory;
    piano.maschere = m_piano->maschere;
    piano.richiesta = m_piano->richiesta;
    piano.collazione = &m_ambiente.collazione;
    piano.lavori = m_lavori;
    const Avanzamento& avanzamento = m_ambiente.avanzamento;
    piano.attesa = [&avanzamento] {
        if (avanzamento.Abbandonato()) return EsitoAttesa::Abbandonata;
        return avanzamento.Interrotto() ? EsitoAttesa::Interrotta : EsitoAttesa::Continua;
    };
    return piano;
}

void Scansione::EstraiDati(const PianoGiro& piano) {
    Avanzamento& avanzamento = m_ambiente.avanzamento;
    m_piano = &piano;
    m_omissioni.clear();
    avanzamento.Didascalia(Traduci(CONTESTO_MOTORE, TESTO_ESTRAZIONE));
    RipristinoDidascalia ripristino(avanzamento);
    m_separatoreMigliaia = m_ambiente.locale.SeparatoreMigliaia();
    m_separatoreData = m_ambiente.locale.SeparatoreData();

    // A walk stopped before it starts enters no folder: nothing to read
    // ahead. Stopped later, it records the rest of the folder it is in,
    // also when the stop came while it waited for that folder's listing.
    const bool interrottaPrima = avanzamento.Interrotto();
    const PianoLettura lettura = PianoDiLettura();
    // However the walk ends, no thread of it outlives it.
    std::unique_ptr<LetturaCammino> cammino = interrottaPrima
                                                  ? std::make_unique<LetturaSequenziale>(m_ambiente.fs, lettura)
                                                  : ApriLettura(m_ambiente.fs, lettura);
    try {
        Percorri(*cammino, interrottaPrima);
    } catch (const CamminoAbbandonato&) {
        // Nothing found will be used: no order to settle either.
        return;
    }
    cammino.reset();
    // The alphabetical order is settled here rather than on the list's
    // first reading.
    m_archivio.elencoFile.Consolida(m_squadra);
}

void Scansione::PreparaElenchi() {
    if (m_piano->cancella) {
        m_archivio.elencoFile.Svuota();
        m_archivio.listaCreata.Svuota();
    }
    m_archivio.elencoFile.ImpostaOrdinato(m_piano->alfabetico, &m_ambiente.collazione);
}

void Scansione::Percorri(LetturaCammino& lettura, bool interrottaPrima) {
    Avanzamento& avanzamento = m_ambiente.avanzamento;
    // The start folder is listed before anything is cleared: a start folder
    // that cannot be opened leaves both lists as they were.
    const CartellaCammino* cartella = lettura.Prossima();
    if (cartella != nullptr && !cartella->omesse.empty() && cartella->omesse.front().percorso == cartella->percorso)
        throw ErroreDirectory(cartella->omesse.front().motivo);
    PreparaElenchi();
    if (interrottaPrima) return;
    bool partenza = true;
    for (; cartella != nullptr; cartella = lettura.Prossima()) {
        avanzamento.CartellaVisitata(cartella->percorso);
        m_omissioni.insert(m_omissioni.end(), cartella->omesse.begin(), cartella->omesse.end());
        if (!cartella->file.empty()) avanzamento.Didascalia(DidascaliaDi(cartella->percorso, *m_piano, partenza));
        partenza = false;
        ScandisciDirectory(*cartella, lettura);
        if (avanzamento.Abbandonato()) throw CamminoAbbandonato();
        // Once stopped, no further directory is entered (or even listed).
        if (avanzamento.Interrotto()) {
            lettura.Interrompi();
            return;
        }
    }
}

void Scansione::ScandisciDirectory(const CartellaCammino& cartella, LetturaCammino& lettura) {
    const Avanzamento& avanzamento = m_ambiente.avanzamento;
    bool interrotta = false;
    for (std::size_t i = 0; i < cartella.file.size(); ++i) {
        if (avanzamento.Abbandonato()) throw CamminoAbbandonato();
        // The rest of this folder is still recorded, but reading ahead of
        // the folders after it stops at once.
        if (!interrotta && avanzamento.Interrotto()) {
            interrotta = true;
            lettura.Interrompi();
        }
        AggiungiVoceFile(cartella.percorso, cartella.file[i], lettura.Fatti(i));
    }
}

void Scansione::AggiungiVoceFile(const std::string& directory, const std::string& nome, const FattiFile& fatti) {
    const bool letti = fatti.letti;
    const DatiFile& dati = fatti.dati;
    if (!letti) {
        std::string percorso = directory + nome;
        std::string motivo = fatti.erroreDati.empty() ? TestoDatiIlleggibili(percorso) : fatti.erroreDati;
        m_omissioni.push_back({Omissione::Tipo::File, std::move(percorso), std::move(motivo)});
    }
    m_testoData.clear();
    if (letti) {
        DataOra d = m_ambiente.orologio.OraLocale(dati.modifica);
        d.secondi -= d.secondi % 2;  // two-second steps, as the records always had
        AccodaDataFile(m_testoData, d, m_separatoreData);
    } else {
        AccodaDataFile(m_testoData, m_ambiente.orologio.OraLocale(m_ambiente.orologio.Adesso()), m_separatoreData);
    }
    m_testoDimensione.clear();
    AccodaDimensione(m_testoDimensione, letti ? dati.dimensione : 0, m_separatoreMigliaia);

    TagID3 tag;
    if (m_piano->formato == FormatoAudio::Mp3)
        InterpretaTag(fatti, m_ambiente.messaggi, tag);
    else if (m_piano->formato != FormatoAudio::Nessuno)
        InterpretaTagCompleto(fatti, m_ambiente.messaggi, tag);

    const std::array<std::string_view, NUMERO_CAMPI> campi = {
        nome, m_testoDimensione, m_testoData, directory, m_piano->volume, tag.titolo, tag.artista, tag.album,
        tag.anno, tag.commento};
    m_archivio.elencoFile.Aggiungi(campi);
    m_ambiente.avanzamento.FileRegistrato();
}

}  // namespace rubricanto
