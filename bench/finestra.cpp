// The wizard's own road from a settings file to a saved text file, timed:
// the windows are created as at start-up (offscreen), the settings file is
// loaded into the start window's store, step 5 is shown, "Fine" walks and
// formats, and "Salva" writes the text through the save window, whose save
// dialog answers with OUT and whose overwrite question answers Yes.
//
//     rubricanto-finestra-bench SETTINGS OUT [--anteprima]
//
// Meant to be timed against `rubricanto-batch SETTINGS --save text OUT --yes`
// (bench/confronta.py --extra). On standard error it tells how long the
// walk and the save took, and the longest stretch during the walk without
// pending events being let run (how long a click or a repaint could wait).
// With --anteprima it also opens the preview over the created list and
// tells how long the opening took; then it types a few texts into the
// search field, a key every 120 ms, and tells for each text how long after
// its last key the first page of matches was shown and the whole list
// read, and the longest stretch in which the window could not handle
// events meanwhile.
//
// With --annulla MS it presses "Annulla" MS milliseconds into the walk
// instead, and tells how long the press waited for the events to run, when
// the start window was back, when the walk had ended (its threads joined),
// and how many threads the process had before and after: the stop as a
// user meets it, on a slow share as anywhere.

#include "bench/thread_attivi.h"
#include "core/archivio.h"
#include "core/percorsi.h"
#include "core/messaggi.h"
#include "core/testo.h"
#include "platform/pagine_grandi.h"
#include "platform/file_system_posix.h"
#include "platform/ambiente_utente.h"
#include "platform/collazione_icu.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Desktop.h"
#include "ui/Dialoghi.h"
#include "ui/ProceduraGuidata.h"
#include "ui/UAnteprima.h"
#include "ui/UCreaLista.h"
#include "ui/UMain.h"
#include "ui/USalvaLista.h"
#include "ui/Volumi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

using namespace rubricanto;

// Every file dialog answers with the output path, every question with Yes;
// boxes are only recorded.
class DialoghiBanco : public ui::Dialoghi {
public:
    using ui::Dialoghi::Domanda;
    using ui::Dialoghi::Errore;
    using ui::Dialoghi::Messaggio;

    explicit DialoghiBanco(QString uscita) : m_uscita(std::move(uscita)) {}

    void Messaggio(QWidget*, const QString& testo) override { messaggi << testo; }
    void Errore(QWidget*, const QString& testo) override { errori << testo; }
    bool Domanda(QWidget*, const QString&) override { return true; }
    void Rapporto(QWidget*, const QString& testo, const QStringList& voci) override {
        messaggi << testo + QLatin1Char('\n') + voci.join(QLatin1Char('\n'));
    }
    ui::SceltaSalvato Salvato(QWidget*, const QString& testo, const QString&) override {
        messaggi << testo;
        return ui::SceltaSalvato::Ok;
    }
    std::optional<QString> Input(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool SalvaFile(QWidget*, ui::DialogoFile& dialogo) override {
        dialogo.nomeFile = m_uscita;
        return true;
    }
    bool ApriFile(QWidget* padre, ui::DialogoFile& dialogo) override { return SalvaFile(padre, dialogo); }

    QStringList messaggi;
    QStringList errori;

private:
    QString m_uscita;
};

class DesktopMuto : public ui::Desktop {
public:
    bool Apri(const QUrl&) override { return false; }
    void MostraNellaCartella(const QUrl&, Esito esito) override { esito(false); }
};

int Errore(const std::string& testo) {
    std::fprintf(stderr, "rubricanto-finestra-bench: %s\n", testo.c_str());
    return 2;
}

bool Clicca(QWidget& finestra, const char* nome) {
    auto* b = finestra.findChild<QAbstractButton*>(QString::fromLatin1(nome));
    if (b == nullptr || !b->isEnabled()) return false;
    b->click();
    return true;
}

using banco::ThreadAttivi;

struct Opzioni {
    QString impostazioni;
    QString uscita;
    bool anteprima = false;
    int annulla = -1;  // ms into the walk, or -1
};

std::optional<Opzioni> LeggiOpzioni(QStringList argomenti) {
    Opzioni o;
    o.anteprima = argomenti.removeAll(QStringLiteral("--anteprima")) > 0;
    if (const qsizetype i = argomenti.indexOf(QStringLiteral("--annulla")); i >= 0 && i + 1 < argomenti.size()) {
        o.annulla = argomenti.at(i + 1).toInt();
        argomenti.remove(i, 2);
    }
    if (argomenti.size() != 2) return std::nullopt;
    o.impostazioni = argomenti.at(0);
    o.uscita = argomenti.at(1);
    return o;
}

// Loads the settings file into the store, tidied as steps 1 and 2 store
// them; the reason when it cannot, empty otherwise.
std::string CaricaFile(const QString& percorso, Impostazioni& imp, FileSystem& fs, const std::string& home,
                       const std::string& corrente) {
    std::ifstream file(QFile::encodeName(percorso).toStdString(), std::ios::binary);
    if (!file) return "impossibile leggere " + percorso.toStdString();
    std::ostringstream testo;
    testo << file.rdbuf();
    if (const EsitoLettura e = CaricaImpostazioni(testo.str(), imp); !e.ok)
        return "riga " + std::to_string(e.riga) + ": " + e.errore;
    const std::string directory = RisolviDirectory(imp.Leggi(chiavi::FASE1_DIRECTORY), home, corrente);
    if (directory.empty() || !fs.EsisteDirectory(ConBarraFinale(directory)))
        return std::string(testi::DIRECTORY_NON_ESISTE);
    imp.Scrivi(chiavi::FASE1_DIRECTORY, ConBarraFinale(directory));
    const auto maschere = NormalizzaEstensioni(imp.Leggi(chiavi::FASE2_TIPOFILE));
    if (!maschere) return std::string(testi::ESTENSIONE_NON_CORRETTA);
    imp.Scrivi(chiavi::FASE2_TIPOFILE, *maschere);
    return {};
}

// What the walk's timing saw. A timer that would fire every millisecond
// runs meanwhile: the gaps between its ticks are the stretches without
// events. With "Annulla" pressed during the walk: when the press could
// run, when the start window was shown, and when the events ran again
// after it (its first chance to be drawn). Nanoseconds from the start.
struct Misure {
    bool avviato = false;
    qint64 giro = 0;
    qint64 premuto = -1;
    qint64 iniziale = -1;
    qint64 ridisegno = -1;
    qint64 ultimoBattito = 0;
    qint64 pausaMassima = 0;
    int battiti = 0;
    int threadPrima = 0;
};

// Presses "Fine" (and, when asked, "Annulla" `annulla` ms later) and times the walk.
Misure CronometraGiro(ui::ProceduraGuidata& procedura, int annulla) {
    ui::TFrmCreaLista& passo5 = procedura.FrmCreaLista();
    Misure m;
    QElapsedTimer orologio;
    QTimer battito;
    battito.setInterval(1);
    QObject::connect(&battito, &QTimer::timeout, [&] {
        const qint64 ora = orologio.nsecsElapsed();
        m.pausaMassima = std::max(m.pausaMassima, ora - m.ultimoBattito);
        if (m.premuto >= 0 && m.ridisegno < 0 && ora > m.premuto) m.ridisegno = ora;
        m.ultimoBattito = ora;
        ++m.battiti;
    });
    QTimer premi;
    premi.setSingleShot(true);
    premi.setTimerType(Qt::PreciseTimer);
    QObject::connect(&premi, &QTimer::timeout, [&] {
        m.premuto = orologio.nsecsElapsed();
        Clicca(passo5, "BitBtnCancel");
        if (procedura.FrmMain().isVisible()) m.iniziale = orologio.nsecsElapsed();
    });
    m.threadPrima = ThreadAttivi();
    battito.start();
    orologio.start();
    if (annulla >= 0) premi.start(annulla);
    // The walk runs on a thread of its own: this thread waits in its
    // event loop, as the wizard's does, until the list is made.
    QEventLoop attesa;
    QObject::connect(&passo5, &ui::TFrmCreaLista::CreazioneFinita, &attesa, &QEventLoop::quit);
    m.avviato = Clicca(passo5, "BitBtnFine");
    if (m.avviato && passo5.InCorso()) attesa.exec();
    m.giro = orologio.nsecsElapsed();
    battito.stop();
    return m;
}

int RiferisciAnnulla(const ui::ProceduraGuidata& procedura, const Misure& m, int annulla) {
    if (m.premuto < 0) return Errore("il giro è finito prima di \"Annulla\"");
    if (m.iniziale < 0) return Errore("la finestra iniziale non è tornata");
    const qint64 dovuto = static_cast<qint64>(annulla) * 1000000;
    std::fprintf(stderr,
                 "Annulla dovuto a %d ms, premuto dopo %.1f ms di attesa degli eventi; finestra iniziale "
                 "mostrata dopo %.1f ms, eventi di nuovo dopo %.1f ms; giro finito (thread chiusi) %.1f ms "
                 "dopo la pressione; %zu voci trovate; thread: %d prima del giro, %d dopo\n",
                 annulla, (m.premuto - dovuto) / 1e6, (m.iniziale - m.premuto) / 1e6,
                 m.ridisegno < 0 ? -1.0 : (m.ridisegno - m.premuto) / 1e6, (m.giro - m.premuto) / 1e6,
                 procedura.archivio().elencoFile.Conta(), m.threadPrima, ThreadAttivi());
    return 0;
}

void MostraTesti(const DialoghiBanco& dialoghi) {
    for (const QString& t : dialoghi.messaggi + dialoghi.errori) std::fprintf(stderr, "%s\n", qPrintable(t));
}

// Saves the text through the save window and tells the walk's and the save's times.
int SalvaERiferisci(ui::ProceduraGuidata& procedura, DialoghiBanco& dialoghi, const Misure& m) {
    // The stretch after the last events: the end of the walk and the formatting.
    const qint64 coda = m.giro - m.ultimoBattito;
    ui::TFrmSalvaLista& salva = procedura.FrmSalvaLista();
    if (!salva.isVisible()) {
        MostraTesti(dialoghi);
        return Errore("la finestra di salvataggio non si è aperta");
    }
    salva.findChild<QComboBox*>(QStringLiteral("CmbBoxOutput"))->setCurrentIndex(ui::TFrmSalvaLista::FileTesto);
    QElapsedTimer orologio;
    orologio.start();
    Clicca(salva, "BitBtnSalva");
    const qint64 salvataggio = orologio.nsecsElapsed();
    if (dialoghi.messaggi != QStringList{ui::Q(testi::SALVATAGGIO_EFFETTUATO)}) {
        MostraTesti(dialoghi);
        return Errore("salvataggio non riuscito");
    }
    std::fprintf(stderr,
                 "%zu righe; giro e formattazione %.3f s, salvataggio %.3f s; eventi lasciati correre %d volte, "
                 "pausa massima %.1f ms durante il giro, %.1f ms dopo gli ultimi eventi (fine del giro e "
                 "formattazione)\n",
                 procedura.archivio().listaCreata.Conta(), m.giro / 1e9, salvataggio / 1e9, m.battiti,
                 m.pausaMassima / 1e6, coda / 1e6);
    return 0;
}

// The longest stretch between two turns of the event loop, from a timer
// that wants to run every millisecond.
class Battito : public QObject {
public:
    Battito() {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 ora = m_orologio.nsecsElapsed();
            massima = std::max(massima, ora - m_ultimo);
            m_ultimo = ora;
        });
        m_orologio.start();
        m_timer.start();
    }
    qint64 massima = 0;

private:
    QTimer m_timer;
    QElapsedTimer m_orologio;
    qint64 m_ultimo = 0;
};

// Types each text into the preview's search field, a key every 120 ms as a
// quick typist does, and times the search of the last key.
void CronometraRicerche(ui::TFrmAnteprima& finestra) {
    auto* campo = finestra.findChild<QLineEdit*>(QStringLiteral("EdtTrova"));
    for (const QString& testo : {QStringLiteral("citta"), QStringLiteral("amore sole"), QStringLiteral("a"),
                                 QStringLiteral("zzzz"), QStringLiteral("perche rock")}) {
        Battito battito;
        campo->clear();
        for (qsizetype k = 1; k < testo.size(); ++k) {
            campo->setText(testo.left(k));
            QEventLoop attesa;
            QTimer::singleShot(120, &attesa, &QEventLoop::quit);
            attesa.exec();
        }
        QElapsedTimer orologio;
        qint64 prima = -1;
        QEventLoop fine;
        const auto mostrata = QObject::connect(&finestra, &ui::TFrmAnteprima::PaginaMostrata, &finestra,
                                               [&] { if (prima < 0) prima = orologio.nsecsElapsed(); });
        const auto finita = QObject::connect(&finestra, &ui::TFrmAnteprima::RicercaFinita, &fine, &QEventLoop::quit);
        orologio.start();
        campo->setText(testo);
        if (finestra.Cerca()) fine.exec();
        const qint64 tutta = orologio.nsecsElapsed();
        QObject::disconnect(mostrata);
        QObject::disconnect(finita);
        std::fprintf(stderr,
                     "ricerca \"%s\": prima pagina in %.1f ms, %lld righe trovate in %.1f ms, pausa massima %.1f ms\n",
                     qPrintable(testo), prima / 1e6, static_cast<long long>(finestra.RigheVista()), tutta / 1e6,
                     battito.massima / 1e6);
    }
    campo->clear();
}

// Opens the preview over the created list and tells how long that took.
void CronometraAnteprima(ui::ProceduraGuidata& procedura) {
    ui::TFrmAnteprima& finestra = procedura.FrmAnteprima();
    QElapsedTimer orologio;
    orologio.start();
    finestra.show();  // the opening: columns, widths, first page
    const qint64 apertura = orologio.nsecsElapsed();
    QCoreApplication::processEvents();
    const qint64 disegnata = orologio.nsecsElapsed();
    std::fprintf(stderr, "anteprima di %zu righe: aperta in %.1f ms, disegnata in %.1f ms (%s)\n",
                 procedura.archivio().listaCreata.Conta(), apertura / 1e6, disegnata / 1e6,
                 qPrintable(finestra.windowTitle()));
    CronometraRicerche(finestra);
    finestra.hide();
}

}  // namespace

int main(int argc, char** argv) {
    rubricanto::ChiediPagineGrandi();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto opzioni = LeggiOpzioni(QCoreApplication::arguments().mid(1));
    if (!opzioni) return Errore("uso: rubricanto-finestra-bench SETTINGS OUT [--anteprima | --annulla MS]");
    ui::PreparaApplicazione(app);

    DialoghiBanco dialoghi(opzioni->uscita);
    DesktopMuto desktop;
    VolumiSistema volumi;
    PosixFileSystem fs;
    LocaleUtente locale;
    OrologioSistema orologio;
    CollazioneIcu collazione;
    const std::string home = CartellaHome();
    const std::string corrente = DirectoryCorrente();
    QSettings preferenze(QStringLiteral("Rubricanto"), QStringLiteral("Rubricanto"));
    ui::Contesto contesto{dialoghi,
                          desktop,
                          volumi,
                          fs,
                          locale,
                          orologio,
                          collazione,
                          QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                          QString::fromStdString(home),
                          QString::fromStdString(corrente),
                          preferenze};
    ui::ProceduraGuidata procedura(contesto);
    if (const std::string e = CaricaFile(opzioni->impostazioni, procedura.impostazioni(), fs, home, corrente);
        !e.empty())
        return Errore(e);

    procedura.Avvia();
    ui::Consegna(&procedura.FrmMain(), &procedura.FrmCreaLista());
    QCoreApplication::processEvents();
    const Misure misure = CronometraGiro(procedura, opzioni->annulla);
    if (!misure.avviato) return Errore("\"Fine\" non disponibile");
    if (opzioni->annulla >= 0) return RiferisciAnnulla(procedura, misure, opzioni->annulla);
    if (const int esito = SalvaERiferisci(procedura, dialoghi, misure); esito != 0) return esito;
    if (opzioni->anteprima) CronometraAnteprima(procedura);
    return 0;
}
