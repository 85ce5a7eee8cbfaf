#include "ui/UCreaLista.h"

#include "core/archivio.h"
#include "core/elenco_file.h"
#include "core/impostazioni.h"
#include "core/passi.h"
#include "core/scansione.h"
#include "platform/creazione_lista.h"
#include "ui/Accessibilita.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Dialoghi.h"
#include "ui/ErroreGenerale.h"
#include "ui/Procedura.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace rubricanto::ui {

namespace {

QString Valore(const Impostazioni& imp, std::string_view chiave) { return Q(imp.Leggi(chiave)); }

// A value that is one of the design's words (a sort order, a list type,
// "Variabile") under its label in the user's language; any other as it is.
QString Parola(const Impostazioni& imp, std::string_view chiave) {
    const std::string valore = imp.Leggi(chiave);
    for (const std::string_view parola :
         {ALFABETICO, PROVENIENZA, VARIABILE, passi::LISTA_SEMPLICE, passi::LISTA_FISSA, passi::LISTA_PERSONALIZZATA})
        if (valore == parola) return QTradotto(parola);
    return Q(valore);
}

// A piece of FASE3_CONTENUTI (" Nome file") or of FASE3_LUNGHEZZA
// ("Nome file(20)") with the field's name under its label.
QString PezzoMostrato(const QString& pezzo) {
    qsizetype inizio = 0;
    while (inizio < pezzo.size() && pezzo.at(inizio) == QLatin1Char(' ')) ++inizio;
    const qsizetype parentesi = pezzo.indexOf(QLatin1Char('('), inizio);
    const qsizetype fine = parentesi < 0 ? pezzo.size() : parentesi;
    const QString nome = pezzo.mid(inizio, fine - inizio);
    for (const std::string_view campo : NOMI_CAMPI)
        if (nome == Q(campo)) return pezzo.left(inizio) + QTradotto(campo) + pezzo.mid(fine);
    return pezzo;
}

// The fields named in FASE3_CONTENUTI or FASE3_LUNGHEZZA under their
// labels, every ";" and blank where it is stored.
QString CampiMostrati(const Impostazioni& imp, std::string_view chiave) {
    const QString valore = Valore(imp, chiave);
    if (valore == Q(VARIABILE)) return QTradotto(VARIABILE);
    QStringList pezzi = valore.split(QLatin1Char(';'));
    for (QString& pezzo : pezzi) pezzo = PezzoMostrato(pezzo);
    return pezzi.join(QLatin1Char(';'));
}

QString SiNo(const Impostazioni& imp, std::string_view chiave) {
    return imp.Leggi(chiave) == VERO ? TFrmCreaLista::tr("SI") : TFrmCreaLista::tr("NO");
}

// The seventeen lines of the summary, and one more after step 3's while the
// full tags are read; values as stored, untrimmed, the design's words and
// the fields' names under their labels in the user's language.
QStringList Riepilogo(const Impostazioni& imp) {
    using namespace chiavi;
    const auto fase = [](int n) { return TFrmCreaLista::tr("FASE %1").arg(n); };
    const QString separatore =
        imp.Leggi(FASE4_TIPOLISTA) == passi::LISTA_FISSA ? TFrmCreaLista::tr("NESSUNO") : Valore(imp, FASE4_SEPARATORE);
    QStringList righe = {fase(0),
                         TFrmCreaLista::tr("Data creazione = %1").arg(Valore(imp, FASE0_DATACREAZIONE)),
                         fase(1),
                         TFrmCreaLista::tr("Directory = %1").arg(Valore(imp, FASE1_DIRECTORY)),
                         TFrmCreaLista::tr("Volume = %1").arg(Valore(imp, FASE1_VOLUME)),
                         TFrmCreaLista::tr("Sottodirectory = %1").arg(SiNo(imp, FASE1_SOTTODIRECTORY)),
                         fase(2),
                         TFrmCreaLista::tr("Tipo file = %1").arg(Valore(imp, FASE2_TIPOFILE)),
                         TFrmCreaLista::tr("Ordinamento = %1").arg(Parola(imp, FASE2_ORDINAMENTO)),
                         fase(3),
                         TFrmCreaLista::tr("Contenuti = %1").arg(CampiMostrati(imp, FASE3_CONTENUTI)),
                         TFrmCreaLista::tr("Lunghezza = %1").arg(CampiMostrati(imp, FASE3_LUNGHEZZA)),
                         fase(4),
                         TFrmCreaLista::tr("Tipo lista = %1").arg(Parola(imp, FASE4_TIPOLISTA)),
                         TFrmCreaLista::tr("Cancella lista = %1").arg(SiNo(imp, FASE4_CANCELLALISTA)),
                         TFrmCreaLista::tr("Intestazione e Piede = %1").arg(SiNo(imp, FASE4_INTESTAZIONE)),
                         TFrmCreaLista::tr("Separatore = %1").arg(separatore)};
    if (LeggiTagCompleti(imp)) righe.insert(12, QTradotto(passi::RIEPILOGO_TAG_COMPLETI));
    return righe;
}

// Gives the keyboard back to the window brought up during the walk: it was
// activated while it took no input, so none of its controls got it. It
// goes to the control that had it last, or to the first in the tab order.
void RidaiTastiera(const std::vector<QWidget*>& ferme) {
    QWidget* attiva = QApplication::activeWindow();
    if (attiva == nullptr || QApplication::focusWidget() != nullptr ||
        std::find(ferme.begin(), ferme.end(), attiva) == ferme.end())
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

}  // namespace

// ---- PannelloAvanzamento ------------------------------------------------------------

PannelloAvanzamento::PannelloAvanzamento(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("PnlAvanzamento"));
    // Read as a status, as it changes, without taking the focus.
    ImpostaRuolo(this, QAccessible::StatusBar);
    setAutoFillBackground(true);
    LblFileTrovati = NuovaEtichetta(this, "LblFileTrovati", QString(), QRect(4, 2, 140, 14));
    LblTempo = NuovaEtichetta(this, "LblTempo", QString(), QRect(148, 2, 145, 14));
    LblTempo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblCartelle = NuovaEtichetta(this, "LblCartelle", QString(), QRect(4, 18, 289, 14));
    LblCartella = NuovaEtichetta(this, "LblCartella", QString(), QRect(4, 34, 289, 14));
    PrgAvanzamento = new QProgressBar(this);
    PrgAvanzamento->setObjectName(QStringLiteral("PrgAvanzamento"));
    // No end is known beforehand: a busy bar.
    PrgAvanzamento->setRange(0, 0);
    PrgAvanzamento->setTextVisible(false);
    PrgAvanzamento->setGeometry(4, 53, 289, 14);
}

void PannelloAvanzamento::Mostra(const StatoCammino& stato, const Locale& locale) {
    const QString file = Q(TestoFileTrovati(stato.file, locale));
    const QString cartelle = Q(TestoCartelleVisitate(stato.cartelle, locale));
    const QString tempo = Q(TestoTempoTrascorso(stato.trascorso));
    const QString cartella = stato.cartella.empty() ? QString() : Q(TestoCartellaInCorso(stato.cartella));
    LblFileTrovati->setText(file);
    LblCartelle->setText(cartelle);
    LblTempo->setText(tempo);
    // A long folder is cut in its middle, so its start and its own name
    // both show; the whole of it is the tooltip.
    LblCartella->setText(QFontMetrics(LblCartella->font()).elidedText(cartella, Qt::ElideMiddle, LblCartella->width()));
    LblCartella->setToolTip(cartella);
    setAccessibleName(file + QStringLiteral(", ") + cartelle + QStringLiteral(", ") + tempo);
    setAccessibleDescription(cartella);
}

// ---- TFrmCreaLista ------------------------------------------------------------------

TFrmCreaLista::TFrmCreaLista(Procedura& procedura)
    : FinestraFase(procedura, tr("Controlla il riepilogo e crea la lista! "), 5) {
    setObjectName(QStringLiteral("FrmCreaLista"));
    QWidget* p = PnlImpostazioni;
    LblRiepilogo = NuovaEtichetta(p, "LblRiepilogo", tr("&Riepilogo delle scelte effettuate:"), QPoint(8, 8));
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
    // A summary to read: Tab leads on to the buttons; the frame shows the focus.
    MmRiepilogo->setTabChangesFocus(true);
    MostraFuoco(MmRiepilogo);
    // While the walk runs its progress takes the summary's place.
    PnlAvanzamento = new PannelloAvanzamento(p);
    PnlAvanzamento->setGeometry(8, 24, 297, 73);
    PnlAvanzamento->hide();
    m_ritmo = new QTimer(this);
    m_ritmo->setInterval(RitmoAvanzamento);
    connect(m_ritmo, &QTimer::timeout, this, [this] { MostraAvanzamento(); });
    m_piano.tabella.Azzera();

    OrdineTabulazione({MmRiepilogo});
}

TFrmCreaLista::~TFrmCreaLista() = default;

std::string_view TFrmCreaLista::TestoAiuto() const { return passi::AIUTO_FASE5; }

void TFrmCreaLista::FormShow() {
    const Impostazioni& imp = impostazioni();
    MmRiepilogo->setPlainText(Riepilogo(imp).join(QLatin1Char('\n')));
    m_piano = PianoGiro{};
    m_piano.tabella.Azzera();
    m_interrotto = false;
}

// The walk and the formatting run on a thread of their own
// (CreazioneLista); this thread shows their progress and, once they are
// over, the save window. Meanwhile "Fine" is disabled and the other windows
// take no input: "Precedente" and "Annulla" bring one of them up, and its
// handlers would change the settings or show this step again.
void TFrmCreaLista::BitBtnFineClick() {
    if (m_creazione) return;
    m_piano = LeggiPiano(impostazioni());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BitBtnAvanti->setEnabled(false);
    FermaAltreFinestre();

    Contesto& c = contesto();
    const CreazioneLista::Servizi servizi{c.fs, c.orologio, c.locale, c.collazione};
    // What the walk hands over runs here, in this window's event loop.
    const auto consegna = [this](std::function<void()> compito) {
        QMetaObject::invokeMethod(this, std::move(compito), Qt::QueuedConnection);
    };
    m_creazione = std::make_unique<CreazioneLista>(
        procedura().archivio(), m_piano, servizi, consegna, [this](const std::string& testo) { Messaggio(testo); },
        [this] { FineCreazione(); });
    // Stopped before the run (a second "Fine" after nothing was found):
    // the lists are still cleared, no folder is walked.
    if (m_interrotto) m_creazione->Interrompi();
    m_didascaliaOriginale = windowTitle();
    setWindowTitle(QTradotto(TESTO_ESTRAZIONE));
    PnlAvanzamento->Mostra(StatoCammino{}, c.locale);
    PnlAvanzamento->show();
    PnlAvanzamento->raise();
    m_creazione->Avvia();
    m_ritmo->start();
}

void TFrmCreaLista::MostraAvanzamento() {
    if (!m_creazione) return;
    PnlAvanzamento->Mostra(m_creazione->Stato(), contesto().locale);
    const std::string didascalia = m_creazione->Didascalia();
    if (!didascalia.empty()) setWindowTitle(Q(didascalia));
}

void TFrmCreaLista::FineCreazione() {
    const std::unique_ptr<CreazioneLista> finita = std::move(m_creazione);
    m_ritmo->stop();
    PnlAvanzamento->hide();
    setWindowTitle(m_didascaliaOriginale);
    RiattivaAltreFinestre();
    BitBtnAvanti->setEnabled(true);
    QApplication::restoreOverrideCursor();
    const auto finale = qScopeGuard([this] { emit CreazioneFinita(); });
    // Given up, the program is ending: nothing more is shown.
    if (finita->Abbandonata()) return;
    if (const std::exception_ptr errore = finita->Errore()) {
        // The general error report, the window as it was.
        RiportaErrore(dialoghi(), this, errore);
        return;
    }
    // What was left out, in one box, before the list is shown.
    if (const auto& omissioni = finita->Omissioni(); !omissioni.empty()) {
        QStringList voci;
        for (const Omissione& o : omissioni) voci << Dialoghi::TestoDaCore(TestoOmissione(o));
        dialoghi().Rapporto(this, QTradotto(TESTO_OMISSIONI), voci);
    }
    if (!finita->Trovati()) m_interrotto = true;
    if (m_interrotto) return;
    ConsegnaA(&procedura().Finestra(Quale::SalvaLista));
}

void TFrmCreaLista::FermaAltreFinestre() {
    m_ferme.clear();
    for (QWidget* finestra : procedura().Finestre()) {
        if (finestra == this || !finestra->isEnabled()) continue;
        finestra->setEnabled(false);
        m_ferme.push_back(finestra);
    }
}

void TFrmCreaLista::RiattivaAltreFinestre() {
    for (QWidget* finestra : m_ferme) finestra->setEnabled(true);
    RidaiTastiera(m_ferme);
    m_ferme.clear();
}

void TFrmCreaLista::Interrompi() {
    m_interrotto = true;
    if (m_creazione) m_creazione->Interrompi();
}

void TFrmCreaLista::BitBtnPreviousClick() {
    Interrompi();
    ConsegnaA(&procedura().Finestra(Quale::TipoLista));
}

void TFrmCreaLista::BitBtnCancelClick() {
    Interrompi();
    ConsegnaA(&procedura().Finestra(Quale::Main));
}

// Closed by its title bar during a walk, the program ends once the walk is
// over: it is given up at once, as nothing it finds will be used.
void TFrmCreaLista::FormClose() {
    if (m_creazione) m_creazione->Abbandona();
    FinestraFase::FormClose();
}

}  // namespace rubricanto::ui
