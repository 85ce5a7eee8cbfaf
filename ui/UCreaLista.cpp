#include "ui/UCreaLista.h"

#include "core/archivio.h"
#include "core/passi.h"
#include "core/scansione.h"
#include "platform/squadra.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Dialoghi.h"
#include "ui/Procedura.h"
#include "ui/UAbout.h"
#include "ui/UAnteprima.h"
#include "ui/UContenuti.h"
#include "ui/UMain.h"
#include "ui/UOrdineLista.h"
#include "ui/UPercorso.h"
#include "ui/USalvaLista.h"
#include "ui/USceltaDir.h"
#include "ui/UTipoFile.h"
#include "ui/UTipoLista.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace rubricanto::ui {

namespace {

using Cronometro = std::chrono::steady_clock;

// The engine's messages (a tag that cannot be read, nothing found) in the
// window's plain boxes; the walk waits until the user has closed each.
class MessaggiFinestra : public Messaggi {
public:
    MessaggiFinestra(Dialoghi& dialoghi, QWidget* finestra) : m_dialoghi(dialoghi), m_finestra(finestra) {}

    void Mostra(const std::string& testo) override { m_dialoghi.Messaggio(m_finestra, std::string_view(testo)); }

private:
    Dialoghi& m_dialoghi;
    QWidget* m_finestra;
};

// The walk's link to the window: the caption and the stop flag, and the
// pending events let run at a steady rhythm. Asking the clock costs a few
// nanoseconds, so it is asked before every file; the events themselves run
// only once the rhythm's interval has passed since they last ran, and a new
// folder reaches the caption no later than that moment.
class AvanzamentoFinestra : public Avanzamento {
public:
    AvanzamentoFinestra(QWidget& finestra, const bool& interrotto, std::chrono::milliseconds ritmo)
        : m_finestra(finestra), m_interrotto(interrotto), m_ritmo(ritmo), m_originale(finestra.windowTitle()),
          m_ultimi(Cronometro::now()) {}

    void Eventi() override {
        if (!Dovuti()) return;
        MostraDidascalia();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        m_ultimi = Cronometro::now();
    }

    void Didascalia(const std::string& testo) override {
        if (testo == m_didascalia) return;
        m_didascalia = testo;
        m_daMostrare = true;
        // The first caption of a run ("Estrazione dati in corso...") shows at
        // once; the next ones when the events are due anyway.
        if (m_prima || Dovuti()) MostraDidascalia();
        m_prima = false;
    }

    void RipristinaDidascalia() override {
        m_daMostrare = false;
        m_finestra.setWindowTitle(m_originale);
    }

    bool Interrotto() const override { return m_interrotto; }

    // While the walk waits for a slow disk or share the window still
    // repaints and "Annulla" still answers; the walk is never given up
    // here: once stopped, it records the rest of its folder.
    EsitoAttesa Attesa() override {
        Eventi();
        return m_interrotto ? EsitoAttesa::Fermata : EsitoAttesa::Continua;
    }

private:
    bool Dovuti() const { return Cronometro::now() - m_ultimi >= m_ritmo; }

    void MostraDidascalia() {
        if (!m_daMostrare) return;
        m_daMostrare = false;
        m_finestra.setWindowTitle(Q(m_didascalia));
    }

    QWidget& m_finestra;
    const bool& m_interrotto;
    const std::chrono::milliseconds m_ritmo;
    const QString m_originale;
    std::string m_didascalia;
    bool m_daMostrare = false;
    bool m_prima = true;
    Cronometro::time_point m_ultimi;
};

// The wizard's other windows, kept from the user's input while the walk
// runs: "Precedente" and "Annulla" bring one of them up during the walk,
// and a handler of theirs would change the settings the walk reads or show
// this step again, clearing its stop flag. They take input again once the
// list is made.
class AltreFinestreFerme {
public:
    AltreFinestreFerme(const Procedura& p, const QWidget* questa) {
        const std::initializer_list<QWidget*> finestre = {
            &p.FrmMain(),      &p.FrmPercorso(),   &p.FrmTipoFile(),   &p.FrmTipoLista(), &p.FrmSceltaDir(),
            &p.FrmContenuti(), &p.DualListDlg(),   &p.FrmSalvaLista(), &p.FrmAnteprima(), &p.AboutBox()};
        for (QWidget* finestra : finestre) {
            if (finestra == questa || !finestra->isEnabled()) continue;
            finestra->setEnabled(false);
            m_ferme.push_back(finestra);
        }
    }
    ~AltreFinestreFerme() {
        for (QWidget* finestra : m_ferme) finestra->setEnabled(true);
        RidaiTastiera();
    }
    AltreFinestreFerme(const AltreFinestreFerme&) = delete;
    AltreFinestreFerme& operator=(const AltreFinestreFerme&) = delete;

private:
    // A window brought up during the walk was activated while it took no
    // input, so none of its controls got the keyboard: it goes to the one
    // that had it last, or to the first in its tab order.
    void RidaiTastiera() const {
        QWidget* attiva = QApplication::activeWindow();
        if (attiva == nullptr || QApplication::focusWidget() != nullptr ||
            std::find(m_ferme.begin(), m_ferme.end(), attiva) == m_ferme.end())
            return;
        if (QWidget* ultimo = attiva->focusWidget()) {
            ultimo->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
        for (QWidget* w = attiva->nextInFocusChain(); w != attiva; w = w->nextInFocusChain()) {
            if (w->isVisibleTo(attiva) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

    std::vector<QWidget*> m_ferme;
};

QString Valore(const Impostazioni& imp, std::string_view chiave) { return Q(imp.Leggi(chiave)); }

QString SiNo(const Impostazioni& imp, std::string_view chiave) {
    return imp.Leggi(chiave) == VERO ? QStringLiteral("SI") : QStringLiteral("NO");
}

// The seventeen lines of the summary, and one more after step 3's while the
// full tags are read; values as stored, untrimmed.
QStringList Riepilogo(const Impostazioni& imp) {
    using namespace chiavi;
    const QString separatore = imp.Leggi(FASE4_TIPOLISTA) == passi::LISTA_FISSA ? QStringLiteral("NESSUNO")
                                                                                  : Valore(imp, FASE4_SEPARATORE);
    QStringList righe = {QStringLiteral("FASE 0"),
            QStringLiteral("Data creazione = ") + Valore(imp, FASE0_DATACREAZIONE),
            QStringLiteral("FASE 1"),
            QStringLiteral("Directory = ") + Valore(imp, FASE1_DIRECTORY),
            QStringLiteral("Volume = ") + Valore(imp, FASE1_VOLUME),
            QStringLiteral("Sottodirectory = ") + SiNo(imp, FASE1_SOTTODIRECTORY),
            QStringLiteral("FASE 2"),
            QStringLiteral("Tipo file = ") + Valore(imp, FASE2_TIPOFILE),
            QStringLiteral("Ordinamento = ") + Valore(imp, FASE2_ORDINAMENTO),
            QStringLiteral("FASE 3"),
            QStringLiteral("Contenuti = ") + Valore(imp, FASE3_CONTENUTI),
            QStringLiteral("Lunghezza = ") + Valore(imp, FASE3_LUNGHEZZA),
            QStringLiteral("FASE 4"),
            QStringLiteral("Tipo lista = ") + Valore(imp, FASE4_TIPOLISTA),
            QStringLiteral("Cancella lista = ") + SiNo(imp, FASE4_CANCELLALISTA),
            QStringLiteral("Intestazione e Piede = ") + SiNo(imp, FASE4_INTESTAZIONE),
            QStringLiteral("Separatore = ") + separatore};
    if (LeggiTagCompleti(imp)) righe.insert(12, Q(passi::RIEPILOGO_TAG_COMPLETI));
    return righe;
}

}  // namespace

TFrmCreaLista::TFrmCreaLista(Procedura& procedura)
    : FinestraFase(procedura, QStringLiteral("Controlla il riepilogo e crea la lista! "), 5) {
    setObjectName(QStringLiteral("FrmCreaLista"));
    QWidget* p = PnlImpostazioni;
    LblRiepilogo = NuovaEtichetta(p, "LblRiepilogo", QStringLiteral("Riepilogo delle scelte effettuate:"), QPoint(8, 8));
    MmRiepilogo = new QPlainTextEdit(p);
    MmRiepilogo->setObjectName(QStringLiteral("MmRiepilogo"));
    MmRiepilogo->setReadOnly(true);
    // Long lines (the directory, the fields, their widths) wrap at a blank
    // or, in a name without blanks, anywhere: the box scrolls up and down
    // only.
    MmRiepilogo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmRiepilogo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MmRiepilogo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MmRiepilogo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    MmRiepilogo->setGeometry(8, 24, 297, 73);
    LblRiepilogo->setBuddy(MmRiepilogo);
    // A summary to read: Tab leads on to the buttons.
    MmRiepilogo->setTabChangesFocus(true);
    m_tabella.Azzera();

    OrdineTabulazione({MmRiepilogo});
}

std::string_view TFrmCreaLista::TestoAiuto() const { return passi::AIUTO_FASE5; }

void TFrmCreaLista::FormShow() {
    const Impostazioni& imp = impostazioni();
    MmRiepilogo->setPlainText(Riepilogo(imp).join(QLatin1Char('\n')));
    m_separatoreLista = rubricanto::SeparatoreLista(imp);
    m_tabella.Azzera();
    m_interrotto = false;
}

// The walk and the formatting run here, on this thread, and keep the
// windows answering by letting pending events run from inside them
// (AvanzamentoFinestra::Eventi calls processEvents). So any handler
// reachable then runs in the middle of the walk, with its settings, archive
// and column table half made. Such a handler may set the stop flag
// (m_interrotto: "Precedente", "Annulla"), hand this window over to another
// and show a message; it must not change the settings, the archive or the
// table, nor show this step again (its FormShow clears the stop flag). The
// "Fine" button stays disabled and the other windows take no input until
// the list is made (AltreFinestreFerme), so none of theirs can run.
void TFrmCreaLista::BitBtnFineClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BitBtnAvanti->setEnabled(false);
    // Also when the walk or the formatting fails: the failure then reaches
    // the general error report with the button usable again.
    const auto ripristino = qScopeGuard([this] {
        BitBtnAvanti->setEnabled(true);
        QApplication::restoreOverrideCursor();
    });

    Contesto& c = contesto();
    Archivio& archivio = procedura().archivio();
    MessaggiFinestra messaggi(dialoghi(), this);
    AvanzamentoFinestra avanzamento(*this, m_interrotto, m_ritmoEventi);
    std::optional<AltreFinestreFerme> altreFerme(std::in_place, procedura(), this);
    Ambiente ambiente{c.fs, c.orologio, c.locale, c.collazione, messaggi, avanzamento};

    // The walk reads ahead with the number of threads the system chooses;
    // the alphabetical order's keys and the lines of the list are made on
    // every processor.
    SquadraThread squadra(c.collazione, 0);
    Scansione scansione(archivio, ambiente);
    scansione.ImpostaSquadra(&squadra);
    scansione.EstraiDati();
    FormattaLista(archivio, m_tabella, m_separatoreLista, messaggi, m_interrotto, &avanzamento, &squadra);
    altreFerme.reset();  // before the save window comes up, so it takes the focus
    if (m_interrotto) return;
    ConsegnaA(&procedura().FrmSalvaLista());
}

void TFrmCreaLista::BitBtnPreviousClick() {
    m_interrotto = true;
    ConsegnaA(&procedura().FrmTipoLista());
}

void TFrmCreaLista::BitBtnCancelClick() {
    m_interrotto = true;
    ConsegnaA(&procedura().FrmMain());
}

}  // namespace rubricanto::ui
