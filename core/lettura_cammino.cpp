#include "core/lettura_cammino.h"

#include <algorithm>

namespace rubricanto {

LetturaSequenziale::LetturaSequenziale(FileSystem& fs, const PianoLettura& piano)
    : m_fs(fs), m_piano(piano), m_cursore(piano.sottodirectory) {}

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
    m_grezzi.clear();
    m_fs.Elenca(nuova->percorso, m_grezzi, nuova->sottodirectory);
    OrdinaElenco(m_grezzi, nuova->sottodirectory, m_piano.maschere, *m_piano.collazione);
    m_data.file.swap(m_grezzi);
    m_data.percorso = nuova->percorso;
    m_cursore.Presa(nuova.get(), nuova->sottodirectory.size());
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
