#include "batch/batch.h"
#include "batch/segnali.h"

#include "core/archivio.h"
#include "core/formattazione.h"
#include "core/passi.h"
#include "core/percorsi.h"
#include "core/piano_giro.h"
#include "core/scansione.h"
#include "core/stato_cammino.h"
#include "core/scrittori.h"
#include "core/messaggi.h"
#include "core/testo.h"
#include "core/traduzione.h"
#include "platform/descrittore.h"
#include "platform/scrittura_file.h"
#include "platform/squadra.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rubricanto::batch {

namespace {

// The width of the terminal `f` writes to; 80 when it does not say.
std::size_t ColonneTerminale(std::FILE* f) {
    struct winsize w {};
    if (ioctl(fileno(f), TIOCGWINSZ, &w) == 0 && w.ws_col >= 20) return w.ws_col;
    return 80;
}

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

// The messages on standard error, and, while the walk runs on a terminal,
// one line of progress rewritten in place: the same facts step 5 shows.
class Terminale : public Messaggi, public Avanzamento {
public:
    Terminale(std::FILE* errori, const Orologio& orologio, const Locale& locale, const std::atomic<int>* segnale)
        : m_errori(errori), m_locale(locale), m_contatore(orologio), m_segnale(segnale) {}

    // Whether the line of progress is shown (standard error is a terminal,
    // and --no-progress was not given).
    void MostraAvanzamento(bool mostra) { m_avanzamento = mostra; }

    void Mostra(const std::string& testo) override {
        PulisciRiga();
        const std::string t = PerTerminale(testo) + "\n";
        std::fwrite(t.data(), 1, t.size(), m_errori);
        std::fflush(m_errori);
    }

    void Didascalia(const std::string& testo) override {
        if (testo == m_estrazione) m_contatore.Inizia();
    }
    void RipristinaDidascalia() override { PulisciRiga(); }
    void CartellaVisitata(const std::string& percorso) override {
        m_contatore.Cartella(percorso);
        ForseMostra();
    }
    void FileRegistrato() override {
        m_contatore.File();
        if (++m_chiamate % 256 == 0) ForseMostra();
    }
    bool Interrotto() const override { return Segnale() != 0; }
    // After a signal nothing is saved: the walk need not finish its folder.
    bool Abbandonato() const override { return Interrotto(); }
    // The signal that asks the program to stop; 0: none.
    int Segnale() const { return m_segnale != nullptr ? m_segnale->load(std::memory_order_relaxed) : 0; }

    void PulisciRiga() {
        if (!m_rigaAperta) return;
        std::fputs("\r\033[K", m_errori);
        std::fflush(m_errori);
        m_rigaAperta = false;
    }

private:
    // A few times a second at most.
    void ForseMostra() {
        if (!m_avanzamento) return;
        const auto ora = std::chrono::steady_clock::now();
        if (m_rigaAperta && ora - m_ultimo < std::chrono::milliseconds(200)) return;
        m_ultimo = ora;
        const std::string riga = RigaAvanzamento(m_contatore.Stato(), m_locale, ColonneTerminale(m_errori) - 1);
        std::fprintf(m_errori, "\r\033[K%s", riga.c_str());
        std::fflush(m_errori);
        m_rigaAperta = true;
    }

    std::FILE* m_errori;
    // The caption the walk starts with, in the user's language.
    const std::string m_estrazione = Traduci(CONTESTO_MOTORE, TESTO_ESTRAZIONE);
    const Locale& m_locale;
    ContatoreCammino m_contatore;
    bool m_avanzamento = false;
    const std::atomic<int>* m_segnale;
    bool m_rigaAperta = false;
    unsigned m_chiamate = 0;
    std::chrono::steady_clock::time_point m_ultimo{};
};

// Counts the tag reader's failures (the messages that begin with its
// words, in the user's language), so the exit status can tell of them.
class MessaggiContati : public Messaggi {
public:
    explicit MessaggiContati(Messaggi& altro) : m_altro(altro) {}
    void Mostra(const std::string& testo) override {
        if (testo.rfind(m_illeggibile, 0) == 0) ++illeggibili;
        m_altro.Mostra(testo);
    }
    int illeggibili = 0;

private:
    Messaggi& m_altro;
    const std::string m_illeggibile = Traduci(CONTESTO_MOTORE, testi::ID3_ILLEGGIBILE);
};

struct Opzioni {
    std::string impostazioni;
    std::vector<std::pair<std::string, std::string>> set;
    std::optional<TipoLista> tipo;
    std::string percorso;
    std::optional<std::string> link;
    bool si = false;
    unsigned lavori = 0;       // 0: automatic
    bool avanzamento = true;   // the line of progress, when standard error is a terminal
};

// A settings file is a few hundred bytes: anything larger than this is not one.
constexpr std::size_t kMassimoImpostazioni = 16u << 20;

// Why a path that is no regular file cannot be a settings file.
std::string NonRegolare(mode_t modo) {
    if (S_ISDIR(modo)) return Traduci("Batch", "è una directory, non un file");
    if (S_ISFIFO(modo)) return Traduci("Batch", "è una FIFO (pipe con nome), non un file regolare");
    if (S_ISCHR(modo) || S_ISBLK(modo)) return Traduci("Batch", "è un dispositivo, non un file regolare");
    if (S_ISSOCK(modo)) return Traduci("Batch", "è un socket, non un file regolare");
    return Traduci("Batch", "non è un file regolare");
}

enum class Lettura { Letta, Rifiutata, Abbandonata };

// Reads the settings file whole. Only a regular file of at most 16 MiB is
// read: a FIFO, a device or a folder is refused at once (opened without
// waiting for a writer). A call interrupted by a signal is made again
// unless that signal stops the program, and while the file is read the
// signals do interrupt a wait (a share that does not answer).
Lettura LeggiFile(const std::string& percorso, const Terminale& terminale, std::string& contenuto,
                  std::string& errore) {
    const ChiamateInterrompibili interrompibili;
    const auto riprova = [&terminale] { return errno == EINTR && !terminale.Interrotto(); };
    int aperto;
    do {
        aperto = open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (aperto < 0 && riprova());
    const Descrittore fd(aperto);
    struct stat st {};
    if (!fd.Aperto() || fstat(fd.fd(), &st) != 0) {
        if (errno == EINTR) return Lettura::Abbandonata;
        errore = TestoErrore(errno);
        return Lettura::Rifiutata;
    }
    if (!S_ISREG(st.st_mode)) {
        errore = NonRegolare(st.st_mode);
        return Lettura::Rifiutata;
    }
    const std::string troppo = Traduci("Batch", "è più grande di 16 MiB: non è un file di impostazioni");
    if (static_cast<std::uint64_t>(st.st_size) > kMassimoImpostazioni) {
        errore = troppo;
        return Lettura::Rifiutata;
    }
    contenuto.clear();
    char blocco[1u << 16];
    for (;;) {
        const ssize_t n = read(fd.fd(), blocco, sizeof blocco);
        if (n == 0) return Lettura::Letta;
        if (n < 0) {
            if (riprova()) continue;
            if (errno == EINTR) return Lettura::Abbandonata;
            errore = TestoErrore(errno);
            return Lettura::Rifiutata;
        }
        // A file that grew after it was looked at is held to the same limit.
        if (contenuto.size() + static_cast<std::size_t>(n) > kMassimoImpostazioni) {
            errore = troppo;
            return Lettura::Rifiutata;
        }
        contenuto.append(blocco, static_cast<std::size_t>(n));
    }
}

std::string ErroreUscita(int codice) {
    return Componi(Traduci("Batch", "Errore di scrittura sullo standard output: %1"), {TestoErrore(codice)});
}

class UscitaFlusso : public Uscita {
public:
    UscitaFlusso(std::FILE* f, const Terminale& terminale) : m_f(f), m_terminale(terminale) {}
    void Scrivi(std::string_view byte) override {
        if (m_terminale.Interrotto()) throw SalvataggioAbbandonato();
        if (std::fwrite(byte.data(), 1, byte.size(), m_f) != byte.size()) throw ErroreFile(ErroreUscita(errno), errno);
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
        default:
            return Componi(Traduci("Batch", "il segnale %1"), {std::to_string(numero)});
    }
}

// A target that exists while --yes was not given, before the walk or found
// there as the list is saved.
std::string FileEsiste() {
    return Traduci(CONTESTO_MOTORE, testi::FILE_ESISTE) + "\n" + Traduci("Batch", "(usare --yes per sostituirlo)");
}

// The one line of a run stopped by a signal, and its exit status.
int FineDaSegnale(Terminale& terminale, const Opzioni& o) {
    const int numero = terminale.Segnale();
    std::string testo = Componi(Traduci("Batch", "Interrotto da %1"), {NomeSegnale(numero)});
    if (o.tipo)
        testo += o.tipo == TipoLista::Aggiungi ? Traduci("Batch", ": il file è rimasto com'era.")
                                               : Traduci("Batch", ": nessun file è stato scritto.");
    terminale.Mostra(testo);
    return FermatoDaSegnale + numero;
}

// The list on the standard output (no --save).
void SullUscita(const Archivio& archivio, std::FILE* uscita, const Terminale& terminale) {
    UscitaFlusso u(uscita, terminale);
    ScriviTesto(archivio.listaCreata, u);
    if (std::fflush(uscita) != 0) throw ErroreFile(ErroreUscita(errno));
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
        richiesta.html.campoLink = campoLink;
        richiesta.html.linkApri = campoLink == 0;
        richiesta.abbandonato = [&terminale] { return terminale.Interrotto(); };
        // Without --yes a file that took the target's name during the run is
        // not replaced.
        richiesta.sostituibile = o.si;
        ServiziFilePosix file;
        SalvaLista(archivio, richiesta, file);
    } catch (const ErroreFileEsistente&) {
        terminale.Mostra(FileEsiste());
        return ArgomentiErrati;
    } catch (const ErroreApertura& e) {
        terminale.Mostra(Traduci(CONTESTO_MOTORE, testi::IMPOSSIBILE_SCRIVERE) + e.what());
        return ErroreLetturaScrittura;
    } catch (const ErroreFile& e) {
        terminale.Mostra(e.what());
        return ErroreLetturaScrittura;
    } catch (const SalvataggioAbbandonato&) {
        return FineDaSegnale(terminale, o);
    }
    terminale.Mostra(Traduci(CONTESTO_MOTORE, testi::SALVATAGGIO_EFFETTUATO));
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
    // As the help names them, one word each; empty: none. Marked for the
    // catalogue (DA_TRADURRE): shown translated, counted as they are.
    std::string_view argomenti;
    bool ripetibile = false;       // may be given more than once ("..." in the synopsis)
    std::string_view senzaValori;  // the error when its arguments are missing
    // Its help, one line after another ("\n" between them), without the
    // indentation; empty: an action the synopsis names but the options'
    // list does not (--help, --version).
    std::string_view aiuto;
    // Takes the option's arguments into the options.
    ErroreUso (*leggi)(Opzioni& o, const std::string* valori);
};

ErroreUso LeggiSet(Opzioni& o, const std::string* valori) {
    const std::string& v = valori[0];
    const auto uguale = v.find('=');
    if (uguale == std::string::npos) return Componi(Traduci("Batch", "--set vuole NOME=VALORE: %1"), {v});
    o.set.emplace_back(v.substr(0, uguale), v.substr(uguale + 1));
    return std::nullopt;
}

ErroreUso LeggiSave(Opzioni& o, const std::string* valori) {
    o.tipo = TipoDa(valori[0]);
    if (!o.tipo) return Componi(Traduci("Batch", "tipo di output sconosciuto: %1"), {valori[0]});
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

ErroreUso LeggiNoProgress(Opzioni& o, const std::string*) {
    o.avanzamento = false;
    return std::nullopt;
}

ErroreUso LeggiJobs(Opzioni& o, const std::string* valori) {
    const auto n = Lavori(valori[0]);
    if (!n) return Componi(Traduci("Batch", "--jobs vuole un numero da 1 a 256: %1"), {valori[0]});
    o.lavori = *n;
    return std::nullopt;
}

const Opzione kOpzioni[] = {
    {"--help", "-h", "", false, "", "", nullptr},
    {"--version", "", "", false, "", "", nullptr},
    {"--set", "", DA_TRADURRE("Batch", "NOME=VALORE"), true, DA_TRADURRE("Batch", "--set vuole NOME=VALORE"),
     DA_TRADURRE("Batch", "imposta una chiave dopo la lettura del file"), LeggiSet},
    {"--save", "", DA_TRADURRE("Batch", "TIPO PERCORSO"), false, DA_TRADURRE("Batch", "--save vuole TIPO e PERCORSO"),
     DA_TRADURRE("Batch",
                 "salva la lista; TIPO: text, html, html-links, append, xml,\n"
                 "catalogo (pagina HTML con ricerca, albero e ordinamento)\n"
                 "(senza --save la lista va sullo standard output). Il file\n"
                 "è controllato prima di leggere le cartelle: la cartella\n"
                 "deve esistere e accettare un file nuovo, o il file essere\n"
                 "scrivibile. Oltre il limite di dimensione dei file di\n"
                 "ulimit la scrittura fallisce come su un disco pieno."),
     LeggiSave},
    {"--link", "", DA_TRADURRE("Batch", "CAMPO"), false, DA_TRADURRE("Batch", "--link vuole il nome di un campo"),
     DA_TRADURRE("Batch",
                 "campo del link per html-links: [APRI] (predefinito) o il\n"
                 "nome di un campo scelto"),
     LeggiLink},
    {"--yes", "", "", false, "",
     DA_TRADURRE("Batch",
                 "sostituisce un file esistente (il vecchio resta intero\n"
                 "finché la lista nuova non è completa e sul disco); senza\n"
                 "--yes neanche un file apparso durante il giro è sostituito"),
     LeggiYes},
    {"--jobs", "", "N", false, DA_TRADURRE("Batch", "--jobs vuole un numero da 1 a 256"),
     DA_TRADURRE("Batch",
                 "legge le cartelle con N thread in tutto (da 1 a 256);\n"
                 "1 è il giro con un solo thread; senza --jobs il numero è\n"
                 "scelto da sé: uno per processore (almeno 2), e fino a 16\n"
                 "mentre aspettano il disco; su un disco di rete da 16 a 32,\n"
                 "e fino a 64 mentre aspettano. La lista è la stessa byte\n"
                 "per byte."),
     LeggiJobs},
    {"--no-progress", "", "", false, "",
     DA_TRADURRE("Batch",
                 "non mostra l'avanzamento del giro (file trovati, cartelle,\n"
                 "tempo, cartella in corso), che va su standard error, riscritto\n"
                 "sulla stessa riga, solo quando standard error è un terminale"),
     LeggiNoProgress},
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
    if (!opzione.argomenti.empty()) r += " " + Traduci("Batch", opzione.argomenti);
    return r;
}

// "Uso: rubricanto-batch IMPOSTAZIONI [--set NOME=VALORE]... [...]", wrapped
// within 80 columns under its first option.
std::string Sinossi() {
    const std::string inizio = Traduci("Batch", "Uso: rubricanto-batch IMPOSTAZIONI");
    constexpr std::size_t rientro = 24;
    std::string r = inizio;
    std::size_t riga = inizio.size();
    for (const Opzione& opzione : kOpzioni) {
        if (opzione.aiuto.empty()) continue;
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
        if (opzione.aiuto.empty()) continue;
        std::string riga = "  " + ConArgomenti(opzione);
        if (LunghezzaCaratteri(riga) + 2 > kColonnaAiuto) {
            r += riga + "\n";
            riga.clear();
        }
        const std::string aiuto = Traduci("Batch", opzione.aiuto);
        std::string_view resto = aiuto;
        for (bool prima = true; !resto.empty(); prima = false) {
            const auto a_capo = resto.find('\n');
            if (!prima) riga.clear();
            riga.resize(kColonnaAiuto, ' ');
            r += riga + std::string(resto.substr(0, a_capo)) + "\n";
            resto.remove_prefix(a_capo == std::string_view::npos ? resto.size() : a_capo + 1);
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
    PianoGiro piano;
    std::vector<Omissione> omissioni;  // what the walk left out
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
            if (i + quanti >= argomenti.size()) return g.ErroreUso(Traduci("Batch", opzione->senzaValori));
            if (const ErroreUso e = opzione->leggi(o, &argomenti[i + 1])) return g.ErroreUso(*e);
            i += quanti;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            return g.ErroreUso(Componi(Traduci("Batch", "opzione sconosciuta: %1"), {a}));
        } else if (o.impostazioni.empty()) {
            o.impostazioni = a;
        } else {
            return g.ErroreUso(Componi(Traduci("Batch", "argomento in più: %1"), {a}));
        }
    }
    if (o.impostazioni.empty()) return g.ErroreUso(Traduci("Batch", "manca il file delle impostazioni"));
    if (o.link && o.tipo != TipoLista::HtmlLink)
        return g.ErroreUso(Traduci("Batch", "--link vale solo con --save html-links"));
    return std::nullopt;
}

// The settings file, then the --set keys over it.
std::optional<int> CaricaDaFile(Giro& g) {
    const Opzioni& o = g.opzioni;
    Impostazioni& imp = g.archivio.impostazioni;
    std::string testo;
    std::string motivo;
    switch (LeggiFile(o.impostazioni, g.terminale, testo, motivo)) {
        case Lettura::Letta: break;
        case Lettura::Abbandonata: return FineDaSegnale(g.terminale, o);
        case Lettura::Rifiutata:
            return g.Errore(Componi(Traduci("Batch", "Impossibile leggere il file delle impostazioni \"%1\": %2"),
                                    {o.impostazioni, motivo}),
                            ArgomentiErrati);
    }
    if (const EsitoLettura e = CaricaImpostazioni(testo, imp); !e.ok)
        return g.Errore(o.impostazioni + ":" + std::to_string(e.riga) + ": " + e.errore, ArgomentiErrati);
    for (const auto& [nome, valore] : o.set) {
        const std::string_view chiave = chiavi::Canonica(nome);
        if (chiave.empty())
            return g.Errore(Componi(Traduci("Batch", "--set: chiave sconosciuta \"%1\""), {nome}), ArgomentiErrati);
        // As in the settings file, a value never holds a line break.
        if (valore.find_first_of("\r\n") != std::string::npos)
            return g.Errore(Componi(Traduci("Batch", "--set %1: il valore contiene un ritorno a capo"), {nome}),
                            ArgomentiErrati);
        imp.Scrivi(chiave, valore);
    }
    return std::nullopt;
}

// The settings: read, then the start directory and the masks tidied and
// checked by the same rules as steps 1 and 2.
std::optional<int> PreparaImpostazioni(Giro& g) {
    if (const auto fine = CaricaDaFile(g)) return fine;
    Impostazioni& imp = g.archivio.impostazioni;
    const passi::ControlloDirectory directory = passi::ControllaDirectory(
        imp.Leggi(chiavi::FASE1_DIRECTORY), g.servizi.fs, g.servizi.home, g.servizi.corrente);
    if (directory.esito != passi::ControlloDirectory::Esito::Valida)
        return g.Errore(Traduci(CONTESTO_MOTORE, directory.messaggio), ArgomentiErrati);
    imp.Scrivi(chiavi::FASE1_DIRECTORY, directory.directory);

    const passi::ControlloEstensioni maschere = passi::ControllaEstensioni(imp.Leggi(chiavi::FASE2_TIPOFILE));
    if (maschere.esito != passi::ControlloEstensioni::Esito::Valida)
        return g.Errore(Traduci(CONTESTO_MOTORE, maschere.messaggio), ArgomentiErrati);
    imp.Scrivi(chiavi::FASE2_TIPOFILE, maschere.testo);
    return std::nullopt;
}

// The fields and widths the list is made of, which a settings file written
// by hand may lack.
std::optional<int> ControllaCampi(Giro& g) {
    const std::string motivo = CompletaChiaviLista(g.archivio.impostazioni);
    if (!motivo.empty()) return g.Errore(motivo, ArgomentiErrati);
    // The settings are whole: the plan of the run is read, once.
    g.piano = LeggiPiano(g.archivio.impostazioni);
    return std::nullopt;
}

// What the save will need, checked before the walk: the link's field, the
// XML's order, the file to append to or to replace, and that it can be
// written at all (its folder there and open to a new file, or the file
// itself writable), so that nothing is walked for a list that could not be
// saved.
std::optional<int> ControllaDestinazione(Giro& g) {
    const Opzioni& o = g.opzioni;
    if (o.tipo == TipoLista::HtmlLink && o.link && *o.link != LINK_APRI) {
        g.campoLink = CampoLink(g.piano.forma, *o.link);
        if (g.campoLink == 0)
            return g.Errore(
                Componi(Traduci("Batch", "--link: \"%1\" non è uno dei campi scelti (FASE3_CONTENUTI)"), {*o.link}),
                ArgomentiErrati);
    }
    if (o.tipo == TipoLista::Xml && g.piano.alfabetico)
        return g.Errore(Traduci(CONTESTO_MOTORE, TESTO_XML_ALFABETICO), ArgomentiErrati);
    if (!o.tipo) return std::nullopt;
    const std::string nonScrivibile = Traduci(CONTESTO_MOTORE, testi::IMPOSSIBILE_SCRIVERE);
    if (o.percorso.empty())
        return g.Errore(nonScrivibile + Traduci("Batch", "il percorso del file è vuoto"), ArgomentiErrati);
    // A folder is no file: not found to add to, and no file that exists.
    const bool aggiunta = o.tipo == TipoLista::Aggiungi;
    if (aggiunta && !EsisteFile(o.percorso))
        return g.Errore(Traduci(CONTESTO_MOTORE, testi::FILE_NON_TROVATO), ArgomentiErrati);
    if (!aggiunta && EsisteFile(o.percorso) && !o.si) return g.Errore(FileEsiste(), ArgomentiErrati);
    if (const std::string motivo = MotivoNonScrivibile(o.percorso, aggiunta); !motivo.empty())
        return g.Errore(nonScrivibile + motivo, ArgomentiErrati);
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
        scansione.EstraiDati(g.piano);
        g.omissioni = scansione.Omissioni();
    } catch (const ErroreDirectory& e) {
        return g.Errore(e.what(), ErroreLetturaScrittura);
    }
    if (g.terminale.Interrotto()) return FineDaSegnale(g.terminale, g.opzioni);
    // What the walk left out, a line each, before the list is made.
    for (const Omissione& o : g.omissioni) g.terminale.Mostra(TestoOmissione(o));
    const bool trovati = FormattaLista(g.archivio, g.piano.forma, messaggi, conSquadra);
    if (g.terminale.Interrotto()) return FineDaSegnale(g.terminale, g.opzioni);
    if (!trovati) return NienteTrovato;
    return std::nullopt;
}

}  // namespace

std::string Uso() {
    return Sinossi() + "\n" +
           Traduci("Batch",
                   "Crea la lista dei file come la procedura guidata di Rubricanto, partendo da un\n"
                   "file di impostazioni NOME=valore (le diciotto chiavi FASE0 ... FASE4_SEPARATORE,\n"
                   "più FASE3_TAG_COMPLETI; righe vuote e righe che iniziano con # sono ignorate).\n"
                   "Solo un file regolare, fino a 16 MiB (un BOM UTF-8 all'inizio è ignorato); una\n"
                   "riga con un byte NUL è rifiutata. FASE3_LUNGHEZZA assente vale Variabile;\n"
                   "FASE3_CONTENUTI deve nominare almeno un campo.\n") +
           "\n" +
           Traduci("Batch",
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
                   "                      FASE3_TAG_COMPLETI manca.\n") +
           "\n" + ListaOpzioni() + "\n" +
           Traduci("Batch",
                   "Stato di uscita: 0 fatto; 1 nessun elemento trovato (nessun file scritto);\n"
                   "2 argomenti o impostazioni errati, o un file di destinazione che non si può\n"
                   "scrivere o che esiste già senza --yes; 3 una directory o un file non si è potuto\n"
                   "leggere o scrivere: una cartella che non si è potuta aprire o leggere (lasciata\n"
                   "fuori), un file di cui non si sono letti i dati o l'ID3 (nella lista con i valori\n"
                   "di sempre) sono detti ciascuno su una riga dello standard error, e la lista è\n"
                   "comunque salvata;\n"
                   "129, 130, 143 interrotto da SIGHUP, SIGINT, SIGTERM (nessun file scritto).\n");
}

// Read the options, prepare the settings, check the target, make the list, save.
int Esegui(const std::vector<std::string>& argomenti, Servizi& servizi) {
    Terminale terminale(servizi.errori, servizi.orologio, servizi.locale, servizi.segnale);
    Giro g{servizi, terminale, {}, {}, {}, {}, 0};
    if (const auto fine = LeggiArgomenti(argomenti, g)) return *fine;
    terminale.MostraAvanzamento(servizi.avanzamento && g.opzioni.avanzamento);
    if (const auto fine = PreparaImpostazioni(g)) return *fine;
    if (const auto fine = ControllaCampi(g)) return *fine;
    if (const auto fine = ControllaDestinazione(g)) return *fine;
    MessaggiContati messaggi(terminale);
    if (const auto fine = CreaLista(g, messaggi)) return *fine;
    const bool mancanti = messaggi.illeggibili > 0 || !g.omissioni.empty();
    const int esito = mancanti ? ErroreLetturaScrittura : Fatto;
    return Salva(g.opzioni, g.archivio, g.campoLink, servizi, terminale, esito);
}

}  // namespace rubricanto::batch
