#include "core/formattazione.h"

#include "core/celle_lista.h"
#include "core/passi.h"
#include "core/testo.h"
#include "core/traduzione.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace rubricanto {

namespace {

// Widths beyond this many characters are taken as this many: a column
// wider than any real value would only make lines that memory cannot hold.
constexpr long long kLarghezzaMassima = 10000;

// A width text as a number: optional blanks around, an optional sign,
// decimal digits, within the range of a signed 32-bit integer.
bool LeggiNumero(std::string_view testo, long long& valore) {
    testo = Trim(testo);
    if (!testo.empty() && testo.front() == '+') testo.remove_prefix(1);
    if (testo.empty()) return false;
    std::int32_t n = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), n);
    if (errore != std::errc() || fine != testo.data() + testo.size()) return false;
    valore = n;
    return true;
}

}  // namespace

void TabellaColonne::Azzera() {
    NomiCampi[0].clear();
    for (int k = 1; k <= NUMERO_CAMPI; ++k)
        NomiCampi[static_cast<std::size_t>(k)] = std::string(NOMI_CAMPI[static_cast<std::size_t>(k - 1)]);
    for (auto& s : CampiScelti) s.clear();
    for (auto& s : Larghezze) s.clear();
}

int TabellaColonne::NumeroScelti() const {
    int n = 0;
    while (n < NUMERO_CAMPI && !Trim(CampiScelti[static_cast<std::size_t>(n + 1)]).empty()) ++n;
    return n;
}

std::string SeparatoreLista(const Impostazioni& impostazioni) {
    const std::string valore = impostazioni.Leggi(chiavi::FASE4_SEPARATORE);
    const std::string_view pulito = Trim(valore);
    if (pulito == TAB_MARCATORE) return "\t";
    if (pulito.empty()) return {};
    return valore;
}

int CampoLink(const FormaLista& forma, std::string_view nome) {
    if (nome.empty()) return 0;
    for (std::size_t i = 0; i < forma.colonne.size(); ++i)
        if (forma.colonne[i].nome == nome) return static_cast<int>(i + 1);
    return 0;
}

void CaricaCampiScelti(const Impostazioni& impostazioni, TabellaColonne& tabella) {
    const std::string contenuti = impostazioni.Leggi(chiavi::FASE3_CONTENUTI);
    std::string_view resto = contenuti;
    int k = 0;
    for (auto pos = resto.find(';'); pos != std::string_view::npos && k < NUMERO_CAMPI; pos = resto.find(';')) {
        ++k;
        tabella.CampiScelti[static_cast<std::size_t>(k)] = std::string(Trim(resto.substr(0, pos)));
        resto.remove_prefix(pos + 1);
    }
}

void CaricaLarghezze(const Impostazioni& impostazioni, TabellaColonne& tabella) {
    const std::string lunghezze = impostazioni.Leggi(chiavi::FASE3_LUNGHEZZA);
    std::string_view resto = lunghezze;
    int k = 0;
    for (auto pos = resto.find(';'); pos != std::string_view::npos && k < NUMERO_CAMPI; pos = resto.find(';')) {
        ++k;
        const std::string_view voce = Trim(resto.substr(0, pos));
        resto.remove_prefix(pos + 1);
        const auto aperta = voce.find('(');
        const auto chiusa = voce.find(')');
        const std::size_t inizio = aperta == std::string_view::npos ? 0 : aperta + 1;
        std::string_view numero;
        if (chiusa != std::string_view::npos && chiusa >= inizio) numero = voce.substr(inizio, chiusa - inizio);
        long long valore = 0;
        tabella.Larghezze[static_cast<std::size_t>(k)] = LeggiNumero(numero, valore) ? std::string(numero) : "10";
    }
}

std::string CompletaChiaviLista(Impostazioni& impostazioni) {
    if (!impostazioni.Presente(chiavi::FASE3_LUNGHEZZA)) impostazioni.Scrivi(chiavi::FASE3_LUNGHEZZA, VARIABILE);
    TabellaColonne tabella;
    tabella.Azzera();
    CaricaCampiScelti(impostazioni, tabella);
    const bool fissa = Trim(impostazioni.Leggi(chiavi::FASE3_LUNGHEZZA)) != VARIABILE;
    if (fissa) CaricaLarghezze(impostazioni, tabella);
    int scelti = 0;
    int conLarghezza = 0;
    for (std::size_t i = 1; i <= NUMERO_CAMPI; ++i) {
        const std::string& nome = tabella.CampiScelti[i];
        if (nome.empty()) continue;
        if (std::find(NOMI_CAMPI.begin(), NOMI_CAMPI.end(), nome) == NOMI_CAMPI.end())
            return Componi(Traduci("Motore", "FASE3_CONTENUTI: \"%1\" non è un campo (%2)"),
                           {nome,
                            "Nome file, Dimensione, Data creazione, Percorso, Volume, Titolo, Artista, Album, "
                            "Anno, Commento"});
        ++scelti;
        if (!tabella.Larghezze[i].empty()) ++conLarghezza;
    }
    if (scelti == 0)
        return Traduci(CONTESTO_MOTORE, passi::NESSUN_DATO) + "\n" +
               Traduci("Motore", "(FASE3_CONTENUTI: i campi della lista, ciascuno seguito da \";\")");
    if (fissa && conLarghezza == 0)
        return Traduci("Motore",
                       "FASE3_LUNGHEZZA: nessuno dei campi scelti ha una larghezza (Variabile, oppure "
                       "NOME(LARGHEZZA); per ogni campo)");
    return {};
}

namespace {

// Makes the lines of the records. One per thread: it remembers the last
// folder path it looked at.
class Righe {
public:
    Righe(const std::vector<ColonnaLista>& colonne, bool fissa, const std::string& separatore)
        : m_colonne(colonne), m_fissa(fissa), m_separatore(separatore) {}

    // The line of `voce`, in `riga`.
    void Componi(const VistaVoce& voce, std::string& riga) {
        voce.Campi(m_campi);
        riga.clear();
        for (const ColonnaLista& c : m_colonne) {
            std::string_view valore =
                c.campo > 0 ? m_campi[static_cast<std::size_t>(c.campo - 1)] : std::string_view();
            if (Controlli(c.campo, valore)) {
                m_pulito = SenzaControlli(valore);
                valore = m_pulito;
            }
            if (!m_fissa) {
                riga += valore;
                riga += m_separatore;
                continue;
            }
            if (c.larghezza < 0) continue;
            const auto w = static_cast<std::size_t>(c.larghezza);
            const std::size_t l = LunghezzaCaratteri(valore);
            if (l > w) {
                riga += PrimiCaratteri(valore, w);
            } else {
                riga.append(w - l, ' ');
                riga += valore;
            }
        }
    }

private:
    // A folder's records share one stored path: it is looked at once.
    bool Controlli(int campo, std::string_view valore) {
        if (campo != CampoPercorso) return HaControlli(valore);
        if (valore.data() != m_percorsoVisto.data() || valore.size() != m_percorsoVisto.size()) {
            m_percorsoVisto = valore;
            m_percorsoHaControlli = HaControlli(valore);
        }
        return m_percorsoHaControlli;
    }

    const std::vector<ColonnaLista>& m_colonne;
    const bool m_fissa;
    const std::string& m_separatore;
    std::array<std::string_view, NUMERO_CAMPI> m_campi;
    std::string m_pulito;
    std::string_view m_percorsoVisto;
    bool m_percorsoHaControlli = false;
};

// Records in one piece of the work when several threads make the lines.
constexpr std::size_t kRighePerPezzo = 8192;
// The blocks of a piece's storage: small, so the last, part-filled block
// of every piece wastes little.
constexpr std::size_t kBloccoPezzo = 64 * 1024;

void RigheInOrdine(const ElencoFile& elenco, Righe& righe, std::string_view* posti, Arena& arena) {
    const std::size_t conta = elenco.Conta();
    std::string riga;
    for (std::size_t r = 0; r < conta; ++r) {
        righe.Componi(elenco[r], riga);
        posti[r] = arena.Copia(riga);
    }
}

// The same lines, pieces of the list made on several threads at once, each
// into its own storage, which the list then takes over.
void RigheInPezzi(const ElencoFile& elenco, const FormaLista& forma, std::string_view* posti, ListaCreata& lista,
                  Squadra& squadra) {
    const std::size_t conta = elenco.Conta();
    const std::size_t pezzi = (conta + kRighePerPezzo - 1) / kRighePerPezzo;
    std::vector<Arena> arene;
    arene.reserve(pezzi);
    for (std::size_t p = 0; p < pezzi; ++p) arene.emplace_back(kBloccoPezzo);
    squadra.Esegui(pezzi, [&](std::size_t p, const Collazione&) {
        Righe righe(forma.colonne, forma.fissa, forma.separatore);
        std::string riga;
        const std::size_t fine = std::min(conta, (p + 1) * kRighePerPezzo);
        for (std::size_t r = p * kRighePerPezzo; r < fine; ++r) {
            righe.Componi(elenco[r], riga);
            posti[r] = arene[p].Copia(riga);
        }
    });
    for (auto& arena : arene) lista.Adotta(std::move(arena));
}

std::string Intestazione(const FormaLista& forma) {
    std::string riga;
    for (const std::string& nome : forma.intestazione) {
        riga += nome;
        riga += forma.separatore;
    }
    return riga;
}

std::string Piede(const FormaLista& forma, std::size_t conta) {
    std::string piede = TestoPiede(conta);
    for (std::size_t i = 0; i < forma.intestazione.size(); ++i) piede += forma.separatore;
    // At least one separator, as the first chosen field always adds one.
    if (forma.intestazione.empty()) piede += forma.separatore;
    return piede;
}

}  // namespace

std::vector<ColonnaLista> ColonneScelte(const TabellaColonne& tabella, bool fissa) {
    std::vector<ColonnaLista> colonne;
    for (int i = 1; i <= NUMERO_CAMPI; ++i) {
        const std::string& nome = tabella.CampiScelti[static_cast<std::size_t>(i)];
        if (Trim(nome).empty()) continue;
        ColonnaLista c;
        c.nome = nome;
        for (int k = 1; k <= NUMERO_CAMPI; ++k)
            if (tabella.NomiCampi[static_cast<std::size_t>(k)] == nome) c.campo = k;
        if (fissa) {
            const std::string& l = tabella.Larghezze[static_cast<std::size_t>(i)];
            long long v = 0;
            if (!l.empty() && LeggiNumero(l, v)) c.larghezza = std::clamp(v, 0LL, kLarghezzaMassima);
        }
        colonne.push_back(std::move(c));
    }
    return colonne;
}

bool FormattaLista(Archivio& archivio, const FormaLista& forma, Messaggi& messaggi, Squadra* squadra) {
    const ElencoFile& elenco = archivio.elencoFile;
    ListaCreata& lista = archivio.listaCreata;
    lista.IniziaBlocco(forma, elenco);
    if (forma.conIntestazione) lista.AggiungiIntestazione(Intestazione(forma));

    const std::size_t conta = elenco.Conta();
    std::string_view* posti = lista.PreparaVoci();
    if (squadra != nullptr && conta >= 2 * kRighePerPezzo) {
        RigheInPezzi(elenco, forma, posti, lista, *squadra);
    } else {
        Arena arena;
        Righe righe(forma.colonne, forma.fissa, forma.separatore);
        RigheInOrdine(elenco, righe, posti, arena);
        lista.Adotta(std::move(arena));
    }

    if (forma.conIntestazione) lista.AggiungiPiede(Piede(forma, conta), conta);

    if (conta == 0) {
        messaggi.Mostra(Traduci(CONTESTO_MOTORE, TESTO_NESSUN_ELEMENTO));
        return false;
    }
    return true;
}

}  // namespace rubricanto
