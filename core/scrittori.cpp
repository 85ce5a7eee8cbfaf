#include "core/scrittori.h"

#include "core/catalogo.h"
#include "core/errori.h"
#include "core/testo_html.h"
#include "core/testo.h"

#include <algorithm>

namespace rubricanto {

// ---- Plain text and append ---------------------------------------------------

void ScriviTesto(const ListaCreata& lista, Uscita& uscita) {
    std::string blocco;
    blocco.reserve(1u << 16);
    for (std::size_t i = 0; i < lista.Conta(); ++i) {
        blocco += lista[i];
        blocco += FINE_RIGA;
        if (blocco.size() >= (1u << 16)) {
            uscita.Scrivi(blocco);
            blocco.clear();
        }
    }
    if (!blocco.empty()) uscita.Scrivi(blocco);
}

namespace {

// Writes the first bytes into memory and the rest at a position of a file.
class UscitaDivisa : public Uscita {
public:
    UscitaDivisa(FileEsistente& file, std::size_t inMemoria, std::uint64_t posizione)
        : m_file(file), m_inMemoria(inMemoria), m_posizione(posizione) {}
    void Scrivi(std::string_view byte) override {
        const std::size_t qui = std::min(byte.size(), m_inMemoria - m_testa.size());
        m_testa.append(byte.substr(0, qui));
        byte.remove_prefix(qui);
        if (byte.empty()) return;
        m_file.ScriviA(m_posizione, byte);
        m_posizione += byte.size();
    }
    const std::string& Testa() const { return m_testa; }

private:
    FileEsistente& m_file;
    std::size_t m_inMemoria;
    std::uint64_t m_posizione;
    std::string m_testa;
};

}  // namespace

void AggiungiLista(const ListaCreata& lista, FileEsistente& file) {
    const std::uint64_t dimensione = file.Dimensione();
    const std::uint64_t inizioCoda = dimensione > 128 ? dimensione - 128 : 0;
    const std::string coda = file.Leggi(inizioCoda, static_cast<std::size_t>(dimensione - inizioCoda));
    std::uint64_t posizione = dimensione;
    if (const auto eof = coda.find('\x1A'); eof != std::string::npos) posizione = inizioCoda + eof;

    // The new text replaces the bytes from the end-of-file mark on (at most
    // 128). Everything beyond the old end is written first, so a failure
    // there (a full disk) touches none of the old bytes and the file is put
    // back by cutting it to its old size. Only then are the few bytes over
    // the old tail written.
    const std::string tolti = coda.substr(static_cast<std::size_t>(posizione - inizioCoda));
    UscitaDivisa uscita(file, tolti.size(), dimensione);
    try {
        ScriviTesto(lista, uscita);
        uscita.Scrivi(FINE_RIGA);
    } catch (...) {
        try {
            file.Tronca(dimensione);
        } catch (...) {
            // The write failure is the one worth reporting.
        }
        throw;
    }
    try {
        if (!tolti.empty()) {
            file.ScriviA(posizione, uscita.Testa());
            if (uscita.Testa().size() < tolti.size()) file.Tronca(posizione + uscita.Testa().size());
        }
        file.Completa();
    } catch (...) {
        try {
            file.Tronca(dimensione);
            file.ScriviA(posizione, tolti);
        } catch (...) {
        }
        throw;
    }
}

// ---- HTML ---------------------------------------------------------------------

std::string TestaHtml() {
    return "<head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"null\"><style TYPE=\"text/css\">\r\n"
           "<!--BODY { background: #000040; }\r\n"
           ".para1 { margin-top: -42px; margin-left: 145px; margin-right: 10px; "
           "font-family: \"font2, Arial\"; font-size: 30px; "
           "line-height: 35px; text-align: left; color: #E1E1E1; }\r\n"
           ".para2 { margin-top: 15px; margin-left: 15px; margin-right: 50px; "
           "font-family: \"font1, Arial Black\"; font-size: 50px; "
           "line-height: 40px; text-align: left; color: #004080; }\r\n"
           ".link_apri { color: #FFBF00 }\r\n"
           "--></style><title>Rubricanto Generated FileList</title></head>";
}

std::string InizioCorpoHtml() {
    return "<body BGCOLOR=\"#000080\" topmargin=\"0\" leftmargin=\"0\" text=\"#FFFFFF\">\r\n"
           "<!--TOOLBAR_START--><!--TOOLBAR_EXEMPT-->\r\n"
           "<div align=\"center\">\r\n"
           "<div CLASS=\"para2\" align=\"center\"><p>RUBRICANTO</p></div>\r\n"
           "<div CLASS=\"para1\" align=\"center\"><p>filelist</p></div>\r\n"
           "</div>\r\n"
           "<hr align=\"left\" width=\"90%\" noshade size=\"1\" color=\"#FFBF00\">\r\n"
           "<blockquote>\r\n"
           "<font face=\"Arial\" color=\"#FFFFFF\">\r\n";
}

std::string FineHtml() {
    return "</font>\r\n"
           "</blockquote>\r\n"
           "<hr align=\"left\" width=\"90%\" noshade size=\"1\" color=\"#FFBF00\">\r\n"
           "</body></html>";
}

namespace {

// How one row of the table is made.
struct FormaRiga {
    bool haVoce = false;       // it stands for a record, whose file `destinazione` names
    bool colonnaLink = false;  // an extra first cell with "[APRI]"
    bool linkCampo = false;    // the link on cell `campoLink` instead
    bool separata = false;     // one cell per value
};

void CellaHtml(std::string& out, std::string_view testo, bool conLink, const std::string& destinazione) {
    out += "<td><small>";
    if (conLink) {
        out += "<a CLASS=\"link_apri\" href=\"";
        out += destinazione;
        out += "\">";
        out += TestoHtml(testo);
        out += "</a>";
    } else {
        out += TestoHtml(testo);
    }
    out += "</small></td>\r\n";
}

void RigaHtml(std::string& out, std::string_view riga, const std::vector<std::string>& celle, const FormaRiga& f,
              const std::string& destinazione, int campoLink) {
    out += "<tr>\r\n";
    if (f.colonnaLink) {
        if (f.haVoce) {
            out += "<td><small><a CLASS=\"link_apri\" href=\"";
            out += destinazione;
            out += "\">[APRI]</a></small></td>\r\n";
        } else if (!f.separata) {
            out += "<td>&nbsp;</td>\r\n";
        }
    }
    if (!f.separata) {
        CellaHtml(out, riga, false, destinazione);
    } else {
        for (std::size_t k = 0; k < celle.size(); ++k)
            CellaHtml(out, celle[k], f.linkCampo && f.haVoce && static_cast<int>(k + 1) == campoLink, destinazione);
    }
    out += "</tr>\r\n";
}

}  // namespace

void ScriviHtml(const ListaCreata& lista, const OpzioniHtml& opzioni, Uscita& uscita) {
    std::string out;
    out += TestaHtml();
    out += FINE_RIGA;
    out += InizioCorpoHtml();
    out += FINE_RIGA;
    out += "<div align=\"center\"><center><table border=\"0\" width=\"75%\">";

    std::vector<std::string> celle;
    std::string destinazione;
    for (std::size_t i = 0; i < lista.Conta(); ++i) {
        FormaRiga f;
        f.separata = lista.Forma(i).separata;
        f.colonnaLink = opzioni.conLink && (opzioni.linkApri || !f.separata);
        f.linkCampo = opzioni.conLink && !opzioni.linkApri && f.separata;
        VistaVoce voce;
        f.haVoce = lista.Tipo(i) == TipoRiga::Voce;
        destinazione.clear();
        if (f.haVoce && (f.colonnaLink || f.linkCampo) && lista.Voce(i, voce)) {
            std::string percorso(voce.Campo(CampoPercorso));
            percorso += voce.Campo(CampoNome);
            destinazione = DestinazioneHtml(percorso);
        }
        if (f.separata) lista.Celle(i, celle);
        RigaHtml(out, lista[i], celle, f, destinazione, opzioni.campoLink);
        if (out.size() >= (1u << 16)) {
            uscita.Scrivi(out);
            out.clear();
        }
    }
    out += "</table></center></div>";
    out += FINE_RIGA;
    out += FineHtml();
    out += FINE_RIGA;
    uscita.Scrivi(out);
}

// ---- XML ----------------------------------------------------------------------

std::string NomeCartella(std::string_view percorso) {
    if (percorso.empty()) return ".";
    std::string_view resto = percorso.substr(0, percorso.size() - 1);
    // The root (and anything that holds no folder name) has none.
    const auto barra = resto.rfind('/');
    const std::string_view nome = barra == std::string_view::npos ? resto : resto.substr(barra + 1);
    if (nome.empty()) return ".";
    return std::string(nome);
}

std::string CartellaMadre(std::string_view percorso) {
    const std::string nome = NomeCartella(percorso);
    if (nome == ".") return std::string(percorso);
    return std::string(percorso.substr(0, percorso.size() - nome.size() - 1));
}

std::string PulisciXml(std::string_view testo) {
    std::string r;
    r.reserve(testo.size());
    for (std::size_t pos = 0; pos < testo.size();) {
        const std::size_t inizio = pos;
        const Carattere c = LeggiCarattere(testo, pos);
        switch (c.codice) {
            case '<': case '>': case '&': case '"':
            case 0xAB: case 0xBB: case 0xB4: case 0xB0: case 0xBD: case 0xBC: case 0xBE:
                r += ' ';
                continue;
            case 0xE0: r += "a'"; continue;
            case 0xE8: r += "e'"; continue;
            case 0xEC: r += "i'"; continue;
            case 0xF2: r += "o'"; continue;
            case 0xF9: r += "u'"; continue;
            case 0xC0: r += "A'"; continue;
            case 0xC8: r += "E'"; continue;
            case 0xCC: r += "I'"; continue;
            case 0xD2: r += "O'"; continue;
            case 0xD9: r += "U'"; continue;
            case 0xE1: case 0xE4: r += 'a'; continue;
            case 0xE9: case 0xEB: r += 'e'; continue;
            case 0xED: case 0xEF: r += 'i'; continue;
            case 0xF3: case 0xF6: r += 'o'; continue;
            case 0xFA: case 0xFC: r += 'u'; continue;
            case 0xC1: case 0xC4: r += 'A'; continue;
            case 0xC9: case 0xCB: r += 'E'; continue;
            case 0xCD: case 0xCF: r += 'I'; continue;
            case 0xD3: case 0xD6: r += 'O'; continue;
            case 0xDA: case 0xDC: r += 'U'; continue;
            default: break;
        }
        // Characters XML does not allow (and line breaks, which would split
        // a line of the document) become blanks too.
        if (c.codice < 0x20 || c.codice == 0xFFFE || c.codice == 0xFFFF) {
            r += ' ';
        } else if (c.valido) {
            r.append(testo.substr(inizio, pos - inizio));
        } else {
            AccodaUtf8(r, c.codice);
        }
    }
    return r;
}

void ScriviXml(const ElencoFile& elenco, Uscita& uscita) {
    static constexpr std::string_view kVuota = "\r\n\r\n";
    std::string out;
    out += "<rubricanto_filelist>";
    out += kVuota;
    std::string madre;
    std::string cartella;
    bool directoryAperta = false;
    bool boxAperto = false;
    const std::size_t n = elenco.Conta();
    for (std::size_t i = 0; i < n; ++i) {
        const VistaVoce voce = elenco[i];
        const std::string_view percorso = voce.Campo(CampoPercorso);
        bool dimenticata = false;
        // The first record always opens a directory, even when its folder
        // has no parent in the path (an empty parent path).
        if (std::string nuovaMadre = CartellaMadre(percorso); !directoryAperta || nuovaMadre != madre) {
            madre = std::move(nuovaMadre);
            if (directoryAperta) {
                out += "</box>";
                out += kVuota;
                out += "</directory>";
                out += kVuota;
                boxAperto = false;
            }
            out += "<directory path=\"";
            out += PulisciXml(madre);
            out += "\">";
            out += kVuota;
            directoryAperta = true;
            dimenticata = true;
        }
        if (std::string nome = NomeCartella(percorso); dimenticata || nome != cartella) {
            cartella = std::move(nome);
            if (boxAperto) {
                out += "</box>";
                out += kVuota;
            }
            out += "<box nome=\"";
            out += PulisciXml(cartella);
            out += "\">";
            out += kVuota;
            boxAperto = true;
        }
        out += "<item>";
        out += PulisciXml(voce.Campo(CampoNome));
        out += "</item>";
        out += kVuota;
        if (out.size() >= (1u << 16)) {
            uscita.Scrivi(out);
            out.clear();
        }
    }
    if (boxAperto) {
        out += "</box>";
        out += kVuota;
    }
    if (directoryAperta) {
        out += "</directory>";
        out += kVuota;
    }
    out += "</rubricanto_filelist>";
    out += FINE_RIGA;
    uscita.Scrivi(out);
}

// ---- Saving -------------------------------------------------------------------

namespace {

void ControllaAbbandono(const std::function<bool()>& abbandonato) {
    if (abbandonato && abbandonato()) throw SalvataggioAbbandonato();
}

// Asks whether to stop before every block a writer hands on.
class UscitaSorvegliata : public Uscita {
public:
    UscitaSorvegliata(Uscita& altra, const std::function<bool()>& abbandonato) : m_altra(altra), m_abbandonato(abbandonato) {}
    void Scrivi(std::string_view byte) override {
        ControllaAbbandono(m_abbandonato);
        m_altra.Scrivi(byte);
    }

private:
    Uscita& m_altra;
    const std::function<bool()>& m_abbandonato;
};

// The same for an append: a stop is a failure like any other, so the file
// is put back as it was.
class AccodatoSorvegliato : public FileEsistente {
public:
    AccodatoSorvegliato(FileEsistente& altro, const std::function<bool()>& abbandonato) : m_altro(altro), m_abbandonato(abbandonato) {}
    std::uint64_t Dimensione() override { return m_altro.Dimensione(); }
    std::string Leggi(std::uint64_t posizione, std::size_t quanti) override { return m_altro.Leggi(posizione, quanti); }
    void ScriviA(std::uint64_t posizione, std::string_view byte) override {
        ControllaAbbandono(m_abbandonato);
        m_altro.ScriviA(posizione, byte);
    }
    void Tronca(std::uint64_t dimensione) override { m_altro.Tronca(dimensione); }
    void Completa() override {
        ControllaAbbandono(m_abbandonato);
        m_altro.Completa();
    }

private:
    FileEsistente& m_altro;
    const std::function<bool()>& m_abbandonato;
};

void ScriviTipo(const Archivio& archivio, const RichiestaSalvataggio& richiesta, Uscita& uscita) {
    switch (richiesta.tipo) {
        case TipoLista::Testo:
            ScriviTesto(archivio.listaCreata, uscita);
            break;
        case TipoLista::Html:
        case TipoLista::HtmlLink: {
            OpzioniHtml opzioni = richiesta.html;
            opzioni.conLink = richiesta.tipo == TipoLista::HtmlLink;
            ScriviHtml(archivio.listaCreata, opzioni, uscita);
            break;
        }
        case TipoLista::Xml:
            ScriviXml(archivio.elencoFile, uscita);
            break;
        case TipoLista::Catalogo:
            ScriviCatalogo(IngressoDaImpostazioni(archivio.impostazioni, archivio.elencoFile), uscita);
            break;
        case TipoLista::Aggiungi:
            break;
    }
}

void SalvaAggiunta(const Archivio& archivio, const RichiestaSalvataggio& richiesta, ServiziFile& servizi) {
    const auto file = servizi.Accoda(richiesta.percorso);
    AccodatoSorvegliato sorvegliato(*file, richiesta.abbandonato);
    AggiungiLista(archivio.listaCreata, sorvegliato);
    file->Chiudi();
}

}  // namespace

void SalvaLista(const Archivio& archivio, const RichiestaSalvataggio& richiesta, ServiziFile& servizi) {
    ControllaAbbandono(richiesta.abbandonato);
    if (richiesta.tipo == TipoLista::Aggiungi) {
        SalvaAggiunta(archivio, richiesta, servizi);
        return;
    }
    const auto file = servizi.Sostituisci(richiesta.percorso, richiesta.sostituibile);
    try {
        UscitaSorvegliata uscita(*file, richiesta.abbandonato);
        ScriviTipo(archivio, richiesta, uscita);
        ControllaAbbandono(richiesta.abbandonato);
        file->Completa();
    } catch (const ErroreFileEsistente&) {
        file->Abbandona();
        throw;
    } catch (const ErroreFile& e) {
        const std::string nota = file->Abbandona();
        if (nota.empty()) throw;
        throw ErroreFile(std::string(e.what()) + "\r\n" + nota, e.Codice());
    } catch (...) {
        file->Abbandona();
        throw;
    }
}

}  // namespace rubricanto
