#include "core/elenco_file.h"

#include "core/ordinamento.h"
#include "core/testo.h"
#include "core/traduzione.h"

#include <cassert>
#include <cstring>
#include <stdexcept>

namespace rubricanto {

// A stored record is a header of ten 16-bit field lengths and the 32-bit
// index of its folder path, followed by the other nine fields, each ended
// by ';'. The lengths keep the fields apart even when a value holds ';'.

namespace {

constexpr std::size_t kLunghezze = NUMERO_CAMPI * sizeof(std::uint16_t);
constexpr std::size_t kTesta = kLunghezze + sizeof(std::uint32_t);
constexpr int kPercorso = CampoPercorso - 1;

std::uint16_t Lunghezza(const char* dati, int k) {
    std::uint16_t l;
    std::memcpy(&l, dati + static_cast<std::size_t>(k) * sizeof l, sizeof l);
    return l;
}

std::uint32_t IndicePercorso(const char* dati) {
    std::uint32_t i;
    std::memcpy(&i, dati + kLunghezze, sizeof i);
    return i;
}

// The stored bytes after the header.
std::string_view Corpo(const char* dati) {
    std::size_t totale = 0;
    for (int k = 0; k < NUMERO_CAMPI; ++k)
        if (k != kPercorso) totale += Lunghezza(dati, k) + 1u;
    return {dati + kTesta, totale};
}

// The longest beginning of `testo` of at most `massimo` bytes that does
// not cut a character in two.
std::size_t FineCarattere(std::string_view testo, std::size_t massimo) {
    std::size_t fine = 0;
    for (std::size_t pos = 0; pos < testo.size();) {
        std::size_t dopo = pos;
        LeggiCarattere(testo, dopo);
        if (dopo > massimo) break;
        fine = pos = dopo;
    }
    return fine;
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

void VistaVoce::Campi(std::array<std::string_view, NUMERO_CAMPI>& out) const {
    std::size_t inizio = kTesta;
    for (int k = 0; k < NUMERO_CAMPI; ++k) {
        if (k == kPercorso) {
            out[static_cast<std::size_t>(k)] = (*m_percorsi)[IndicePercorso(m_dati)];
            continue;
        }
        const std::uint16_t l = Lunghezza(m_dati, k);
        out[static_cast<std::size_t>(k)] = {m_dati + inizio, l};
        inizio += l + 1u;
    }
}

std::string_view VistaVoce::Campo(int k) const {
    if (k < 1 || k > NUMERO_CAMPI || m_dati == nullptr) return {};
    if (k - 1 == kPercorso) return (*m_percorsi)[IndicePercorso(m_dati)];
    std::size_t inizio = kTesta;
    for (int i = 0; i < k - 1; ++i)
        if (i != kPercorso) inizio += Lunghezza(m_dati, i) + 1u;
    return {m_dati + inizio, Lunghezza(m_dati, k - 1)};
}

void VistaVoce::Riga(std::string& out) const {
    out.clear();
    if (m_dati == nullptr) return;
    std::array<std::string_view, NUMERO_CAMPI> campi;
    Campi(campi);
    for (const auto& c : campi) {
        out += c;
        out += ';';
    }
}

std::string VistaVoce::Riga() const {
    std::string r;
    Riga(r);
    return r;
}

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
    std::array<std::uint16_t, NUMERO_CAMPI> lunghezze;
    std::array<std::string_view, NUMERO_CAMPI> valori;
    std::size_t totale = kTesta;
    for (std::size_t k = 0; k < campi.size(); ++k) {
        // No real field comes near this; a longer one (a volume text typed
        // into a settings file) is cut at a character boundary.
        std::string_view c = campi[k];
        if (c.size() > 0xFFFF) c = c.substr(0, FineCarattere(c, 0xFFFF));
        valori[k] = c;
        lunghezze[k] = static_cast<std::uint16_t>(c.size());
        if (static_cast<int>(k) != kPercorso) totale += c.size() + 1;
    }
    const std::string_view percorso = valori[static_cast<std::size_t>(kPercorso)];
    if (m_percorsi.empty() || m_percorsi.back() != percorso) {
        if (m_percorsi.size() == UINT32_MAX) throw std::length_error(Traduci("Motore", "ElencoFile: troppe cartelle"));
        m_percorsi.push_back(m_arena.Copia(percorso));
    }
    const auto indice = static_cast<std::uint32_t>(m_percorsi.size() - 1);

    char* p = m_arena.Riserva(totale);
    const char* inizio = p;
    std::memcpy(p, lunghezze.data(), kLunghezze);
    std::memcpy(p + kLunghezze, &indice, sizeof indice);
    p += kTesta;
    for (std::size_t k = 0; k < valori.size(); ++k) {
        if (static_cast<int>(k) == kPercorso) continue;
        if (lunghezze[k] != 0) std::memcpy(p, valori[k].data(), lunghezze[k]);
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
    if (m_ordinato) Ordina(m_voci, m_voci.size(), nullptr);
}

std::size_t ElencoFile::Conta() const {
    assert(m_inAttesa.empty() && "records added in sorted mode are read after Consolida");
    return m_voci.size();
}

VistaVoce ElencoFile::operator[](std::size_t i) const { return VistaVoce(m_voci[i], &m_percorsi); }

const char* ElencoFile::Dati(std::size_t i) const { return m_voci[i]; }

void ElencoFile::Svuota() {
    m_voci.clear();
    m_voci.shrink_to_fit();
    m_inAttesa.clear();
    m_inAttesa.shrink_to_fit();
    m_percorsi.clear();
    m_percorsi.shrink_to_fit();
    m_arena.Svuota();
}

// Sorts `voci`; of records identical to an earlier one, those at positions
// from `presenti` on are dropped (the ones before were already there and
// stay, as sorting never removes lines).
void ElencoFile::Ordina(std::vector<const char*>& voci, std::size_t presenti, Squadra* squadra) const {
    // Reads the stored records only: any thread may build a line.
    const auto ordine = OrdineCollazione(
        voci.size(),
        [this, &voci](std::size_t i, std::string& buffer) -> std::string_view {
            VistaVoce(voci[i], &m_percorsi).Riga(buffer);
            return buffer;
        },
        *m_collazione, squadra);

    const auto identiche = [this](const char* a, const char* b) {
        if (std::memcmp(a, b, kLunghezze) != 0) return false;
        if (m_percorsi[IndicePercorso(a)] != m_percorsi[IndicePercorso(b)]) return false;
        return Corpo(a) == Corpo(b);
    };
    std::vector<const char*> risultato;
    risultato.reserve(voci.size());
    const char* ultima = nullptr;
    for (auto i : ordine) {
        if (i < presenti || ultima == nullptr || !identiche(ultima, voci[i])) risultato.push_back(voci[i]);
        ultima = voci[i];
    }
    voci.swap(risultato);
}

void ElencoFile::Consolida(Squadra* squadra) {
    if (m_inAttesa.empty()) return;
    // Records already present come first, so among identical lines the one
    // that was there before is kept.
    const std::size_t presenti = m_voci.size();
    m_voci.insert(m_voci.end(), m_inAttesa.begin(), m_inAttesa.end());
    m_inAttesa.clear();
    m_inAttesa.shrink_to_fit();
    Ordina(m_voci, presenti, squadra);
}

std::string PercorsoCompletoFile(const ElencoFile& elenco, std::int64_t i) {
    if (i < 0 || static_cast<std::uint64_t>(i) >= elenco.Conta()) return {};
    const VistaVoce v = elenco[static_cast<std::size_t>(i)];
    std::string r(v.Campo(CampoPercorso));
    r += v.Campo(CampoNome);
    return r;
}

}  // namespace rubricanto
