#include "batch/batch.h"

#include "core/archivio.h"
#include "core/formattazione.h"
#include "core/percorsi.h"
#include "core/scansione.h"
#include "core/scrittori.h"
#include "core/testi.h"
#include "core/testo.h"
#include "platform/file_posix.h"
#include "platform/squadra.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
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
    return std::nullopt;
}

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

}  // namespace

std::string Uso() {
    return "Uso: rubricanto-batch IMPOSTAZIONI [--set NOME=VALORE]... [--save TIPO PERCORSO]\n"
           "                        [--link CAMPO] [--yes] [--jobs N]\n"
           "       rubricanto-batch --help | --version\n"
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
           "\n"
           "  --set NOME=VALORE   imposta una chiave dopo la lettura del file\n"
           "  --save TIPO PERCORSO\n"
           "                      salva la lista; TIPO: text, html, html-links, append, xml\n"
           "                      (senza --save la lista va sullo standard output)\n"
           "  --link CAMPO        campo del link per html-links: [APRI] (predefinito) o il\n"
           "                      nome di un campo scelto\n"
           "  --yes               sostituisce un file esistente (il vecchio resta intero\n"
           "                      finché la lista nuova non è completa e sul disco)\n"
           "  --jobs N            legge le cartelle con N thread in tutto (da 1 a 256);\n"
           "                      1 è il giro con un solo thread; senza --jobs il numero è\n"
           "                      scelto da sé: uno per processore (almeno 2), e fino a 16\n"
           "                      mentre aspettano il disco; da 8 a 16 su un disco di rete.\n"
           "                      La lista è la stessa byte per byte.\n"
           "\n"
           "Stato di uscita: 0 fatto; 1 nessun elemento trovato (nessun file scritto);\n"
           "2 argomenti o impostazioni errati; 3 una directory o un file non si è potuto\n"
           "leggere o scrivere (anche l'ID3 di un file: la lista è comunque salvata);\n"
           "129, 130, 143 interrotto da SIGHUP, SIGINT, SIGTERM (nessun file scritto).\n";
}

int Esegui(const std::vector<std::string>& argomenti, Servizi& servizi) {
    Terminale terminale(servizi.errori, servizi.avanzamento, servizi.segnale);
    const auto errore = [&](std::string_view testo, int esito) {
        terminale.Mostra(std::string(testo));
        return esito;
    };
    const auto uso = [&](std::string_view testo) {
        return errore(std::string(testo) + "\n" + Uso(), ArgomentiErrati);
    };

    // ---- Arguments ----
    Opzioni o;
    for (std::size_t i = 0; i < argomenti.size(); ++i) {
        const std::string& a = argomenti[i];
        const bool ancora = i + 1 < argomenti.size();
        if (a == "--help" || a == "-h") {
            const std::string u = Uso();
            std::fwrite(u.data(), 1, u.size(), servizi.uscita);
            return Fatto;
        }
        if (a == "--version") {
            std::fprintf(servizi.uscita, "%s\n", std::string(VERSIONE).c_str());
            return Fatto;
        }
        if (a == "--set") {
            if (!ancora) return uso("--set vuole NOME=VALORE");
            const std::string& v = argomenti[++i];
            const auto uguale = v.find('=');
            if (uguale == std::string::npos) return uso("--set vuole NOME=VALORE: " + v);
            o.set.emplace_back(v.substr(0, uguale), v.substr(uguale + 1));
        } else if (a == "--save") {
            if (i + 2 >= argomenti.size()) return uso("--save vuole TIPO e PERCORSO");
            o.tipo = TipoDa(argomenti[++i]);
            if (!o.tipo) return uso("tipo di output sconosciuto: " + argomenti[i]);
            o.percorso = argomenti[++i];
        } else if (a == "--link") {
            if (!ancora) return uso("--link vuole il nome di un campo");
            o.link = argomenti[++i];
        } else if (a == "--yes") {
            o.si = true;
        } else if (a == "--jobs") {
            if (!ancora) return uso("--jobs vuole un numero da 1 a 256");
            const auto n = Lavori(argomenti[++i]);
            if (!n) return uso("--jobs vuole un numero da 1 a 256: " + argomenti[i]);
            o.lavori = *n;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            return uso("opzione sconosciuta: " + a);
        } else if (o.impostazioni.empty()) {
            o.impostazioni = a;
        } else {
            return uso("argomento in più: " + a);
        }
    }
    if (o.impostazioni.empty()) return uso("manca il file delle impostazioni");
    if (o.link && o.tipo != TipoLista::HtmlLink) return uso("--link vale solo con --save html-links");

    // ---- Settings ----
    Archivio archivio;
    Impostazioni& imp = archivio.impostazioni;
    std::string testo;
    std::string motivo;
    if (!LeggiFile(o.impostazioni, testo, motivo))
        return errore("Impossibile leggere il file delle impostazioni \"" + o.impostazioni + "\": " + motivo,
                      ArgomentiErrati);
    if (const EsitoLettura e = CaricaImpostazioni(testo, imp); !e.ok)
        return errore(o.impostazioni + ":" + std::to_string(e.riga) + ": " + e.errore, ArgomentiErrati);
    for (const auto& [nome, valore] : o.set) {
        const std::string_view chiave = chiavi::Canonica(nome);
        if (chiave.empty()) return errore("--set: chiave sconosciuta \"" + nome + "\"", ArgomentiErrati);
        // As in the settings file, a value never holds a line break.
        if (valore.find_first_of("\r\n") != std::string::npos)
            return errore("--set " + nome + ": il valore contiene un ritorno a capo", ArgomentiErrati);
        imp.Scrivi(chiave, valore);
    }

    // The start directory and the masks, tidied and checked as steps 1 and 2 do.
    const std::string directory =
        RisolviDirectory(imp.Leggi(chiavi::FASE1_DIRECTORY), servizi.home, servizi.corrente);
    if (directory.empty()) return errore(testi::DIRECTORY_NON_SPECIFICATA, ArgomentiErrati);
    if (!servizi.fs.EsisteDirectory(directory)) return errore(testi::DIRECTORY_NON_ESISTE, ArgomentiErrati);
    imp.Scrivi(chiavi::FASE1_DIRECTORY, ConBarraFinale(directory));

    std::string maschere = imp.Leggi(chiavi::FASE2_TIPOFILE);
    if (Trim(maschere).empty()) return errore(testi::ESTENSIONE_NON_SPECIFICATA, ArgomentiErrati);
    if (Trim(maschere) == "*") maschere = "*.*";
    const auto normalizzate = NormalizzaEstensioni(maschere);
    if (!normalizzate) return errore(testi::ESTENSIONE_NON_CORRETTA, ArgomentiErrati);
    imp.Scrivi(chiavi::FASE2_TIPOFILE, *normalizzate);

    // ---- What the save will need, checked before the walk ----
    TabellaColonne tabella;
    tabella.Azzera();
    int campoLink = 0;
    if (o.tipo == TipoLista::HtmlLink && o.link && *o.link != LINK_APRI) {
        TabellaColonne scelti;
        scelti.Azzera();
        CaricaCampiScelti(imp, scelti);
        campoLink = CampoLink(scelti, *o.link);
        if (campoLink == 0)
            return errore("--link: \"" + *o.link + "\" non è uno dei campi scelti (FASE3_CONTENUTI)",
                          ArgomentiErrati);
    }
    if (o.tipo == TipoLista::Xml && XmlRifiutato(imp)) return errore(TESTO_XML_ALFABETICO, ArgomentiErrati);
    if (o.tipo == TipoLista::Aggiungi && !EsisteFile(o.percorso)) return errore(testi::FILE_NON_TROVATO, ArgomentiErrati);
    if (o.tipo && o.tipo != TipoLista::Aggiungi && EsisteFile(o.percorso) && !o.si)
        return errore(std::string(testi::FILE_ESISTE) + "\n(usare --yes per sostituirlo)", ArgomentiErrati);

    // ---- Walk and format ----
    MessaggiContati messaggi(terminale);
    Ambiente ambiente{servizi.fs, servizi.orologio, servizi.locale, servizi.collazione, messaggi, terminale};
    // The alphabetical order's keys and the lines of the list on the
    // processors too, unless one thread was asked for.
    std::optional<SquadraThread> squadra;
    if (o.lavori != 1) squadra.emplace(servizi.collazione, std::min(o.lavori, ProcessoriDisponibili()));
    Squadra* conSquadra = squadra ? &*squadra : nullptr;
    try {
        Scansione scansione(archivio, ambiente);
        scansione.ImpostaLavori(o.lavori);
        scansione.ImpostaSquadra(conSquadra);
        scansione.EstraiDati();
    } catch (const ErroreDirectory& e) {
        return errore(e.what(), ErroreLetturaScrittura);
    }
    if (terminale.Interrotto()) return Fermato(terminale, o);
    bool interrotto = false;
    FormattaLista(archivio, tabella, SeparatoreLista(imp), messaggi, interrotto, nullptr, conSquadra);
    if (terminale.Interrotto()) return Fermato(terminale, o);
    if (interrotto) return NienteTrovato;

    // ---- Save ----
    const int esito = messaggi.illeggibili > 0 ? ErroreLetturaScrittura : Fatto;
    return Salva(o, archivio, campoLink, servizi, terminale, esito);
}

}  // namespace rubricanto::batch
