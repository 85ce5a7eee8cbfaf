#include "core/elenco_file.h"

#include "core/ordinamento.h"
#include "core/testo.h"

#include <cstring>

namespace rubricanto {

// A stored record is its ten fields, each ended by a NUL byte. No field can
// hold NUL: names and paths cannot, tags stop at the first zero byte, and
// NUL bytes of a volume text are stored as blanks.

namespace {

std::size_t LunghezzaGrezza(const char* dati) {
    const char* p = dati;
    for (int k = 0; k < NUMERO_CAMPI; ++k) p += std::strlen(p) + 1;
    return static_cast<std::size_t>(p - dati);
}

std::string_view Grezza(const char* dati) { return {dati, LunghezzaGrezza(dati)}; }

// The joined line: every field followed by ';'.
std::string_view Unita(const char* dati, std::string& buffer) {
    buffer.assign(Grezza(dati));
    for (char& c : buffer)
        if (c == '\0') c = ';';
    return buffer;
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
    const char* p = m_dati;
    for (int i = 1; i < k; ++i) p += std::strlen(p) + 1;
    return {p, std::strlen(p)};
}

void VistaVoce::Campi(std::array<std::string_view, NUMERO_CAMPI>& out) const {
    const char* p = m_dati;
    for (auto& campo : out) {
        const std::size_t l = std::strlen(p);
        campo = {p, l};
        p += l + 1;
    }
}

std::string VistaVoce::Riga() const {
    std::string buffer;
    Unita(m_dati, buffer);
    return buffer;
}

VoceFile VistaVoce::Copia() const {
    VoceFile v;
    std::array<std::string_view, NUMERO_CAMPI> campi;
    Campi(campi);
    for (int k = 0; k < NUMERO_CAMPI; ++k) v.campi[static_cast<std::size_t>(k)] = std::string(campi[static_cast<std::size_t>(k)]);
    return v;
}

void ElencoFile::Aggiungi(const VoceFile& voce) {
    std::array<std::string_view, NUMERO_CAMPI> campi;
    for (std::size_t k = 0; k < campi.size(); ++k) campi[k] = voce.campi[k];
    Aggiungi(campi);
}

void ElencoFile::Aggiungi(const std::array<std::string_view, NUMERO_CAMPI>& campi) {
    std::size_t totale = 0;
    for (const auto& c : campi) totale += c.size() + 1;
    char* p = m_arena.Riserva(totale);
    const char* inizio = p;
    for (const auto& c : campi) {
        if (!c.empty()) std::memcpy(p, c.data(), c.size());
        for (std::size_t i = 0; i < c.size(); ++i)
            if (p[i] == '\0') p[i] = ' ';
        p += c.size();
        *p++ = '\0';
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
    const auto ordine = OrdineCollazione(
        m_voci.size(), [this](std::size_t i, std::string& b) { return Unita(m_voci[i], b); }, *m_collazione);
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

    const auto ordine = OrdineCollazione(
        tutte.size(), [&tutte](std::size_t i, std::string& b) { return Unita(tutte[i], b); }, *m_collazione);

    std::vector<const char*> risultato;
    risultato.reserve(tutte.size());
    std::string_view ultima;
    bool ultimaValida = false;
    for (auto i : ordine) {
        const std::string_view grezza = Grezza(tutte[i]);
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
