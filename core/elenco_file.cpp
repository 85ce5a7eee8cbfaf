#include "core/elenco_file.h"

#include "core/ordinamento.h"
#include "core/testo.h"

#include <cstring>

namespace rubricanto {

// A stored record is a header of ten 16-bit field lengths followed by the
// joined line (each field followed by ';'). The lengths keep the fields
// apart even when a value holds ';'; the joined line is what ordering
// compares, read in place without copying.

namespace {

constexpr std::size_t kTesta = NUMERO_CAMPI * sizeof(std::uint16_t);

std::uint16_t Lunghezza(const char* dati, int k) {
    std::uint16_t l;
    std::memcpy(&l, dati + static_cast<std::size_t>(k) * sizeof l, sizeof l);
    return l;
}

std::string_view Unita(const char* dati) {
    std::size_t totale = 0;
    for (int k = 0; k < NUMERO_CAMPI; ++k) totale += Lunghezza(dati, k) + 1u;
    return {dati + kTesta, totale};
}

}  // namespace

std::string VoceFile::Riga() const {
    std::string r;
    for (const auto& c : campi) {
        r += c;
        r += ';';
    }
    return r;
}

std::string_view VistaVoce::Campo(int k) const {
    if (k < 1 || k > NUMERO_CAMPI || m_dati == nullptr) return {};
    std::size_t inizio = kTesta;
    for (int i = 0; i < k - 1; ++i) inizio += Lunghezza(m_dati, i) + 1u;
    return {m_dati + inizio, Lunghezza(m_dati, k - 1)};
}

void VistaVoce::Campi(std::array<std::string_view, NUMERO_CAMPI>& out) const {
    std::size_t inizio = kTesta;
    for (int k = 0; k < NUMERO_CAMPI; ++k) {
        const std::uint16_t l = Lunghezza(m_dati, k);
        out[static_cast<std::size_t>(k)] = {m_dati + inizio, l};
        inizio += l + 1u;
    }
}

std::string_view VistaVoce::Riga() const { return m_dati == nullptr ? std::string_view() : Unita(m_dati); }

VoceFile VistaVoce::Copia() const {
    VoceFile v;
    std::array<std::string_view, NUMERO_CAMPI> campi;
    Campi(campi);
    for (std::size_t k = 0; k < campi.size(); ++k) v.campi[k] = std::string(campi[k]);
    return v;
}

void ElencoFile::Aggiungi(const VoceFile& voce) {
    std::array<std::string_view, NUMERO_CAMPI> campi;
    for (std::size_t k = 0; k < campi.size(); ++k) campi[k] = voce.campi[k];
    Aggiungi(campi);
}

void ElencoFile::Aggiungi(const std::array<std::string_view, NUMERO_CAMPI>& campi) {
    std::size_t totale = kTesta;
    std::array<std::uint16_t, NUMERO_CAMPI> lunghezze;
    for (std::size_t k = 0; k < campi.size(); ++k) {
        // No real field comes near this; a longer one (a volume text typed
        // into a settings file) is cut at a character boundary.
        std::string_view c = campi[k];
        if (c.size() > 0xFFFF) c = PrimiCaratteri(c, LunghezzaCaratteri(c.substr(0, 0xFFFF - 3)));
        lunghezze[k] = static_cast<std::uint16_t>(c.size());
        totale += c.size() + 1;
    }
    char* p = m_arena.Riserva(totale);
    const char* inizio = p;
    std::memcpy(p, lunghezze.data(), kTesta);
    p += kTesta;
    for (std::size_t k = 0; k < campi.size(); ++k) {
        if (lunghezze[k] != 0) std::memcpy(p, campi[k].data(), lunghezze[k]);
        p += lunghezze[k];
        *p++ = ';';
    }
    if (m_ordinato)
        m_inAttesa.push_back(inizio);
    else
        m_voci.push_back(inizio);
}

void ElencoFile::ImpostaOrdinato(bool ordinato, const Collazione* collazione) {
    Consolida();
    m_collazione = collazione;
    m_ordinato = ordinato && collazione != nullptr;
    if (m_ordinato) OrdinaPresenti();
}

std::size_t ElencoFile::Conta() const {
    Consolida();
    return m_voci.size();
}

VistaVoce ElencoFile::operator[](std::size_t i) const {
    Consolida();
    return VistaVoce(m_voci[i]);
}

void ElencoFile::Svuota() {
    m_voci.clear();
    m_voci.shrink_to_fit();
    m_inAttesa.clear();
    m_inAttesa.shrink_to_fit();
    m_arena.Svuota();
}

void ElencoFile::OrdinaPresenti() const {
    std::vector<std::string_view> righe;
    righe.reserve(m_voci.size());
    for (const char* v : m_voci) righe.push_back(Unita(v));
    const auto ordine = OrdineCollazione(righe, *m_collazione);
    std::vector<const char*> ordinate;
    ordinate.reserve(m_voci.size());
    for (auto i : ordine) ordinate.push_back(m_voci[i]);
    m_voci.swap(ordinate);
}

void ElencoFile::Consolida() const {
    if (m_inAttesa.empty()) return;
    // Records already present come first, so among identical lines the one
    // that was there before is kept; later identical ones are dropped.
    const std::size_t presenti = m_voci.size();
    std::vector<const char*> tutte;
    tutte.reserve(presenti + m_inAttesa.size());
    tutte.insert(tutte.end(), m_voci.begin(), m_voci.end());
    tutte.insert(tutte.end(), m_inAttesa.begin(), m_inAttesa.end());
    m_inAttesa.clear();
    m_inAttesa.shrink_to_fit();

    std::vector<std::string_view> righe;
    righe.reserve(tutte.size());
    for (const char* v : tutte) righe.push_back(Unita(v));
    const auto ordine = OrdineCollazione(righe, *m_collazione);

    std::vector<const char*> risultato;
    risultato.reserve(tutte.size());
    std::string_view ultima;
    bool ultimaValida = false;
    for (auto i : ordine) {
        const std::string_view grezza(tutte[i], kTesta + righe[i].size());
        const bool doppia = ultimaValida && grezza == ultima;
        if (!doppia || i < presenti) risultato.push_back(tutte[i]);
        ultima = grezza;
        ultimaValida = true;
    }
    m_voci.swap(risultato);
}

std::string PercorsoCompletoFile(const ElencoFile& elenco, std::int64_t i) {
    if (i < 0 || static_cast<std::uint64_t>(i) >= elenco.Conta()) return {};
    const VistaVoce v = elenco[static_cast<std::size_t>(i)];
    std::string r(v.Campo(CampoPercorso));
    r += v.Campo(CampoNome);
    return r;
}

}  // namespace rubricanto
