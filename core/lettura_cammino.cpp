#include "core/lettura_cammino.h"

#include "core/traduzione.h"

#include <algorithm>

namespace rubricanto {

std::string TestoOmissione(const Omissione& omissione) {
    if (omissione.tipo == Omissione::Tipo::Cartella)
        return Componi(Traduci("Motore", "%1 (lasciata fuori dalla lista)"), {omissione.motivo});
    return Componi(Traduci("Motore", "%1 (nella lista con dimensione 0 e la data di oggi)"), {omissione.motivo});
}

std::string TestoTroppoProfonda(const std::string& percorso) {
    return Componi(Traduci("Motore", "La directory \"%1\" è più profonda di %2 livelli: non è stata letta"),
                   {percorso, std::to_string(kProfonditaMassima)});
}

std::string TestoDatiIlleggibili(const std::string& percorso) {
    return Componi(Traduci("Motore", "Impossibile leggere i dati del file \"%1\""), {percorso});
}

void OmettiTroppoProfonde(const std::string& percorso, const std::vector<std::string>& sottodirectory,
                          std::size_t entrate, std::vector<Omissione>& omesse) {
    for (std::size_t i = entrate; i < sottodirectory.size(); ++i) {
        const std::string figlia = percorso + sottodirectory[i];
        omesse.push_back({Omissione::Tipo::Cartella, figlia + '/', TestoTroppoProfonda(figlia)});
    }
}

LetturaSequenziale::LetturaSequenziale(FileSystem& fs, const PianoLettura& piano)
    : m_fs(fs), m_piano(piano), m_cursore(piano.sottodirectory) {
    if (m_piano.attesa) {
        const auto attesa = m_piano.attesa;
        m_abbandonato = [attesa] { return attesa() == EsitoAttesa::Abbandonata; };
    }
}

const CartellaCammino* LetturaSequenziale::Prossima() {
    CursoreCammino<Cartella>::Passo passo;
    const auto lascia = [this](Cartella* c) {
        // Left in the order they were entered: the deepest is the last.
        if (!m_aperte.empty() && m_aperte.back().get() == c) m_aperte.pop_back();
    };
    if (!m_cursore.Prossima(passo, lascia)) return nullptr;
    auto nuova = std::make_unique<Cartella>();
    nuova->percorso = passo.madre == nullptr ? m_piano.radice
                                             : passo.madre->percorso + passo.madre->sottodirectory[passo.indice] + '/';
    m_data = CartellaCammino{};
    m_data.percorso = nuova->percorso;
    m_grezzi.clear();
    try {
        m_fs.Elenca(nuova->percorso, m_grezzi, nuova->sottodirectory, m_abbandonato);
        OrdinaElenco(m_grezzi, nuova->sottodirectory, m_piano.maschere, *m_piano.collazione);
        m_data.file.swap(m_grezzi);
    } catch (const ErroreDirectory& e) {
        nuova->sottodirectory.clear();
        m_data.omesse.push_back({Omissione::Tipo::Cartella, nuova->percorso, e.what()});
    }
    const std::size_t entrate = m_cursore.Presa(nuova.get(), nuova->sottodirectory.size());
    OmettiTroppoProfonde(nuova->percorso, nuova->sottodirectory, entrate, m_data.omesse);
    m_aperte.push_back(std::move(nuova));
    return &m_data;
}

const FattiFile& LetturaSequenziale::Fatti(std::size_t i) {
    m_fs.Leggi(m_data.percorso, m_data.file[i], m_piano.richiesta, m_fatti);
    return m_fatti;
}

std::unique_ptr<LetturaCammino> ApriLettura(FileSystem& fs, const PianoLettura& piano) {
    if (piano.lavori != 1)
        if (auto anticipata = fs.Anticipa(piano)) return anticipata;
    return std::make_unique<LetturaSequenziale>(fs, piano);
}

}  // namespace rubricanto

namespace rubricanto {

std::unique_ptr<LetturaCammino> FileSystem::Anticipa(const PianoLettura& piano) {
    static_cast<void>(piano);
    return nullptr;
}

}  // namespace rubricanto
