#include "batch/batch.h"

#include "core/archivio.h"
#include "core/formattazione.h"
#include "core/percorsi.h"
#include "core/scansione.h"
#include "core/scrittori.h"
#include "core/testi.h"
#include "core/testo.h"
#include "platform/scrittura_file.h"
#include "platform/squadra.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>

namespace rubricanto::batch {

namespace {

// Messages keep the system's texts; only their line ends become the
// terminal's.
std::string PerTerminale(std::string_view testo) {
    std::string r;
    r.reserve(testo.size());
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') continue;
        r += testo[i];
    }
    return r;
}

class Terminale : public Messaggi, public Avanzamento {
public:
    Terminale(std::FILE* errori, bool avanzamento, const std::atomic<int>* segnale)
        : m_errori(errori), m_avanzamento(avanzamento), m_segnale(segnale) {}

    void Mostra(const std::string& testo) override {
        PulisciRiga();
        const std::string t = PerTerminale(testo) + "\n";
        std::fwrite(t.data(), 1, t.size(), m_errori);
        std::fflush(m_errori);
    }

    void Eventi() override {
        if (!m_avanzamento || ++m_chiamate % 256 != 0) return;
        const auto ora = std::chrono::steady_clock::now();
        if (ora - m_ultimo < std::chrono::milliseconds(100)) return;
        m_ultimo = ora;
        std::string riga = std::to_string(m_trovati) + " file trovati - " + Utf8Sicuro(m_cartella);
        riga = std::string(PrimiCaratteri(SenzaControlli(riga), 100));
        std::fprintf(m_errori, "\r\033[K%s", riga.c_str());
        std::fflush(m_errori);
        m_rigaAperta = true;
    }
    void Didascalia(const std::string& testo) override {
        if (m_avanzamento) m_cartella = testo;
    }
    void RipristinaDidascalia() override { PulisciRiga(); }
    bool Interrotto() const override { return Segnale() != 0; }
    // After a signal nothing is saved: the walk need not finish its folder.
    bool Abbandonato() const override { return Interrotto(); }
    // The signal that asks the program to stop; 0: none.
    int Segnale() const { return m_segnale != nullptr ? m_segnale->load(std::memory_order_relaxed) : 0; }
    void FileRegistrato() override { ++m_trovati; }

    void PulisciRiga() {
        if (!m_rigaAperta) return;
        std::fputs("\r\033[K", m_errori);
        std::fflush(m_errori);
        m_rigaAperta = false;
    }

private:
    std::FILE* m_errori;
    bool m_avanzamento;
    const std::atomic<int>* m_segnale;
    bool m_rigaAperta = false;
    unsigned m_chiamate = 0;
    std::uint64_t m_trovati = 0;
    std::string m_cartella;
    std::chrono::steady_clock::time_point m_ultimo{};
};

// Counts the tag reader's failures, so the exit status can tell of them.
class MessaggiContati : public Messaggi {
public:
    explicit MessaggiContati(Messaggi& altro) : m_altro(altro) {}
    void Mostra(const std::string& testo) override {
        if (testo.rfind(testi::ID3_ILLEGGIBILE, 0) == 0) ++illeggibili;
        m_altro.Mostra(testo);
    }
    int illeggibili = 0;

private:
    Messaggi& m_altro;
};

struct Opzioni {
    std::string impostazioni;
    std::vector<std::pair<std::string, std::string>> set;
    std::optional<TipoLista> tipo;
    std::string percorso;
    std::optional<std::string> link;
    bool si = false;
    unsigned lavori = 0;  // 0: automatic
};

bool LeggiFile(const std::string& percorso, std::string& contenuto, std::string& errore) {
    std::ifstream f(percorso, std::ios::binary);
    if (!f) {
        errore = std::strerror(errno);
        return false;
    }
    std::ostringstream s;
    s << f.rdbuf();
    if (f.bad()) {
        errore = std::strerror(errno);
        return false;
    }
    contenuto = s.str();
    return true;
}

class UscitaFlusso : public Uscita {
public:
    UscitaFlusso(std::FILE* f, const Terminale& terminale) : m_f(f), m_terminale(terminale) {}
    void Scrivi(std::string_view byte) override {
        if (m_terminale.Interrotto()) throw SalvataggioInterrotto();
        if (std::fwrite(byte.data(), 1, byte.size(), m_f) != byte.size())
            throw ErroreFile(std::string("Errore di scrittura sullo standard output: ") + std::strerror(errno), errno);
    }

private:
    std::FILE* m_f;
    const Terminale& m_terminale;
};

std::string NomeSegnale(int numero) {
    switch (numero) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "il segnale " + std::to_string(numero);
    }
}

// The one line of a run stopped by a signal, and its exit status.
int Fermato(Terminale& terminale, const Opzioni& o) {
    const int numero = terminale.Segnale();
    std::string testo = "Interrotto da " + NomeSegnale(numero);
    if (o.tipo) testo += o.tipo == TipoLista::Aggiungi ? ": il file è rimasto com'era." : ": nessun file è stato scritto.";
    terminale.Mostra(testo);
    return FermatoDaSegnale + numero;
}

// The list on the standard output (no --save).
void SullUscita(const Archivio& archivio, std::FILE* uscita, const Terminale& terminale) {
    UscitaFlusso u(uscita, terminale);
    ScriviTesto(archivio.listaCreata, u);
    if (std::fflush(uscita) != 0)
        throw ErroreFile(std::string("Errore di scrittura sullo standard output: ") + std::strerror(errno));
}

// The save (or the list on the standard output), through the same road as
// the wizard's; the exit status.
int Salva(const Opzioni& o, const Archivio& archivio, int campoLink, Servizi& servizi, Terminale& terminale,
          int esito) {
    try {
        if (!o.tipo) {
            SullUscita(archivio, servizi.uscita, terminale);
            return esito;
        }
        RichiestaSalvataggio richiesta;
        richiesta.tipo = *o.tipo;
        richiesta.percorso = o.percorso;
        richiesta.html.separatoreCampi = SeparatoreCampi(archivio.impostazioni);
        richiesta.html.campoLink = campoLink;
        richiesta.html.linkApri = campoLink == 0;
        richiesta.fermo = [&terminale] { return terminale.Interrotto(); };
        ServiziFilePosix file;
        SalvaLista(archivio, richiesta, file);
    } catch (const ErroreApertura& e) {
        terminale.Mostra(std::string(testi::IMPOSSIBILE_SCRIVERE) + e.what());
        return ErroreLetturaScrittura;
    } catch (const ErroreFile& e) {
        terminale.Mostra(e.what());
        return ErroreLetturaScrittura;
    } catch (const SalvataggioInterrotto&) {
        return Fermato(terminale, o);
    }
    terminale.Mostra(std::string(testi::SALVATAGGIO_EFFETTUATO));
    return esito;
}

// A whole number of threads from 1 to 256.
std::optional<unsigned> Lavori(std::string_view testo) {
    if (testo.empty() || testo.size() > 3) return std::nullopt;
    unsigned n = 0;
    for (const char c : testo) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n < 1 || n > 256) return std::nullopt;
    return n;
}

std::optional<TipoLista> TipoDa(std::string_view s) {
    if (s == "text") return TipoLista::Testo;
    if (s == "html") return TipoLista::Html;
    if (s == "html-links") return TipoLista::HtmlLink;
    if (s == "append") return TipoLista::Aggiungi;
    if (s == "xml") return TipoLista::Xml;
    if (s == "catalogo") return TipoLista::Catalogo;
    return std::nullopt;
}

// ---- The options, listed once: parsed from this table and printed from it by --help ----

// What an option's handler says: nothing (go on), or the reason for the usage error.
using ErroreUso = std::optional<std::string>;

struct Opzione {
    std::string_view nome;
    std::string_view alias;        // another spelling, left out of the help; empty: none
    std::string_view argomenti;    // as the help names them, one word each; empty: none
    bool ripetibile = false;       // may be given more than once ("..." in the synopsis)
    std::string_view senzaValori;  // the error when its arguments are missing
    // The lines of its help, without the indentation; none: an action the
    // synopsis names but the options' list does not (--help, --version).
    std::initializer_list<std::string_view> aiuto;
    // Takes the option's arguments into the options.
    ErroreUso (*leggi)(Opzioni& o, const std::string* valori);
};

ErroreUso LeggiSet(Opzioni& o, const std::string* valori) {
    const std::string& v = valori[0];
    const auto uguale = v.find('=');
    if (uguale == std::string::npos) return "--set vuole NOME=VALORE: " + v;
    o.set.emplace_back(v.substr(0, uguale), v.substr(uguale + 1));
    return std::nullopt;
}

ErroreUso LeggiSave(Opzioni& o, const std::string* valori) {
    o.tipo = TipoDa(valori[0]);
    if (!o.tipo) return "tipo di output sconosciuto: " + valori[0];
    o.percorso = valori[1];
    return std::nullopt;
}

ErroreUso LeggiLink(Opzioni& o, const std::string* valori) {
    o.link = valori[0];
    return std::nullopt;
}

ErroreUso LeggiYes(Opzioni& o, const std::string*) {
    o.si = true;
    return std::nullopt;
}

ErroreUso LeggiJobs(Opzioni& o, const std::string* valori) {
    const auto n = Lavori(valori[0]);
    if (!n) return "--jobs vuole un numero da 1 a 256: " + valori[0];
    o.lavori = *n;
    return std::nullopt;
}

const Opzione kOpzioni[] = {
    {"--help", "-h", "", false, "", {}, nullptr},
    {"--version", "", "", false, "", {}, nullptr},
    {"--set", "", "NOME=VALORE", true, "--set vuole NOME=VALORE",
     {"imposta una chiave dopo la lettura del file"}, LeggiSet},
    {"--save", "", "TIPO PERCORSO", false, "--save vuole TIPO e PERCORSO",
     {"salva la lista; TIPO: text, html, html-links, append, xml,",
      "catalogo (pagina HTML con ricerca, albero e ordinamento)",
      "(senza --save la lista va sullo standard output)"},
     LeggiSave},
    {"--link", "", "CAMPO", false, "--link vuole il nome di un campo",
     {"campo del link per html-links: [APRI] (predefinito) o il", "nome di un campo scelto"}, LeggiLink},
    {"--yes", "", "", false, "",
     {"sostituisce un file esistente (il vecchio resta intero",
      "finché la lista nuova non è completa e sul disco)"},
     LeggiYes},
    {"--jobs", "", "N", false, "--jobs vuole un numero da 1 a 256",
     {"legge le cartelle con N thread in tutto (da 1 a 256);",
      "1 è il giro con un solo thread; senza --jobs il numero è",
      "scelto da sé: uno per processore (almeno 2), e fino a 16",
      "mentre aspettano il disco; da 8 a 16 su un disco di rete.", "La lista è la stessa byte per byte."},
     LeggiJobs},
};

std::size_t QuantiArgomenti(const Opzione& opzione) {
    if (opzione.argomenti.empty()) return 0;
    return 1 + static_cast<std::size_t>(std::count(opzione.argomenti.begin(), opzione.argomenti.end(), ' '));
}

const Opzione* TrovaOpzione(std::string_view a) {
    for (const Opzione& opzione : kOpzioni)
        if (a == opzione.nome || (!opzione.alias.empty() && a == opzione.alias)) return &opzione;
    return nullptr;
}

std::string ConArgomenti(const Opzione& opzione) {
    std::string r(opzione.nome);
    if (!opzione.argomenti.empty()) r += " " + std::string(opzione.argomenti);
    return r;
}

// "Uso: rubricanto-batch IMPOSTAZIONI [--set NOME=VALORE]... [...]", wrapped
// within 80 columns under its first option.
std::string Sinossi() {
    const std::string inizio = "Uso: rubricanto-batch IMPOSTAZIONI";
    constexpr std::size_t rientro = 24;
    std::string r = inizio;
    std::size_t riga = inizio.size();
    for (const Opzione& opzione : kOpzioni) {
        if (opzione.aiuto.size() == 0) continue;
        const std::string voce = "[" + ConArgomenti(opzione) + "]" + (opzione.ripetibile ? "..." : "");
        if (riga + 1 + voce.size() > 80) {
            r += "\n" + std::string(rientro, ' ');
            riga = rientro;
        } else {
            r += ' ';
            ++riga;
        }
        r += voce;
        riga += voce.size();
    }
    return r + "\n       rubricanto-batch --help | --version\n";
}

// The options' list: each option with its arguments, its help from column
// 22 (on a line of its own when they leave no room).
std::string ListaOpzioni() {
    constexpr std::size_t kColonnaAiuto = 22;
    std::string r;
    for (const Opzione& opzione : kOpzioni) {
        if (opzione.aiuto.size() == 0) continue;
        std::string riga = "  " + ConArgomenti(opzione);
        if (riga.size() + 2 > kColonnaAiuto) {
            r += riga + "\n";
            riga.clear();
        }
        bool prima = true;
        for (const std::string_view linea : opzione.aiuto) {
            if (!prima) riga.clear();
            riga.resize(kColonnaAiuto, ' ');
            r += riga + std::string(linea) + "\n";
            prima = false;
        }
    }
    return r;
}

// ---- The phases of a run ----

// What the phases share. A phase returns the exit status when the run ends there.
struct Giro {
    Servizi& servizi;
    Terminale& terminale;
    Opzioni opzioni;
    Archivio archivio;
    int campoLink = 0;

    int Errore(std::string_view testo, int esito) {
        terminale.Mostra(std::string(testo));
        return esito;
    }
    int ErroreUso(std::string_view testo) { return Errore(std::string(testo) + "\n" + Uso(), ArgomentiErrati); }
};

// The command line into the options; --help and --version end the run.
std::optional<int> LeggiArgomenti(const std::vector<std::string>& argomenti, Giro& g) {
    Opzioni& o = g.opzioni;
    for (std::size_t i = 0; i < argomenti.size(); ++i) {
        const std::string& a = argomenti[i];
        if (const Opzione* opzione = TrovaOpzione(a)) {
            if (opzione->nome == "--help") {
                const std::string u = Uso();
                std::fwrite(u.data(), 1, u.size(), g.servizi.uscita);
                return Fatto;
            }
            if (opzione->nome == "--version") {
                std::fprintf(g.servizi.uscita, "%s\n", std::string(VERSIONE).c_str());
                return Fatto;
            }
            const std::size_t quanti = QuantiArgomenti(*opzione);
            if (i + quanti >= argomenti.size()) return g.ErroreUso(opzione->senzaValori);
            if (const ErroreUso e = opzione->leggi(o, &argomenti[i + 1])) return g.ErroreUso(*e);
            i += quanti;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            return g.ErroreUso("opzione sconosciuta: " + a);
        } else if (o.impostazioni.empty()) {
            o.impostazioni = a;
        } else {
            return g.ErroreUso("argomento in più: " + a);
        }
    }
    if (o.impostazioni.empty()) return g.ErroreUso("manca il file delle impostazioni");
    if (o.link && o.tipo != TipoLista::HtmlLink) return g.ErroreUso("--link vale solo con --save html-links");
    return std::nullopt;
}

// The settings file, then the --set keys over it.
std::optional<int> CaricaDaFile(Giro& g) {
    const Opzioni& o = g.opzioni;
    Impostazioni& imp = g.archivio.impostazioni;
    std::string testo;
    std::string motivo;
    if (!LeggiFile(o.impostazioni, testo, motivo))
        return g.Errore("Impossibile leggere il file delle impostazioni \"" + o.impostazioni + "\": " + motivo,
                        ArgomentiErrati);
    if (const EsitoLettura e = CaricaImpostazioni(testo, imp); !e.ok)
        return g.Errore(o.impostazioni + ":" + std::to_string(e.riga) + ": " + e.errore, ArgomentiErrati);
    for (const auto& [nome, valore] : o.set) {
        const std::string_view chiave = chiavi::Canonica(nome);
        if (chiave.empty()) return g.Errore("--set: chiave sconosciuta \"" + nome + "\"", ArgomentiErrati);
        // As in the settings file, a value never holds a line break.
        if (valore.find_first_of("\r\n") != std::string::npos)
            return g.Errore("--set " + nome + ": il valore contiene un ritorno a capo", ArgomentiErrati);
        imp.Scrivi(chiave, valore);
    }
    return std::nullopt;
}

// The settings: read, then the start directory and the masks tidied and
// checked as steps 1 and 2 do.
std::optional<int> PreparaImpostazioni(Giro& g) {
    if (const auto fine = CaricaDaFile(g)) return fine;
    Impostazioni& imp = g.archivio.impostazioni;
    const std::string directory =
        RisolviDirectory(imp.Leggi(chiavi::FASE1_DIRECTORY), g.servizi.home, g.servizi.corrente);
    if (directory.empty()) return g.Errore(testi::DIRECTORY_NON_SPECIFICATA, ArgomentiErrati);
    if (!g.servizi.fs.EsisteDirectory(directory)) return g.Errore(testi::DIRECTORY_NON_ESISTE, ArgomentiErrati);
    imp.Scrivi(chiavi::FASE1_DIRECTORY, ConBarraFinale(directory));

    std::string maschere = imp.Leggi(chiavi::FASE2_TIPOFILE);
    if (Trim(maschere).empty()) return g.Errore(testi::ESTENSIONE_NON_SPECIFICATA, ArgomentiErrati);
    if (Trim(maschere) == "*") maschere = "*.*";
    const auto normalizzate = NormalizzaEstensioni(maschere);
    if (!normalizzate) return g.Errore(testi::ESTENSIONE_NON_CORRETTA, ArgomentiErrati);
    imp.Scrivi(chiavi::FASE2_TIPOFILE, *normalizzate);
    return std::nullopt;
}

// What the save will need, checked before the walk: the link's field, the
// XML's order, the file to append to or to replace.
std::optional<int> ControllaDestinazione(Giro& g) {
    const Opzioni& o = g.opzioni;
    const Impostazioni& imp = g.archivio.impostazioni;
    if (o.tipo == TipoLista::HtmlLink && o.link && *o.link != LINK_APRI) {
        TabellaColonne scelti;
        scelti.Azzera();
        CaricaCampiScelti(imp, scelti);
        g.campoLink = CampoLink(scelti, *o.link);
        if (g.campoLink == 0)
            return g.Errore("--link: \"" + *o.link + "\" non è uno dei campi scelti (FASE3_CONTENUTI)",
                            ArgomentiErrati);
    }
    if (o.tipo == TipoLista::Xml && XmlRifiutato(imp)) return g.Errore(TESTO_XML_ALFABETICO, ArgomentiErrati);
    if (o.tipo == TipoLista::Aggiungi && !EsisteFile(o.percorso))
        return g.Errore(testi::FILE_NON_TROVATO, ArgomentiErrati);
    if (o.tipo && o.tipo != TipoLista::Aggiungi && EsisteFile(o.percorso) && !o.si)
        return g.Errore(std::string(testi::FILE_ESISTE) + "\n(usare --yes per sostituirlo)", ArgomentiErrati);
    return std::nullopt;
}

// The walk and the formatting of the list; `messaggi` counts the tags that
// could not be read.
std::optional<int> CreaLista(Giro& g, MessaggiContati& messaggi) {
    const Servizi& s = g.servizi;
    Ambiente ambiente{s.fs, s.orologio, s.locale, s.collazione, messaggi, g.terminale};
    // The alphabetical order's keys and the lines of the list on the
    // processors too, unless one thread was asked for.
    std::optional<SquadraThread> squadra;
    if (g.opzioni.lavori != 1) squadra.emplace(s.collazione, std::min(g.opzioni.lavori, ProcessoriDisponibili()));
    Squadra* conSquadra = squadra ? &*squadra : nullptr;
    try {
        Scansione scansione(g.archivio, ambiente);
        scansione.ImpostaLavori(g.opzioni.lavori);
        scansione.ImpostaSquadra(conSquadra);
        scansione.EstraiDati();
    } catch (const ErroreDirectory& e) {
        return g.Errore(e.what(), ErroreLetturaScrittura);
    }
    if (g.terminale.Interrotto()) return Fermato(g.terminale, g.opzioni);
    TabellaColonne tabella;
    tabella.Azzera();
    bool interrotto = false;
    FormattaLista(g.archivio, tabella, SeparatoreLista(g.archivio.impostazioni), messaggi, interrotto, nullptr,
                  conSquadra);
    if (g.terminale.Interrotto()) return Fermato(g.terminale, g.opzioni);
    if (interrotto) return NienteTrovato;
    return std::nullopt;
}

}  // namespace

std::string Uso() {
    return Sinossi() +
           "\n"
           "Crea la lista dei file come la procedura guidata di Rubricanto, partendo da un\n"
           "file di impostazioni NOME=valore (le diciotto chiavi FASE0 ... FASE4_SEPARATORE,\n"
           "più FASE3_TAG_COMPLETI; righe vuote e righe che iniziano con # sono ignorate).\n"
           "\n"
           "  FASE3_TAG_COMPLETI=TRUE\n"
           "                      se si cercano solo i file di un formato audio (una sola\n"
           "                      maschera: *.mp3, *.flac, *.ogg, *.opus, *.m4a, *.wma,\n"
           "                      *.ape, *.wv, *.mpc, *.aiff, *.wav...), legge titolo,\n"
           "                      artista, album, anno e commento dal tag completo: negli\n"
           "                      MP3 il tag ID3v2 all'inizio del file (un campo che non\n"
           "                      ha è preso dall'ID3v1), negli altri il tag del formato\n"
           "                      (commenti Vorbis, MP4, ASF, APEv2, ID3v2, INFO); testi\n"
           "                      interi, in ogni codifica. Assente o FALSE: solo l'ID3v1\n"
           "                      degli MP3. FASE3_ID3V2, il nome di prima, vale quando\n"
           "                      FASE3_TAG_COMPLETI manca.\n"
           "\n" +
           ListaOpzioni() +
           "\n"
           "Stato di uscita: 0 fatto; 1 nessun elemento trovato (nessun file scritto);\n"
           "2 argomenti o impostazioni errati; 3 una directory o un file non si è potuto\n"
           "leggere o scrivere (anche l'ID3 di un file: la lista è comunque salvata);\n"
           "129, 130, 143 interrotto da SIGHUP, SIGINT, SIGTERM (nessun file scritto).\n";
}

// Read the options, prepare the settings, check the target, make the list, save.
int Esegui(const std::vector<std::string>& argomenti, Servizi& servizi) {
    Terminale terminale(servizi.errori, servizi.avanzamento, servizi.segnale);
    Giro g{servizi, terminale, {}, {}, 0};
    if (const auto fine = LeggiArgomenti(argomenti, g)) return *fine;
    if (const auto fine = PreparaImpostazioni(g)) return *fine;
    if (const auto fine = ControllaDestinazione(g)) return *fine;
    MessaggiContati messaggi(terminale);
    if (const auto fine = CreaLista(g, messaggi)) return *fine;
    const int esito = messaggi.illeggibili > 0 ? ErroreLetturaScrittura : Fatto;
    return Salva(g.opzioni, g.archivio, g.campoLink, servizi, terminale, esito);
}

}  // namespace rubricanto::batch
