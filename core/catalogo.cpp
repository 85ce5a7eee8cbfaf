#include "core/catalogo.h"

#include "core/catalogo_pagina.h"
#include "core/data_ora.h"
#include "core/piano_giro.h"
#include "core/testo_html.h"
#include "core/testo.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace rubricanto {

IngressoCatalogo IngressoDaImpostazioni(const Impostazioni& impostazioni, const ElencoFile& elenco) {
    IngressoCatalogo ingresso;
    ingresso.elenco = &elenco;
    const PianoGiro piano = LeggiPiano(impostazioni);
    ingresso.cartellaIniziale = piano.partenza;
    for (const std::string& nome : piano.forma.intestazione)
        for (int k = 1; k <= NUMERO_CAMPI; ++k)
            if (NOMI_CAMPI[static_cast<std::size_t>(k - 1)] == nome) ingresso.campi.push_back({k, nome});
    return ingresso;
}

namespace {

constexpr std::size_t kBlocco = 1u << 16;

// The bytes of the page, handed on in blocks.
class Blocchi {
public:
    explicit Blocchi(Uscita& uscita) : m_uscita(uscita) { testo.reserve(kBlocco + 1024); }
    Blocchi(const Blocchi&) = delete;
    Blocchi& operator=(const Blocchi&) = delete;
    void Forse() {
        if (testo.size() >= kBlocco) Svuota();
    }
    void Svuota() {
        if (testo.empty()) return;
        m_uscita.Scrivi(testo);
        testo.clear();
    }
    std::string testo;

private:
    Uscita& m_uscita;
};

// The inside of a JSON string: '<' too is escaped, so that no text can
// close the script element the data stands in.
void AccodaJson(std::string& out, std::string_view testo) {
    static constexpr char kCifre[] = "0123456789abcdef";
    std::size_t libero = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const auto c = static_cast<unsigned char>(testo[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c != '<') continue;
        out.append(testo.substr(libero, i - libero));
        libero = i + 1;
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\u00";
            out += kCifre[c >> 4];
            out += kCifre[c & 0x0F];
        }
    }
    out.append(testo.substr(libero));
}

// A value as the list shows it: control characters as blanks, then as the
// HTML writer shows bytes that are not UTF-8 (read as Windows-1252).
bool MostratoTale(std::string_view grezzo) { return Utf8Valido(grezzo) && !HaControlli(grezzo); }

void AccodaMostrato(std::string& out, std::string_view grezzo) {
    if (MostratoTale(grezzo))
        AccodaJson(out, grezzo);
    else
        AccodaJson(out, Utf8Sicuro(SenzaControlli(grezzo)));
}

void AccodaStringa(std::string& out, std::string_view testo) {
    out += '"';
    AccodaJson(out, testo);
    out += '"';
}

void AccodaNumero(std::string& out, std::int64_t n) {
    char cifre[24];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, n).ptr;
    out.append(cifre, static_cast<std::size_t>(fine - cifre));
}

// ---- The folders ----------------------------------------------------------------

// The folder above `percorso` ("/a/b/" gives "/a/"; "/" gives "").
std::string_view Madre(std::string_view percorso) {
    if (percorso.empty()) return percorso;
    percorso.remove_suffix(1);
    const auto barra = percorso.rfind('/');
    return barra == std::string_view::npos ? std::string_view() : percorso.substr(0, barra + 1);
}

struct ChiaveFiglio {
    int madre;
    std::string_view nome;
    bool operator==(const ChiaveFiglio&) const = default;
};

struct HashFiglio {
    std::size_t operator()(const ChiaveFiglio& c) const {
        return std::hash<std::string_view>()(c.nome) ^ (static_cast<std::size_t>(c.madre) * 0x9E3779B97F4A7C15ull);
    }
};

// The folders of the records: the root, and every folder on the way from
// it to a record's folder, in tree order.
class Albero {
public:
    Albero(const ElencoFile& elenco, std::string_view cartellaIniziale);

    std::string_view radice;
    // In tree order: parent (-1 for the root) and name (the root's empty).
    std::vector<int> madri;
    std::vector<std::string_view> nomi;
    // Each record's folder, in tree order.
    std::vector<std::uint32_t> cartellaDi;

private:
    int Figlio(int madre, std::string_view nome);

    std::vector<int> m_madri;
    std::vector<std::string_view> m_nomi;
    std::vector<std::vector<int>> m_figli;
    std::unordered_map<ChiaveFiglio, int, HashFiglio> m_trovati;
};

int Albero::Figlio(int madre, std::string_view nome) {
    const auto [it, nuovo] = m_trovati.try_emplace({madre, nome}, static_cast<int>(m_madri.size()));
    if (nuovo) {
        m_madri.push_back(madre);
        m_nomi.push_back(nome);
        m_figli.emplace_back();
        m_figli[static_cast<std::size_t>(madre)].push_back(it->second);
    }
    return it->second;
}

Albero::Albero(const ElencoFile& elenco, std::string_view cartellaIniziale) {
    // The records' folders, each once, in the order the list first names them.
    const std::size_t n = elenco.Conta();
    std::vector<std::string_view> percorsi;
    std::vector<std::uint32_t> percorsoDi(n);
    std::unordered_map<std::string_view, std::uint32_t> indici;
    std::string_view ultimo;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view p = elenco[i].Campo(CampoPercorso);
        // The records of a folder share one stored path.
        if (i == 0 || p.data() != ultimo.data() || p.size() != ultimo.size()) {
            const auto [it, nuovo] = indici.try_emplace(p, static_cast<std::uint32_t>(percorsi.size()));
            if (nuovo) percorsi.push_back(p);
            ultimo = p;
        }
        percorsoDi[i] = indici.find(p)->second;
    }

    radice = cartellaIniziale;
    for (const std::string_view p : percorsi)
        while (p.substr(0, radice.size()) != radice) radice = Madre(radice);

    m_madri = {-1};
    m_nomi = {std::string_view()};
    m_figli.emplace_back();
    std::vector<int> nodoDi(percorsi.size());
    for (std::size_t j = 0; j < percorsi.size(); ++j) {
        std::string_view resto = percorsi[j].substr(radice.size());
        int nodo = 0;
        while (!resto.empty()) {
            const auto barra = resto.find('/');
            nodo = Figlio(nodo, resto.substr(0, barra));
            resto.remove_prefix(barra == std::string_view::npos ? resto.size() : barra + 1);
        }
        nodoDi[j] = nodo;
    }

    // Tree order: a folder, then each subfolder whole.
    std::vector<std::uint32_t> ordine(m_madri.size());
    std::vector<int> pila = {0};
    while (!pila.empty()) {
        const int nodo = pila.back();
        pila.pop_back();
        ordine[static_cast<std::size_t>(nodo)] = static_cast<std::uint32_t>(madri.size());
        const int madre = m_madri[static_cast<std::size_t>(nodo)];
        madri.push_back(madre < 0 ? -1 : static_cast<int>(ordine[static_cast<std::size_t>(madre)]));
        nomi.push_back(m_nomi[static_cast<std::size_t>(nodo)]);
        const auto& figli = m_figli[static_cast<std::size_t>(nodo)];
        pila.insert(pila.end(), figli.rbegin(), figli.rend());
    }
    cartellaDi.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        cartellaDi[i] = ordine[static_cast<std::size_t>(nodoDi[percorsoDi[i]])];
}

// The records grouped by folder in tree order, each folder's in list order.
std::vector<std::uint32_t> OrdineVoci(const Albero& albero, std::vector<std::int64_t>& perCartella) {
    perCartella.assign(albero.madri.size(), 0);
    for (const std::uint32_t c : albero.cartellaDi) ++perCartella[c];
    std::vector<std::size_t> prossimo(perCartella.size());
    std::size_t somma = 0;
    for (std::size_t c = 0; c < perCartella.size(); ++c) {
        prossimo[c] = somma;
        somma += static_cast<std::size_t>(perCartella[c]);
    }
    std::vector<std::uint32_t> ordine(albero.cartellaDi.size());
    for (std::size_t i = 0; i < albero.cartellaDi.size(); ++i)
        ordine[prossimo[albero.cartellaDi[i]]++] = static_cast<std::uint32_t>(i);
    return ordine;
}

// ---- Sizes and time stamps -----------------------------------------------------------

// The separator the values of a field were written with: the first value
// that shows it decides; a value that shows another one is kept as a text.
struct Separatore {
    bool nota = false;
    std::string testo;

    bool Accetta(std::string_view visto) {
        if (!nota) {
            nota = true;
            testo = std::string(visto);
        }
        return visto == testo;
    }
};

bool Cifra(char c) { return c >= '0' && c <= '9'; }

// JavaScript counts exactly up to 2^53; sizes beyond stay texts.
constexpr std::uint64_t kMassimoEsatto = (std::uint64_t{1} << 53) - 1;

// The size a text was written from; false when it does not read back as
// the same text with the separator in use.
bool LeggiDimensione(std::string_view testo, Separatore& separatore, std::uint64_t& byte) {
    while (!testo.empty() && testo.front() == ' ') testo.remove_prefix(1);
    if (testo.empty() || testo.size() > 40) return false;
    std::uint64_t n = 0;
    int cifre = 0;
    for (const char c : testo) {
        if (!Cifra(c)) continue;
        if (++cifre > 16) return false;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (cifre == 0 || n > kMassimoEsatto) return false;
    // The separator between the first group and the next; four digits in
    // a row say there is none.
    std::size_t a = 0;
    while (a < testo.size() && Cifra(testo[a])) ++a;
    std::size_t b = a;
    while (b < testo.size() && !Cifra(testo[b])) ++b;
    if (b < testo.size() || a > 3) {
        if (!separatore.Accetta(testo.substr(a, b - a))) return false;
    }
    std::string rifatta;
    AccodaDimensione(rifatta, n, separatore.testo);
    std::string_view senzaSpazi = rifatta;
    while (!senzaSpazi.empty() && senzaSpazi.front() == ' ') senzaSpazi.remove_prefix(1);
    if (senzaSpazi != testo) return false;
    byte = n;
    return true;
}

std::int64_t GiorniDa1970(std::int64_t anno, int mese, int giorno) {
    anno -= mese <= 2 ? 1 : 0;
    const std::int64_t era = (anno >= 0 ? anno : anno - 399) / 400;
    const std::int64_t yoe = anno - era * 400;
    const std::int64_t doy = (153 * (mese + (mese > 2 ? -3 : 9)) + 2) / 5 + giorno - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// "dd/mm/yyyy hh:mm:ss" (with the date separator in use) as the seconds
// from 1970-01-01 00:00:00 of those figures read as UTC; false when the
// text is not one the same figures give back.
bool LeggiData(std::string_view testo, Separatore& separatore, std::int64_t& secondi) {
    const auto numero = [&](std::size_t da, std::size_t quante, int& v) {
        if (da + quante > testo.size()) return false;
        v = 0;
        for (std::size_t i = da; i < da + quante; ++i) {
            if (!Cifra(testo[i])) return false;
            v = v * 10 + (testo[i] - '0');
        }
        return true;
    };
    if (testo.size() < 2 || testo.size() > 64) return false;
    std::size_t fine = 2;
    while (fine < testo.size() && !Cifra(testo[fine])) ++fine;
    if (!separatore.Accetta(testo.substr(2, fine - 2))) return false;
    const std::size_t s = separatore.testo.size();
    int giorno = 0, mese = 0, anno = 0, ora = 0, minuti = 0, sec = 0;
    if (!numero(0, 2, giorno) || !numero(2 + s, 2, mese) || !numero(4 + 2 * s, 4, anno) ||
        !numero(9 + 2 * s, 2, ora) || !numero(12 + 2 * s, 2, minuti) || !numero(15 + 2 * s, 2, sec))
        return false;
    if (mese < 1 || mese > 12 || giorno < 1 || giorno > 31 || ora > 23 || minuti > 59 || sec > 59) return false;
    const std::int64_t t = GiorniDa1970(anno, mese, giorno) * 86400 + ora * 3600 + minuti * 60 + sec;
    std::string rifatta;
    AccodaDataFile(rifatta, ScomponiIstante(t, 0), separatore.testo);
    if (rifatta != testo) return false;
    secondi = t;
    return true;
}

// ---- The columns ---------------------------------------------------------------------

class Dati {
public:
    Dati(const IngressoCatalogo& ingresso, Blocchi& blocchi)
        : m_elenco(*ingresso.elenco), m_ingresso(ingresso), m_out(blocchi),
          m_albero(m_elenco, ingresso.cartellaIniziale), m_ordine(OrdineVoci(m_albero, m_perCartella)) {}

    void Scrivi();
    std::string_view Radice() const { return m_albero.radice; }

private:
    std::string& Out() { return m_out.testo; }
    std::string_view Campo(std::uint32_t voce, int k) const { return m_elenco[voce].Campo(k); }
    bool Scelto(int k) const {
        for (const auto& c : m_ingresso.campi)
            if (c.posizione == k) return true;
        return false;
    }
    void Cartelle();
    void Nomi();
    template <typename Lettore>
    void Numeri(int k, Separatore& separatore, Lettore leggi);
    void Testi(int k);
    void Grezzi();

    const ElencoFile& m_elenco;
    const IngressoCatalogo& m_ingresso;
    Blocchi& m_out;
    Albero m_albero;
    std::vector<std::int64_t> m_perCartella;
    std::vector<std::uint32_t> m_ordine;
    Separatore m_migliaia;
    Separatore m_separatoreData;
};

void Dati::Cartelle() {
    Out() += ",\"cartelle\":{\"madri\":[";
    for (std::size_t c = 0; c < m_albero.madri.size(); ++c) {
        if (c > 0) Out() += ',';
        AccodaNumero(Out(), m_albero.madri[c]);
        m_out.Forse();
    }
    Out() += "],\"nomi\":\"";
    for (std::size_t c = 0; c < m_albero.nomi.size(); ++c) {
        if (c > 0) Out() += "\\t";
        AccodaMostrato(Out(), m_albero.nomi[c]);
        m_out.Forse();
    }
    Out() += "\"},\"file\":[";
    for (std::size_t c = 0; c < m_perCartella.size(); ++c) {
        if (c > 0) Out() += ',';
        AccodaNumero(Out(), m_perCartella[c]);
        m_out.Forse();
    }
    Out() += ']';
}

void Dati::Nomi() {
    Out() += "\"1\":\"";
    for (std::size_t i = 0; i < m_ordine.size(); ++i) {
        if (i > 0) Out() += "\\t";
        AccodaMostrato(Out(), Campo(m_ordine[i], CampoNome));
        m_out.Forse();
    }
    Out() += '"';
}

template <typename Lettore>
void Dati::Numeri(int k, Separatore& separatore, Lettore leggi) {
    Out() += ",\"";
    AccodaNumero(Out(), k);
    Out() += "\":[";
    for (std::size_t i = 0; i < m_ordine.size(); ++i) {
        if (i > 0) Out() += ',';
        const std::string_view valore = Campo(m_ordine[i], k);
        std::int64_t numero = 0;
        if (leggi(valore, separatore, numero)) {
            AccodaNumero(Out(), numero);
        } else {
            Out() += '"';
            AccodaMostrato(Out(), valore);
            Out() += '"';
        }
        m_out.Forse();
    }
    Out() += ']';
}

// A text field: every value, or the distinct values and each record's
// index among them, whichever is shorter.
void Dati::Testi(int k) {
    std::unordered_map<std::string_view, std::uint32_t> indici;
    std::vector<std::string_view> distinti;
    std::size_t lunghezze = 0, lunghezzeDistinti = 0, cifre = 0;
    const std::size_t massimoDistinti = m_ordine.size() / 4 + 1;
    for (const std::uint32_t voce : m_ordine) {
        const std::string_view v = Campo(voce, k);
        lunghezze += v.size() + 2;
        if (distinti.size() > massimoDistinti) continue;
        const auto [it, nuovo] = indici.try_emplace(v, static_cast<std::uint32_t>(distinti.size()));
        if (nuovo) {
            distinti.push_back(v);
            lunghezzeDistinti += v.size() + 2;
        }
        cifre += 2;
        for (std::uint32_t d = it->second; d >= 10; d /= 10) ++cifre;
    }
    const bool uno = distinti.size() == 1;
    const bool dizionario = distinti.size() <= massimoDistinti && lunghezzeDistinti + (uno ? 0 : cifre) < lunghezze;
    const auto elenca = [&](const auto& valori, const auto& testo) {
        Out() += "\"valori\":\"";
        for (std::size_t i = 0; i < valori.size(); ++i) {
            if (i > 0) Out() += "\\t";
            AccodaMostrato(Out(), testo(valori[i]));
            m_out.Forse();
        }
        Out() += '"';
    };
    Out() += ",\"";
    AccodaNumero(Out(), k);
    Out() += "\":{";
    if (!dizionario) {
        elenca(m_ordine, [&](std::uint32_t voce) { return Campo(voce, k); });
    } else {
        elenca(distinti, [](std::string_view v) { return v; });
        if (!uno) {
            Out() += ",\"indici\":[";
            for (std::size_t i = 0; i < m_ordine.size(); ++i) {
                if (i > 0) Out() += ',';
                AccodaNumero(Out(), indici.find(Campo(m_ordine[i], k))->second);
                m_out.Forse();
            }
            Out() += ']';
        }
    }
    Out() += '}';
}

// The bytes of the names that are not shown as they are, for the links.
void Dati::Grezzi() {
    const auto voce = [&](std::size_t indice, std::string_view grezzo, bool& primo) {
        if (MostratoTale(grezzo)) return;
        if (!primo) Out() += ',';
        primo = false;
        Out() += '"';
        AccodaNumero(Out(), static_cast<std::int64_t>(indice));
        Out() += "\":";
        AccodaStringa(Out(), DestinazioneHtml(grezzo));
        m_out.Forse();
    };
    bool primo = true;
    Out() += ",\"grezzi\":{\"radice\":";
    if (MostratoTale(m_albero.radice))
        Out() += "null";
    else
        AccodaStringa(Out(), DestinazioneHtml(m_albero.radice));
    Out() += ",\"cartelle\":{";
    for (std::size_t c = 1; c < m_albero.nomi.size(); ++c) voce(c, m_albero.nomi[c], primo);
    Out() += "},\"file\":{";
    primo = true;
    for (std::size_t i = 0; i < m_ordine.size(); ++i) voce(i, Campo(m_ordine[i], CampoNome), primo);
    Out() += "}}";
}

void Dati::Scrivi() {
    Out() += "{\"versione\":1,\"radice\":\"";
    AccodaMostrato(Out(), m_albero.radice);
    Out() += "\",\"campi\":[";
    for (std::size_t i = 0; i < m_ingresso.campi.size(); ++i) {
        if (i > 0) Out() += ',';
        Out() += '[';
        AccodaStringa(Out(), Utf8Sicuro(m_ingresso.campi[i].nome));
        Out() += ',';
        AccodaNumero(Out(), m_ingresso.campi[i].posizione);
        Out() += ']';
    }
    Out() += ']';
    Cartelle();
    Out() += ",\"colonne\":{";
    Nomi();
    if (Scelto(CampoDimensione))
        Numeri(CampoDimensione, m_migliaia, [](std::string_view t, Separatore& s, std::int64_t& n) {
            std::uint64_t byte = 0;
            if (!LeggiDimensione(t, s, byte)) return false;
            n = static_cast<std::int64_t>(byte);
            return true;
        });
    if (Scelto(CampoData)) Numeri(CampoData, m_separatoreData, LeggiData);
    for (int k = CampoVolume; k <= CampoCommento; ++k)
        if (Scelto(k)) Testi(k);
    Out() += '}';
    Grezzi();
    Out() += ",\"migliaia\":";
    AccodaStringa(Out(), Utf8Sicuro(m_migliaia.testo));
    Out() += ",\"separatoreData\":";
    AccodaStringa(Out(), Utf8Sicuro(m_separatoreData.nota ? m_separatoreData.testo : "/"));
    Out() += '}';
}

}  // namespace

void ScriviDatiCatalogo(const IngressoCatalogo& ingresso, Uscita& uscita) {
    Blocchi blocchi(uscita);
    Dati dati(ingresso, blocchi);
    dati.Scrivi();
    blocchi.Svuota();
}

void ScriviCatalogo(const IngressoCatalogo& ingresso, Uscita& uscita) {
    Blocchi blocchi(uscita);
    Dati dati(ingresso, blocchi);
    for (const std::string_view parte : pagina_catalogo::kPrimaDelTitolo) blocchi.testo += parte;
    blocchi.testo += TestoHtml(SenzaControlli(dati.Radice()));
    for (const std::string_view parte : pagina_catalogo::kPrimaDeiDati) blocchi.testo += parte;
    dati.Scrivi();
    for (const std::string_view parte : pagina_catalogo::kDopoIDati) blocchi.testo += parte;
    blocchi.Svuota();
}

}  // namespace rubricanto
