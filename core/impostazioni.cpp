#include "core/impostazioni.h"

#include "core/testo.h"
#include "core/traduzione.h"

#include <algorithm>
#include <atomic>

namespace rubricanto {

std::string_view chiavi::Canonica(std::string_view nome) {
    for (std::string_view chiave : tutte)
        if (UgualeSenzaMaiuscole(chiave, nome)) return chiave;
    return {};
}

std::vector<std::pair<std::string, std::string>>::const_iterator Impostazioni::Trova(
    std::string_view nome) const {
    return std::find_if(m_righe.begin(), m_righe.end(),
                        [nome](const auto& riga) { return UgualeSenzaMaiuscole(riga.first, nome); });
}

std::string Impostazioni::Leggi(std::string_view nome) const {
    const auto it = Trova(nome);
    return it == m_righe.end() ? std::string() : it->second;
}

bool Impostazioni::Presente(std::string_view nome) const { return Trova(nome) != m_righe.end(); }

bool LeggiTagCompleti(const Impostazioni& impostazioni) {
    const std::string_view chiave =
        impostazioni.Presente(chiavi::FASE3_TAG_COMPLETI) ? chiavi::FASE3_TAG_COMPLETI : chiavi::FASE3_ID3V2;
    return impostazioni.Leggi(chiave) == VERO;
}

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Versions are numbered across every store, so a copy keeps the number of
// the content it copied and no other content ever gets it.
std::uint64_t NuovaVersione() {
    static std::atomic<std::uint64_t> ultima{0};
    return ++ultima;
}

}  // namespace

void Impostazioni::Scrivi(std::string_view nome, std::string_view valore) {
    m_versione = NuovaVersione();
    const auto it = Trova(nome);
    if (valore.empty()) {
        if (it != m_righe.end()) m_righe.erase(it);
        return;
    }
    if (it != m_righe.end()) {
        auto& riga = m_righe[static_cast<std::size_t>(it - m_righe.begin())];
        riga.first = std::string(nome);
        riga.second = std::string(valore);
    } else {
        m_righe.emplace_back(std::string(nome), std::string(valore));
    }
}

EsitoLettura CaricaImpostazioni(std::string_view testo, Impostazioni& impostazioni) {
    EsitoLettura esito;
    // The byte order mark some editors (Windows' Notepad) put before UTF-8 text.
    if (testo.substr(0, kBom.size()) == kBom) testo.remove_prefix(kBom.size());
    int numero = 0;
    while (!testo.empty()) {
        ++numero;
        const auto a_capo = testo.find('\n');
        std::string_view riga = testo.substr(0, a_capo);
        testo.remove_prefix(a_capo == std::string_view::npos ? testo.size() : a_capo + 1);
        if (!riga.empty() && riga.back() == '\r') riga.remove_suffix(1);
        if (Trim(riga).empty() || riga.front() == '#') continue;
        const auto uguale = riga.find('=');
        if (uguale == std::string_view::npos) {
            esito = {false, numero, Traduci("Motore", "manca il segno \"=\"")};
            return esito;
        }
        // A NUL byte would cut the value short wherever it is used as a C
        // string (a start folder "/dir\0/x" is "/dir" to the system).
        if (riga.find('\0') != std::string_view::npos) {
            esito = {false, numero, Traduci("Motore", "la riga contiene un byte NUL")};
            return esito;
        }
        const std::string_view nome = riga.substr(0, uguale);
        const std::string_view chiave = chiavi::Canonica(nome);
        if (chiave.empty()) {
            esito = {false, numero, Componi(Traduci("Motore", "chiave sconosciuta \"%1\""), {nome})};
            return esito;
        }
        // A value never holds a line break: a CR left inside the line is one.
        if (riga.find('\r', uguale + 1) != std::string_view::npos) {
            esito = {false, numero, Traduci("Motore", "il valore contiene un ritorno a capo")};
            return esito;
        }
        impostazioni.Scrivi(chiave, riga.substr(uguale + 1));
    }
    return esito;
}

}  // namespace rubricanto
