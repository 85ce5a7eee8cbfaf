#include "ui/UAnteprima.h"

#include "core/archivio.h"
#include "core/stato_cammino.h"
#include "core/testo.h"
#include "platform/ricerca_lista.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Desktop.h"
#include "ui/Dialoghi.h"
#include "ui/DoppioClic.h"
#include "ui/ErroreGenerale.h"
#include "ui/Procedura.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace rubricanto::ui {

namespace {

constexpr int kAltezzaPannello = 41;
constexpr int kAltezzaRicerca = 31;
// Wider columns than this are of no use on any screen.
constexpr qsizetype kLarghezzaMassima = 1 << 20;

bool Invio(const QKeyEvent* tasto) {
    return (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) &&
           (tasto->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

TFrmAnteprima::TFrmAnteprima(Procedura& procedura)
    : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint),
      m_procedura(procedura) {
    setObjectName(QStringLiteral("FrmAnteprima"));
    setWindowTitle(tr("Anteprima"));
    setFont(FontProgramma());
    setModal(true);
    resize(560, 420);
    setMinimumSize(440, 200);

    CreaRicerca();

    SGAnteprima = new QTableWidget(1, 1, this);
    SGAnteprima->setObjectName(QStringLiteral("SGAnteprima"));
    // The header line of the list, when it has one, heads the columns.
    SGAnteprima->horizontalHeader()->hide();
    SGAnteprima->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SGAnteprima->horizontalHeader()->setHighlightSections(false);
    SGAnteprima->verticalHeader()->hide();
    SGAnteprima->horizontalHeader()->setMinimumSectionSize(0);
    SGAnteprima->horizontalHeader()->setDefaultSectionSize(100);
    SGAnteprima->verticalHeader()->setMinimumSectionSize(16);
    SGAnteprima->verticalHeader()->setDefaultSectionSize(16);
    SGAnteprima->setShowGrid(true);
    SGAnteprima->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGAnteprima->setSelectionMode(QAbstractItemView::SingleSelection);
    SGAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGAnteprima->setWordWrap(false);
    SGAnteprima->setTextElideMode(Qt::ElideNone);
    SGAnteprima->setAccessibleName(tr("Lista creata"));
    // The arrows move between the cells; Tab leads on to the buttons.
    SGAnteprima->setTabKeyNavigation(false);

    CreaPulsanti();
    CreaTasti();
    // Tab goes top to bottom, left to right: the search, the page, the
    // grid, the row of buttons.
    setTabOrder(EdtTrova, EdtPagina);
    setTabOrder(EdtPagina, SGAnteprima);
    setTabOrder(SGAnteprima, SpeedBtnFirst);
    setTabOrder(SpeedBtnFirst, SpeedBtnPrev);
    setTabOrder(SpeedBtnPrev, BitBtnChiudi);
    setTabOrder(BitBtnChiudi, SpeedBtnNext);
    setTabOrder(SpeedBtnNext, SpeedBtnLast);

    Dialoghi& dialoghi = m_procedura.contesto().dialoghi;
    Collega(dialoghi, this, BitBtnChiudi, &QPushButton::clicked, [this] { accept(); });
    Collega(dialoghi, this, SpeedBtnFirst, &QToolButton::clicked, [this] { SpeedBtnFirstClick(); });
    Collega(dialoghi, this, SpeedBtnPrev, &QToolButton::clicked, [this] { SpeedBtnPrevClick(); });
    Collega(dialoghi, this, SpeedBtnNext, &QToolButton::clicked, [this] { SpeedBtnNextClick(); });
    Collega(dialoghi, this, SpeedBtnLast, &QToolButton::clicked, [this] { SpeedBtnLastClick(); });
    Collega(dialoghi, this, EdtTrova, &QLineEdit::textChanged, [this] { AvviaRicerca(); });
    Collega(dialoghi, this, EdtPagina, &QLineEdit::returnPressed, [this] { VaiAPagina(); });
    // Left without Enter, the page field shows the page again.
    connect(EdtPagina, &QLineEdit::editingFinished, this,
            [this] { EdtPagina->setText(QString::number(m_pagina)); });
    // Anywhere in the grid, also below the last row of a short page: the
    // current row is the one meant.
    Collega(dialoghi, this, new DoppioClic(SGAnteprima), &DoppioClic::Avvenuto, [this] { SGAnteprimaDblClick(); });
    SGAnteprima->viewport()->installEventFilter(this);
    SGAnteprima->installEventFilter(this);
    m_raccolta = new QTimer(this);
    m_raccolta->setInterval(RitmoRicerca);
    Collega(dialoghi, this, m_raccolta, &QTimer::timeout, [this] { RaccogliTrovate(); });
    DisponiPulsanti();
}

TFrmAnteprima::~TFrmAnteprima() = default;

void TFrmAnteprima::CreaRicerca() {
    PnlRicerca = NuovoPannello(this, "PnlRicerca", QRect());
    auto* riga = new QHBoxLayout(PnlRicerca);
    riga->setContentsMargins(8, 4, 8, 4);
    riga->setSpacing(6);
    LblTrova = NuovaEtichetta(PnlRicerca, "LblTrova", tr("&Trova:"), QPoint());
    EdtTrova =
        NuovaCasella(PnlRicerca, "EdtTrova", tr("Mostra solo le righe che contengono il testo (Ctrl+F)"), QRect());
    EdtTrova->setClearButtonEnabled(true);
    // The field's own button that empties it, named for assistive tools.
    for (QToolButton* svuota : EdtTrova->findChildren<QToolButton*>())
        svuota->setAccessibleName(tr("Mostra tutta la lista"));
    LblTrova->setBuddy(EdtTrova);
    LblTrovate = NuovaEtichetta(PnlRicerca, "LblTrovate", QString(), QPoint());
    LblTrovate->setMinimumWidth(120);
    LblPagina = NuovaEtichetta(PnlRicerca, "LblPagina", tr("&Pagina"), QPoint());
    EdtPagina = NuovaCasella(PnlRicerca, "EdtPagina", tr("Numero della pagina da mostrare (Invio)"), QRect());
    EdtPagina->setFixedWidth(56);
    EdtPagina->setAlignment(Qt::AlignRight);
    EdtPagina->setValidator(new QIntValidator(1, 999999999, EdtPagina));
    LblPagina->setBuddy(EdtPagina);
    LblPagine = NuovaEtichetta(PnlRicerca, "LblPagine", QString(), QPoint());
    LblPagine->setMinimumWidth(64);
    riga->addWidget(LblTrova);
    riga->addWidget(EdtTrova, 1);
    riga->addWidget(LblTrovate);
    riga->addSpacing(6);
    riga->addWidget(LblPagina);
    riga->addWidget(EdtPagina);
    riga->addWidget(LblPagine);
}

void TFrmAnteprima::CreaPulsanti() {
    PnlBottom = NuovoPannello(this, "PnlBottom", QRect());
    SpeedBtnFirst = NuovoPulsanteRapido(PnlBottom, "SpeedBtnFirst", tr("prima pagina"), QRect(0, 0, 25, 25),
                                        QStringLiteral("prima"));
    SpeedBtnPrev = NuovoPulsanteRapido(PnlBottom, "SpeedBtnPrev", tr("pagina precedente"), QRect(0, 0, 25, 25),
                                       QStringLiteral("indietro"));
    BitBtnChiudi = NuovoPulsante(PnlBottom, "BitBtnChiudi", tr("&Chiudi"), QString(), QRect(0, 0, 75, 25),
                                 QStringLiteral("chiudi"));
    // Not the dialog's default button: Enter elsewhere does not close.
    BitBtnChiudi->setAutoDefault(false);
    SpeedBtnNext = NuovoPulsanteRapido(PnlBottom, "SpeedBtnNext", tr("pagina successiva"), QRect(0, 0, 25, 25),
                                       QStringLiteral("avanti"));
    SpeedBtnLast = NuovoPulsanteRapido(PnlBottom, "SpeedBtnLast", tr("ultima pagina"), QRect(0, 0, 25, 25),
                                       QStringLiteral("ultima"));
    // Where there is no page to go to, a button stays in its place, disabled.
    for (QToolButton* b : {SpeedBtnFirst, SpeedBtnPrev, SpeedBtnNext, SpeedBtnLast}) b->setEnabled(false);
}

void TFrmAnteprima::CreaTasti() {
    Dialoghi& dialoghi = m_procedura.contesto().dialoghi;
    const auto tasto = [this, &dialoghi](const QKeySequence& sequenza, auto azione) {
        auto* s = new QShortcut(sequenza, this);
        Collega(dialoghi, this, s, &QShortcut::activated, azione);
    };
    tasto(QKeySequence::Find, [this] {
        EdtTrova->setFocus(Qt::ShortcutFocusReason);
        EdtTrova->selectAll();
    });
    tasto(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { VaiA(m_pagina + 1, 0); });
    tasto(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { VaiA(m_pagina - 1, 0); });
    tasto(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { VaiA(m_pagina + 1, 0); });
    tasto(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { VaiA(m_pagina - 1, 0); });
    tasto(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { VaiA(1, 0); });
    tasto(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { VaiA(m_totalePagine, -1); });
}

void TFrmAnteprima::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous()) Protetto(m_procedura.contesto().dialoghi, this, [this] { FormShow(); });
}

void TFrmAnteprima::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    // Nothing reads the list once the window is closed.
    if (!evento->spontaneous()) FermaRicerca();
}

void TFrmAnteprima::keyPressEvent(QKeyEvent* evento) {
    // Enter presses the button that has the focus, if one has it; on the
    // grid it opens the row's file, elsewhere it closes nothing.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        if (auto* pulsante = qobject_cast<QPushButton*>(focusWidget())) pulsante->click();
        evento->accept();
        return;
    }
    // Esc first gives the whole list back; only then closes.
    if (evento->key() == Qt::Key_Escape && !EdtTrova->text().isEmpty()) {
        EdtTrova->clear();
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFrmAnteprima::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == SGAnteprima->viewport() &&
        (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        if (!SGAnteprima->indexAt(mouse->position().toPoint()).isValid()) return true;
    }
    if (oggetto == SGAnteprima && evento->type() == QEvent::KeyPress) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        const int riga = SGAnteprima->currentRow();
        const bool semplice = tasto->modifiers() == Qt::NoModifier;
        if (Invio(tasto)) {
            Protetto(m_procedura.contesto().dialoghi, this, [this] { SGAnteprimaDblClick(); });
            return true;
        }
        // Past the last row, Page Down turns to the next page; past the
        // first, Page Up to the previous one.
        if (semplice && tasto->key() == Qt::Key_PageDown && riga >= SGAnteprima->rowCount() - 1 &&
            m_pagina < m_totalePagine) {
            VaiA(m_pagina + 1, -1);
            return true;
        }
        if (semplice && tasto->key() == Qt::Key_PageUp && riga <= 0 && m_pagina > 1) {
            VaiA(m_pagina - 1, 0);
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFrmAnteprima::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    DisponiPulsanti();
}

void TFrmAnteprima::DisponiPulsanti() {
    PnlRicerca->setGeometry(0, 0, width(), kAltezzaRicerca);
    SGAnteprima->setGeometry(0, kAltezzaRicerca, width(), height() - kAltezzaRicerca - kAltezzaPannello);
    PnlBottom->setGeometry(0, height() - kAltezzaPannello, width(), kAltezzaPannello);
    // Left to right, centred: first, previous, close, next, last.
    const int centro = width() / 2;
    const int y = 8;
    BitBtnChiudi->move(centro - 37, y);
    SpeedBtnPrev->move(centro - 37 - 6 - 25, y);
    SpeedBtnFirst->move(centro - 37 - 6 - 25 - 4 - 25, y);
    SpeedBtnNext->move(centro + 38 + 6, y);
    SpeedBtnLast->move(centro + 38 + 6 + 25 + 4, y);
}

qsizetype TFrmAnteprima::Righe() const {
    return static_cast<qsizetype>(m_procedura.archivio().listaCreata.Conta());
}

qsizetype TFrmAnteprima::RigheVista() const {
    if (m_filtro) return static_cast<qsizetype>(m_trovate.size());
    return std::max<qsizetype>(0, Righe() - (m_titoli ? 1 : 0));
}

std::size_t TFrmAnteprima::LineaDi(qsizetype riga) const {
    if (m_filtro) return m_trovate[static_cast<std::size_t>(riga)];
    return static_cast<std::size_t>(riga + (m_titoli ? 1 : 0));
}

void TFrmAnteprima::Cella(int colonna, int riga, std::string_view testo) {
    const QString t = Q(testo);
    if (QTableWidgetItem* voce = SGAnteprima->item(riga, colonna)) {
        voce->setText(t);
        return;
    }
    SGAnteprima->setItem(riga, colonna, new QTableWidgetItem(t));
}

void TFrmAnteprima::AggiornaPulsanti() {
    const bool indietro = m_pagina > 1;
    const bool avanti = m_pagina < m_totalePagine;
    SpeedBtnFirst->setEnabled(indietro);
    SpeedBtnPrev->setEnabled(indietro);
    SpeedBtnNext->setEnabled(avanti);
    SpeedBtnLast->setEnabled(avanti);
    EdtPagina->setEnabled(m_totalePagine > 1);
    if (!EdtPagina->hasFocus()) EdtPagina->setText(QString::number(m_pagina));
    LblPagine->setText(tr("di %1").arg(
        Q(NumeroConMigliaia(static_cast<std::uint64_t>(m_totalePagine), m_procedura.contesto().locale))));
}

void TFrmAnteprima::AggiornaConteggio() {
    const auto n = static_cast<std::uint64_t>(RigheVista());
    const QString numero = Q(NumeroConMigliaia(n, m_procedura.contesto().locale));
    QString testo;
    if (!m_filtro)
        testo = (n == 1 ? tr("%1 riga") : tr("%1 righe")).arg(numero);
    else if (n == 0 && !Cerca())
        testo = tr("Nessuna riga trovata");
    else
        testo = (n == 1 ? tr("%1 riga trovata") : tr("%1 righe trovate")).arg(numero);
    // While the search still reads the list, the count still grows.
    if (Cerca()) testo += QStringLiteral("…");
    LblTrovate->setText(testo);
}

void TFrmAnteprima::PulisciGriglia() {
    // The rows shown next get all their cells from their lines.
    for (int r = 0; r < SGAnteprima->rowCount(); ++r)
        for (int c = 0; c < SGAnteprima->columnCount(); ++c)
            if (QTableWidgetItem* voce = SGAnteprima->item(r, c)) voce->setText(QString());
}

void TFrmAnteprima::ImpostaColonne() {
    const auto celle = m_procedura.archivio().listaCreata.MassimoCelle();
    SGAnteprima->setColumnCount(static_cast<int>(std::clamp<std::size_t>(celle, 1, NUMERO_CAMPI)));
}

void TFrmAnteprima::ImpostaTitoli() {
    const ListaCreata& lista = m_procedura.archivio().listaCreata;
    m_titoli = !lista.Vuota() && lista.Tipo(0) == TipoRiga::Intestazione;
    QStringList titoli;
    if (m_titoli) {
        std::vector<std::string> celle;
        lista.Celle(0, celle);
        for (const std::string& c : celle) titoli << Q(c);
    }
    while (titoli.size() < SGAnteprima->columnCount()) titoli << QString();
    titoli.resize(SGAnteprima->columnCount());
    SGAnteprima->setHorizontalHeaderLabels(titoli);
    SGAnteprima->horizontalHeader()->setVisible(m_titoli);
}

void TFrmAnteprima::ImpostaLarghezze() {
    const ListaCreata& lista = m_procedura.archivio().listaCreata;
    const std::size_t n = lista.Conta();
    if (n == 0) return;
    const auto larghezza = [](std::size_t caratteri) {
        return static_cast<int>(std::min<qsizetype>(static_cast<qsizetype>(caratteri) * PixelCarattere, kLarghezzaMassima));
    };
    // A list of whole lines: the first line sets the column's width.
    if (!lista.Forma(0).separata) {
        SGAnteprima->setColumnWidth(0, larghezza(LunghezzaCaratteri(lista[0])));
        return;
    }
    // One pass over every line: cell c of each line sets the width of column c.
    std::vector<std::size_t> massimi(static_cast<std::size_t>(SGAnteprima->columnCount()), 0);
    lista.LunghezzeCelle(massimi);
    for (std::size_t c = 0; c < massimi.size(); ++c)
        SGAnteprima->setColumnWidth(static_cast<int>(c), larghezza(massimi[c]));
}

void TFrmAnteprima::ImpostaRighe() {
    SGAnteprima->setRowCount(static_cast<int>(std::clamp<qsizetype>(RigheVista() - m_posizione, 1, RighePagina)));
}

void TFrmAnteprima::RiempiPagina(qsizetype inizio) {
    const ListaCreata& lista = m_procedura.archivio().listaCreata;
    const qsizetype n = RigheVista();
    if (inizio > n - 1) {
        m_posizione = 0;
        return;
    }
    const int colonne = SGAnteprima->columnCount();
    std::vector<std::string> celle;
    int r = 0;
    for (; r < RighePagina && inizio + r < n; ++r) {
        lista.Celle(LineaDi(inizio + r), celle);
        for (int k = 0; k < colonne && k < static_cast<int>(celle.size()); ++k)
            Cella(k, r, celle[static_cast<std::size_t>(k)]);
    }
    m_posizione = inizio + r;
}

void TFrmAnteprima::ImpostaDidascalia() { setWindowTitle(tr("Anteprima (%1/%2)").arg(m_pagina).arg(m_totalePagine)); }

void TFrmAnteprima::MostraPagina(qsizetype pagina) {
    const qsizetype n = RigheVista();
    m_totalePagine = (n + RighePagina - 1) / RighePagina;
    m_pagina = std::clamp<qsizetype>(pagina, 1, std::max<qsizetype>(1, m_totalePagine));
    m_posizione = (m_pagina - 1) * RighePagina;
    PulisciGriglia();
    ImpostaRighe();
    RiempiPagina(m_posizione);
    ImpostaDidascalia();
    AggiornaPulsanti();
    AggiornaConteggio();
    m_paginaMostrata = true;
    emit PaginaMostrata();
}

void TFrmAnteprima::VaiA(qsizetype pagina, int riga) {
    if (pagina < 1 || pagina > m_totalePagine) return;
    const int colonna = std::max(0, SGAnteprima->currentColumn());
    MostraPagina(pagina);
    const int ultima = SGAnteprima->rowCount() - 1;
    SGAnteprima->setCurrentCell(riga < 0 || riga > ultima ? ultima : riga, colonna);
}

void TFrmAnteprima::VaiAPagina() {
    bool numero = false;
    const qsizetype pagina = EdtPagina->text().toLongLong(&numero);
    if (numero) MostraPagina(pagina);
    EdtPagina->setText(QString::number(m_pagina));
}

void TFrmAnteprima::FormShow() {
    FermaRicerca();
    m_filtro = false;
    m_trovate.clear();
    ImpostaColonne();
    ImpostaTitoli();
    ImpostaLarghezze();
    MostraPagina(1);
    // A text left in the search field is looked for again, in this list.
    if (!EdtTrova->text().isEmpty()) AvviaRicerca();
}

void TFrmAnteprima::SpeedBtnNextClick() { MostraPagina(m_pagina + 1); }

void TFrmAnteprima::SpeedBtnLastClick() { MostraPagina(m_totalePagine); }

void TFrmAnteprima::SpeedBtnPrevClick() { MostraPagina(m_pagina - 1); }

void TFrmAnteprima::SpeedBtnFirstClick() { MostraPagina(1); }

void TFrmAnteprima::FermaRicerca() {
    m_raccolta->stop();
    m_ricerca.reset();
}

void TFrmAnteprima::AvviaRicerca() {
    FermaRicerca();
    m_trovate.clear();
    const QString testo = EdtTrova->text();
    m_filtro = !testo.isEmpty();
    if (!m_filtro) {
        MostraPagina(1);
        return;
    }
    // The grid keeps what it shows until the first page of matches is
    // there: typing makes it neither flicker nor wait.
    m_pagina = 1;
    m_paginaMostrata = false;
    m_ricerca = std::make_unique<RicercaLista>(m_procedura.archivio().listaCreata, S(testo), m_titoli ? 1 : 0);
    m_raccolta->start();
    RaccogliTrovate();
}

void TFrmAnteprima::RaccogliTrovate() {
    if (m_ricerca == nullptr) return;
    const std::size_t prima = m_trovate.size();
    const bool finita = m_ricerca->Raccogli(m_trovate);
    if (finita) FermaRicerca();
    // The page shows once it is full or the search is over; afterwards a
    // page that is not full takes the matches that come into it.
    const auto fine = static_cast<std::size_t>(m_pagina * RighePagina);
    const bool nuove = prima < fine && m_trovate.size() > prima;
    if (finita || (nuove && (m_paginaMostrata || m_trovate.size() >= fine))) {
        MostraPagina(m_pagina);
    } else if (m_trovate.size() != prima) {
        m_totalePagine = (RigheVista() + RighePagina - 1) / RighePagina;
        ImpostaDidascalia();
        AggiornaPulsanti();
        AggiornaConteggio();
    }
    if (finita) emit RicercaFinita();
}

void TFrmAnteprima::SGAnteprimaDblClick() {
    const ListaCreata& lista = m_procedura.archivio().listaCreata;
    Dialoghi& dialoghi = m_procedura.contesto().dialoghi;
    const qsizetype riga = (m_pagina - 1) * RighePagina + SGAnteprima->currentRow();
    if (SGAnteprima->currentRow() < 0 || riga < 0 || riga >= RigheVista()) {
        dialoghi.Messaggio(this, tr("Impossibile eseguire l'applicazione associata."));
        return;
    }
    const std::size_t linea = LineaDi(riga);
    // The header and the footer stand for no file.
    if (lista.Tipo(linea) != TipoRiga::Voce) {
        dialoghi.Messaggio(this, tr("L'elemento selezionato non fa parte della lista!"));
        return;
    }
    std::string percorso;
    VistaVoce voce;
    if (lista.Voce(linea, voce)) {
        percorso = voce.Campo(CampoPercorso);
        percorso += voce.Campo(CampoNome);
    }
    if (percorso.empty() || !m_procedura.contesto().desktop.Apri(UrlFile(percorso)))
        dialoghi.Messaggio(this, tr("Impossibile eseguire l'applicazione associata."));
}

}  // namespace rubricanto::ui
