#include "core/lista_creata.h"

#include "core/celle_lista.h"
#include "core/testo.h"

#include <array>

#include <algorithm>

namespace rubricanto {

void ListaCreata::IniziaBlocco(const FormaLista& forma, const ElencoFile& elenco) {
    Blocco b;
    b.inizio = m_righe.size();
    b.forma = forma;
    b.elenco = &elenco;
    m_blocchi.push_back(std::move(b));
}

ListaCreata::Blocco& ListaCreata::Ultimo() {
    // Lines written without a run of their own share one plain layout.
    if (m_blocchi.empty() || m_blocchi.back().conPiede) {
        Blocco b;
        b.inizio = m_righe.size();
        m_blocchi.push_back(std::move(b));
    }
    return m_blocchi.back();
}

void ListaCreata::AggiungiIntestazione(std::string_view riga) {
    Blocco& b = Ultimo();
    b.conIntestazione = true;
    m_righe.push_back(m_arena.Copia(riga));
    m_voci.push_back(nullptr);
}

void ListaCreata::AggiungiPiede(std::string_view riga, std::size_t conta) {
    Blocco& b = Ultimo();
    m_righe.push_back(m_arena.Copia(riga));
    m_voci.push_back(nullptr);
    b.conPiede = true;
    b.piede = m_righe.size() - 1;
    b.conta = conta;
}

void ListaCreata::Aggiungi(std::string_view riga) {
    Ultimo();
    m_righe.push_back(m_arena.Copia(riga));
    m_voci.push_back(nullptr);
}

std::string_view* ListaCreata::PreparaVoci() {
    Blocco& b = Ultimo();
    const std::size_t n = b.elenco != nullptr ? b.elenco->Conta() : 0;
    const std::size_t prima = m_righe.size();
    m_righe.resize(prima + n);
    m_voci.resize(prima + n);
    for (std::size_t r = 0; r < n; ++r) m_voci[prima + r] = b.elenco->Dati(r);
    return m_righe.data() + prima;
}

const ListaCreata::Blocco& ListaCreata::BloccoDi(std::size_t i) const {
    // The last block that starts at or before line i.
    const auto dopo = std::upper_bound(m_blocchi.begin(), m_blocchi.end(), i,
                                       [](std::size_t riga, const Blocco& b) { return riga < b.inizio; });
    return *(dopo - 1);
}

TipoRiga ListaCreata::Tipo(std::size_t i) const {
    if (m_voci[i] != nullptr) return TipoRiga::Voce;
    const Blocco& b = BloccoDi(i);
    if (b.conIntestazione && i == b.inizio) return TipoRiga::Intestazione;
    if (b.conPiede && i == b.piede) return TipoRiga::Piede;
    return TipoRiga::Voce;
}

bool ListaCreata::Voce(std::size_t i, VistaVoce& voce) const {
    if (m_voci[i] == nullptr) return false;
    voce = BloccoDi(i).elenco->Vista(m_voci[i]);
    return true;
}

std::size_t ListaCreata::ContaVoci() const {
    return static_cast<std::size_t>(std::count_if(m_voci.begin(), m_voci.end(), [](const char* v) { return v != nullptr; }));
}

const FormaLista& ListaCreata::Forma(std::size_t i) const { return BloccoDi(i).forma; }

void ListaCreata::Celle(std::size_t i, std::vector<std::string>& celle) const {
    const Blocco& b = BloccoDi(i);
    if (!b.forma.separata) {
        celle.assign(1, std::string(m_righe[i]));
        return;
    }
    if (m_voci[i] != nullptr) {
        CelleVoce(b.forma, b.elenco->Vista(m_voci[i]), celle);
        return;
    }
    switch (Tipo(i)) {
        case TipoRiga::Intestazione: CelleIntestazione(b.forma, celle); break;
        case TipoRiga::Piede: CellePiede(b.forma, b.conta, celle); break;
        case TipoRiga::Voce: celle.assign(1, std::string(m_righe[i])); break;
    }
}

std::size_t ListaCreata::MassimoCelle() const {
    std::size_t massimo = m_righe.empty() ? 0 : 1;
    for (const Blocco& b : m_blocchi) {
        if (!b.forma.separata) continue;
        massimo = std::max({massimo, b.forma.colonne.size(), b.forma.intestazione.size()});
    }
    return massimo;
}

void ListaCreata::LunghezzeCelle(std::vector<std::size_t>& massimi) const {
    const auto misura = [&massimi](std::size_t c, std::string_view testo) {
        if (c < massimi.size()) massimi[c] = std::max(massimi[c], LunghezzaCaratteri(testo));
    };
    std::vector<std::string> celle;
    std::array<std::string_view, NUMERO_CAMPI> campi;
    for (std::size_t b = 0; b < m_blocchi.size(); ++b) {
        const Blocco& blocco = m_blocchi[b];
        if (!blocco.forma.separata) continue;
        const std::size_t fine = b + 1 < m_blocchi.size() ? m_blocchi[b + 1].inizio : m_righe.size();
        for (std::size_t i = blocco.inizio; i < fine; ++i) {
            if (m_voci[i] == nullptr) {
                Celle(i, celle);
                for (std::size_t c = 0; c < celle.size(); ++c) misura(c, celle[c]);
                continue;
            }
            // A value and its blanked control characters have one length.
            blocco.elenco->Vista(m_voci[i]).Campi(campi);
            for (std::size_t c = 0; c < blocco.forma.colonne.size(); ++c) {
                const int campo = blocco.forma.colonne[c].campo;
                misura(c, campo > 0 ? campi[static_cast<std::size_t>(campo - 1)] : std::string_view());
            }
        }
    }
}

void ListaCreata::Svuota() {
    m_righe.clear();
    m_righe.shrink_to_fit();
    m_voci.clear();
    m_voci.shrink_to_fit();
    m_blocchi.clear();
    m_arena.Svuota();
}

}  // namespace rubricanto
