#include "core/scansione.h"

#include "core/data_ora.h"
#include "core/formati_audio.h"
#include "core/id3.h"
#include "core/ordinamento.h"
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

}  // namespace

char32_t Collazione::Ripiega(char32_t c) const { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

void OrdinaTesti(std::vector<std::string>& testi, const Collazione& collazione) {
    if (testi.size() < 2) return;
    const std::vector<std::string_view> viste(testi.begin(), testi.end());
    const auto ordine = OrdineCollazione(viste, collazione);
    std::vector<std::string> ordinati;
    ordinati.reserve(testi.size());
    for (auto i : ordine) ordinati.push_back(std::move(testi[i]));
    testi.swap(ordinati);
}

void OrdinaSottodirectory(std::vector<std::string>& nomi, const Collazione& collazione) {
    if (nomi.size() < 2) return;
    const auto ordine = OrdineCollazione(
        nomi.size(),
        [&nomi](std::size_t i, std::string& buffer) -> std::string_view {
            buffer.assign(1, '[');
            buffer += nomi[i];
            buffer += ']';
            return buffer;
        },
        collazione);
    std::vector<std::string> ordinati;
    ordinati.reserve(nomi.size());
    for (auto i : ordine) ordinati.push_back(std::move(nomi[i]));
    nomi.swap(ordinati);
}

namespace {

// The positions in `file` of the names the mask list takes, one per match
// of every pattern, pattern after pattern.
std::vector<std::uint32_t> Scelti(const std::vector<std::string>& file, std::string_view maschere,
                                  const Collazione& collazione) {
    std::vector<std::uint32_t> scelti;
    std::string_view resto = maschere;
    for (auto pos = resto.find(';'); pos != std::string_view::npos; pos = resto.find(';')) {
        const std::string_view maschera = resto.substr(0, pos);
        resto.remove_prefix(pos + 1);
        if (maschera.empty()) continue;
        const ModelloMaschera modello(maschera);
        for (std::size_t i = 0; i < file.size(); ++i)
            if (modello.Corrisponde(file[i], collazione)) scelti.push_back(static_cast<std::uint32_t>(i));
    }
    // The piece after the last ';' is not a pattern.
    return scelti;
}

}  // namespace

std::vector<std::string> FiltraFile(const std::vector<std::string>& file, std::string_view maschere,
                                    const Collazione& collazione) {
    return FiltraFile(std::vector<std::string>(file), maschere, collazione);
}

std::vector<std::string> FiltraFile(std::vector<std::string>&& file, std::string_view maschere,
                                    const Collazione& collazione) {
    const std::vector<std::uint32_t> scelti = Scelti(file, maschere, collazione);
    // A name taken by one pattern only (nearly always) is moved, not copied;
    // one taken by several is copied but for the last time.
    std::vector<std::uint32_t> usi(file.size(), 0);
    for (const auto i : scelti) ++usi[i];
    std::vector<std::string> risultato;
    risultato.reserve(scelti.size());
    for (const auto i : scelti) {
        if (--usi[i] == 0)
            risultato.push_back(std::move(file[i]));
        else
            risultato.push_back(file[i]);
    }
    OrdinaTesti(risultato, collazione);
    return risultato;
}

Scansione::~Scansione() = default;

void Scansione::ElencaDirectory(const std::string& percorso, std::vector<std::string>& file,
                                std::vector<std::string>& sottodirectory) {
    file.clear();
    sottodirectory.clear();
    const std::string maschere = m_archivio.impostazioni.Leggi(chiavi::FASE2_TIPOFILE);
    m_anticipati = false;
    if (m_anticipo) {
        // Read ahead with the masks of the start; should they have changed
        // since, the walk goes on alone with the new ones.
        if (maschere == m_maschereAnticipo && m_anticipo->Prendi(percorso, file, sottodirectory)) {
            m_anticipati = true;
            return;
        }
        FineAnticipo();
    }
    m_grezzi.clear();
    m_ambiente.fs.Elenca(percorso, m_grezzi, sottodirectory);
    file = FiltraFile(std::move(m_grezzi), maschere, m_ambiente.collazione);
    OrdinaSottodirectory(sottodirectory, m_ambiente.collazione);
}

void Scansione::AvviaAnticipo(const std::string& radice, bool sottodirectory) {
    if (m_lavori == 1) return;
    PianoLettura piano;
    piano.radice = radice;
    piano.sottodirectory = sottodirectory;
    piano.maschere = m_maschere;
    piano.richiesta = m_richiesta;
    piano.collazione = &m_ambiente.collazione;
    piano.lavori = m_lavori;
    Avanzamento& avanzamento = m_ambiente.avanzamento;
    piano.attesa = [&avanzamento] { return avanzamento.Attesa(); };
    m_anticipo = m_ambiente.fs.Anticipa(piano);
    m_maschereAnticipo = m_maschere;
}

void Scansione::FineAnticipo() {
    // Its threads end here, before the walk goes on or returns.
    m_anticipo.reset();
    m_anticipati = false;
}

void Scansione::EstraiDati() {
    Impostazioni& imp = m_archivio.impostazioni;
    Avanzamento& avanzamento = m_ambiente.avanzamento;

    avanzamento.Didascalia(std::string(TESTO_ESTRAZIONE));
    RipristinoDidascalia ripristino(avanzamento);

    m_maschere = imp.Leggi(chiavi::FASE2_TIPOFILE);
    // The ID3v1 block of MP3 files always; with the full tags, their ID3v2
    // tag too, and the tag of the other audio formats.
    const FormatoAudio formato = FormatoDaMaschere(m_maschere);
    const bool completi = LeggiTagCompleti(imp);
    m_formato = formato == FormatoAudio::Mp3 || completi ? formato : FormatoAudio::Nessuno;
    // What is read of each file, the same whether a thread reads it ahead
    // or the walk itself.
    m_richiesta = RichiestaFile{};
    if (m_formato == FormatoAudio::Mp3) {
        m_richiesta.coda = BLOCCO_ID3;
        m_richiesta.id3v2 = completi;
    } else {
        m_richiesta.tag = m_formato;
    }
    m_separatoreMigliaia = m_ambiente.locale.SeparatoreMigliaia();
    m_separatoreData = m_ambiente.locale.SeparatoreData();

    const std::string partenza = imp.Leggi(chiavi::FASE1_DIRECTORY);
    const bool ricorsiva = imp.Leggi(chiavi::FASE1_SOTTODIRECTORY) == VERO;
    // A walk stopped before it starts enters no folder: nothing to read
    // ahead. Stopped later, it records the rest of the folder it is in,
    // also when the stop came while it waited for that folder's listing.
    const bool fermata = avanzamento.Interrotto();
    if (!fermata) AvviaAnticipo(ConBarraFinale(partenza), ricorsiva);
    // However the walk ends, no thread of it outlives it.
    struct Fine {
        Scansione& s;
        ~Fine() { s.FineAnticipo(); }
    } fine{*this};

    try {
        Percorri(partenza, ricorsiva, fermata);
    } catch (const CamminoAbbandonato&) {
        // Nothing found will be used: no order to settle either.
        return;
    }
    FineAnticipo();
    // The alphabetical order is settled here, letting events run, rather
    // than on the list's first reading.
    m_archivio.elencoFile.Consolida(&avanzamento, m_squadra);
}

void Scansione::Percorri(const std::string& partenza, bool ricorsiva, bool fermata) {
    const Impostazioni& imp = m_archivio.impostazioni;
    std::vector<std::string> file;
    std::vector<std::string> sottodirectory;
    ElencaDirectory(ConBarraFinale(partenza), file, sottodirectory);

    if (imp.Leggi(chiavi::FASE4_CANCELLALISTA) == VERO) {
        m_archivio.elencoFile.Svuota();
        m_archivio.listaCreata.Svuota();
    }
    m_archivio.elencoFile.ImpostaOrdinato(imp.Leggi(chiavi::FASE2_ORDINAMENTO) == ALFABETICO,
                                          &m_ambiente.collazione);

    if (fermata) return;
    if (ricorsiva)
        ScandisciDirectory(file, &sottodirectory, partenza);
    else
        ScandisciDirectory(file, nullptr, partenza);
}

void Scansione::ScandisciDirectory(const std::vector<std::string>& file,
                                   const std::vector<std::string>* sottodirectory, const std::string& percorso) {
    Avanzamento& avanzamento = m_ambiente.avanzamento;
    // The folder as records hold it, ending with '/', made once for all its files.
    const std::string directory = ConBarraFinale(percorso);
    for (std::size_t i = 0; i < file.size(); ++i) {
        avanzamento.Eventi();
        if (avanzamento.Abbandonato()) throw CamminoAbbandonato();
        // The rest of this folder is still recorded, but reading ahead of
        // the folders after it stops at once.
        if (avanzamento.Interrotto() && m_anticipo) m_anticipo->Ferma();
        avanzamento.Didascalia(percorso);
        Registra(directory, file[i], i);
    }
    if (sottodirectory == nullptr) return;

    std::vector<std::string> fileFiglia;
    std::vector<std::string> sottoFiglia;
    for (const auto& nome : *sottodirectory) {
        avanzamento.Eventi();
        if (avanzamento.Abbandonato()) throw CamminoAbbandonato();
        // Once stopped, no further directory is entered (or even listed).
        if (avanzamento.Interrotto()) {
            if (m_anticipo) m_anticipo->Ferma();
            return;
        }
        // Paths keep the letter case the file system gives them.
        const std::string figlia = directory + nome;
        ElencaDirectory(ConBarraFinale(figlia), fileFiglia, sottoFiglia);
        ScandisciDirectory(fileFiglia, &sottoFiglia, figlia);
    }
}

void Scansione::AggiungiVoceFile(const std::string& percorso, const std::string& nome, const std::string& volume) {
    // The walk passes the folder already ending with '/'; only another caller pays for a copy.
    std::string aggiunta;
    if (percorso.empty() || percorso.back() != '/') aggiunta = ConBarraFinale(percorso);
    const std::string& directory = aggiunta.empty() ? percorso : aggiunta;

    FattiFile fatti;
    m_ambiente.fs.Leggi(directory, nome, m_richiesta, fatti);
    AggiungiVoce(directory, nome, volume, fatti);
}

const std::string& Scansione::Volume() {
    const Impostazioni& imp = m_archivio.impostazioni;
    if (!m_volumeLetto || imp.Versione() != m_versioneVolume) {
        m_volume = imp.Leggi(chiavi::FASE1_VOLUME);
        m_versioneVolume = imp.Versione();
        m_volumeLetto = true;
    }
    return m_volume;
}

void Scansione::Registra(const std::string& directory, const std::string& nome, std::size_t indice) {
    const std::string& volume = Volume();
    if (!m_anticipati) {
        AggiungiVoceFile(directory, nome, volume);
        return;
    }
    AggiungiVoce(directory, nome, volume, m_anticipo->Fatti(indice));
}

void Scansione::AggiungiVoce(const std::string& directory, const std::string& nome, const std::string& volume,
                             const FattiFile& fatti) {
    const bool letti = fatti.letti;
    const DatiFile& dati = fatti.dati;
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
    if (m_formato == FormatoAudio::Mp3)
        InterpretaTag(fatti, m_ambiente.messaggi, tag);
    else if (m_formato != FormatoAudio::Nessuno)
        InterpretaTagCompleto(fatti, m_ambiente.messaggi, tag);

    const std::array<std::string_view, NUMERO_CAMPI> campi = {
        nome, m_testoDimensione, m_testoData, directory, volume, tag.titolo, tag.artista, tag.album, tag.anno,
        tag.commento};
    m_archivio.elencoFile.Aggiungi(campi);
    m_ambiente.avanzamento.FileRegistrato();
}

}  // namespace rubricanto
