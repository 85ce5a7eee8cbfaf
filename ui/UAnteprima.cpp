#include "ui/UAnteprima.h"

#include "core/archivio.h"
#include "core/scrittori.h"
#include "core/testo.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Desktop.h"
#include "ui/Dialoghi.h"
#include "ui/DoppioClic.h"
#include "ui/ErroreGenerale.h"
#include "ui/Procedura.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace rubricanto::ui {

namespace {

constexpr int kAltezzaPannello = 41;
// Wider columns than this are of no use on any screen.
constexpr qsizetype kLarghezzaMassima = 1 << 20;

constexpr std::string_view kNonInLista = "L'elemento selezionato non fa parte della lista!";
constexpr std::string_view kApplicazioneAssociata = "Impossibile eseguire l'applicazione associata.";

// A file path as a file URL that keeps every byte of the name, also bytes
// that are not UTF-8.
QUrl UrlFile(const std::string& percorso) {
    return QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(DestinazioneHtml(percorso)));
}

}  // namespace

TFrmAnteprima::TFrmAnteprima(Procedura& procedura)
    : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint),
      m_procedura(procedura) {
    setObjectName(QStringLiteral("FrmAnteprima"));
    setWindowTitle(QStringLiteral("Anteprima"));
    setFont(FontProgramma());
    setModal(true);
    resize(560, 420);
    setMinimumSize(320, 160);

    SGAnteprima = new QTableWidget(1, 1, this);
    SGAnteprima->setObjectName(QStringLiteral("SGAnteprima"));
    SGAnteprima->horizontalHeader()->hide();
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
    SGAnteprima->setAccessibleName(QStringLiteral("Lista creata"));
    // The arrows move between the cells; Tab leads on to the buttons.
    SGAnteprima->setTabKeyNavigation(false);

    PnlBottom = NuovoPannello(this, "PnlBottom", QRect());
    SpeedBtnFirst = NuovoPulsanteRapido(PnlBottom, "SpeedBtnFirst", QStringLiteral("prima pagina"), QRect(0, 0, 25, 25),
                                        QStringLiteral("prima"));
    SpeedBtnPrev = NuovoPulsanteRapido(PnlBottom, "SpeedBtnPrev", QStringLiteral("pagina precedente"),
                                       QRect(0, 0, 25, 25), QStringLiteral("indietro"));
    BitBtnChiudi = NuovoPulsante(PnlBottom, "BitBtnChiudi", QStringLiteral("&Chiudi"), QString(), QRect(0, 0, 75, 25),
                                 QStringLiteral("chiudi"));
    // Not the dialog's default button: Enter elsewhere does not close.
    BitBtnChiudi->setAutoDefault(false);
    SpeedBtnNext = NuovoPulsanteRapido(PnlBottom, "SpeedBtnNext", QStringLiteral("pagina successiva"),
                                       QRect(0, 0, 25, 25), QStringLiteral("avanti"));
    SpeedBtnLast = NuovoPulsanteRapido(PnlBottom, "SpeedBtnLast", QStringLiteral("ultima pagina"), QRect(0, 0, 25, 25),
                                       QStringLiteral("ultima"));
    for (QToolButton* b : {SpeedBtnFirst, SpeedBtnPrev, SpeedBtnNext, SpeedBtnLast}) b->hide();
    // Tab goes left to right along the row of buttons.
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
    // Anywhere in the grid, also below the last row of a short page: the
    // current row is the one meant.
    Collega(dialoghi, this, new DoppioClic(SGAnteprima), &DoppioClic::Avvenuto, [this] { SGAnteprimaDblClick(); });
    SGAnteprima->viewport()->installEventFilter(this);
    DisponiPulsanti();
}

void TFrmAnteprima::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous()) Protetto(m_procedura.contesto().dialoghi, this, [this] { FormShow(); });
}

void TFrmAnteprima::keyPressEvent(QKeyEvent* evento) {
    // Enter presses the button that has the focus, if one has it; on the
    // grid it closes nothing.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        if (auto* pulsante = qobject_cast<QPushButton*>(focusWidget())) pulsante->click();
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
    return QDialog::eventFilter(oggetto, evento);
}

void TFrmAnteprima::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    DisponiPulsanti();
}

void TFrmAnteprima::DisponiPulsanti() {
    SGAnteprima->setGeometry(0, 0, width(), height() - kAltezzaPannello);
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

void TFrmAnteprima::Cella(int colonna, int riga, std::string_view testo) {
    const QString t = Q(testo);
    if (QTableWidgetItem* voce = SGAnteprima->item(riga, colonna)) {
        voce->setText(t);
        return;
    }
    SGAnteprima->setItem(riga, colonna, new QTableWidgetItem(t));
}

void TFrmAnteprima::MostraIndietro(bool mostra) {
    SpeedBtnFirst->setVisible(mostra);
    SpeedBtnPrev->setVisible(mostra);
}

void TFrmAnteprima::MostraAvanti(bool mostra) {
    SpeedBtnNext->setVisible(mostra);
    SpeedBtnLast->setVisible(mostra);
}

void TFrmAnteprima::PulisciGriglia() {
    // Only the first column: the others keep their text until a line
    // fills them again.
    for (int r = 0; r < SGAnteprima->rowCount(); ++r)
        if (QTableWidgetItem* voce = SGAnteprima->item(r, 0)) voce->setText(QString());
}

void TFrmAnteprima::ImpostaColonne() {
    const auto celle = m_procedura.archivio().listaCreata.MassimoCelle();
    SGAnteprima->setColumnCount(static_cast<int>(std::clamp<std::size_t>(celle, 1, NUMERO_CAMPI)));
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
    SGAnteprima->setRowCount(static_cast<int>(std::clamp<qsizetype>(Righe() - m_posizione, 1, RighePagina)));
}

void TFrmAnteprima::RiempiPagina(qsizetype inizio) {
    const ListaCreata& lista = m_procedura.archivio().listaCreata;
    const qsizetype n = Righe();
    if (inizio > n - 1) {
        m_posizione = 0;
        return;
    }
    const int colonne = SGAnteprima->columnCount();
    std::vector<std::string> celle;
    int r = 0;
    for (; r < RighePagina && inizio + r < n; ++r) {
        lista.Celle(static_cast<std::size_t>(inizio + r), celle);
        for (int k = 0; k < colonne && k < static_cast<int>(celle.size()); ++k)
            Cella(k, r, celle[static_cast<std::size_t>(k)]);
    }
    m_posizione = inizio + r;
}

void TFrmAnteprima::ImpostaDidascalia() {
    setWindowTitle(QStringLiteral("Anteprima (%1/%2)").arg(m_pagina).arg(m_totalePagine));
}

void TFrmAnteprima::FormShow() {
    PulisciGriglia();
    ImpostaColonne();
    ImpostaLarghezze();
    m_posizione = 0;
    ImpostaRighe();
    const qsizetype n = Righe();
    m_pagina = 1;
    m_totalePagine = (n + RighePagina - 1) / RighePagina;
    ImpostaDidascalia();
    MostraIndietro(false);
    MostraAvanti(false);
    RiempiPagina(0);
    if (n > m_posizione) MostraAvanti(true);
}

void TFrmAnteprima::SpeedBtnNextClick() {
    PulisciGriglia();
    MostraIndietro(true);
    ImpostaRighe();
    ++m_pagina;
    ImpostaDidascalia();
    RiempiPagina(m_posizione);
    if (m_posizione == Righe()) MostraAvanti(false);
}

void TFrmAnteprima::SpeedBtnLastClick() {
    PulisciGriglia();
    MostraIndietro(true);
    MostraAvanti(false);
    m_posizione = (m_totalePagine - 1) * RighePagina;
    ImpostaRighe();
    m_pagina = m_totalePagine;
    ImpostaDidascalia();
    RiempiPagina(m_posizione);
}

void TFrmAnteprima::SpeedBtnPrevClick() {
    m_posizione -= SGAnteprima->rowCount();
    PulisciGriglia();
    MostraAvanti(true);
    --m_pagina;
    ImpostaDidascalia();
    m_posizione -= RighePagina;
    ImpostaRighe();
    RiempiPagina(m_posizione);
    if (m_posizione <= RighePagina) MostraIndietro(false);
}

void TFrmAnteprima::SpeedBtnFirstClick() {
    m_posizione = 0;
    PulisciGriglia();
    MostraIndietro(false);
    MostraAvanti(true);
    m_pagina = 1;
    ImpostaDidascalia();
    ImpostaRighe();
    RiempiPagina(0);
}

void TFrmAnteprima::SGAnteprimaDblClick() {
    const ListaCreata& lista = m_procedura.archivio().listaCreata;
    Dialoghi& dialoghi = m_procedura.contesto().dialoghi;
    const qsizetype riga = (m_pagina - 1) * RighePagina + SGAnteprima->currentRow();
    if (riga < 0 || riga >= Righe()) {
        dialoghi.Messaggio(this, kApplicazioneAssociata);
        return;
    }
    // The header and the footer stand for no file.
    if (lista.Tipo(static_cast<std::size_t>(riga)) != TipoRiga::Voce) {
        dialoghi.Messaggio(this, kNonInLista);
        return;
    }
    std::string percorso;
    VistaVoce voce;
    if (lista.Voce(static_cast<std::size_t>(riga), voce)) {
        percorso = voce.Campo(CampoPercorso);
        percorso += voce.Campo(CampoNome);
    }
    if (percorso.empty() || !m_procedura.contesto().desktop.Apri(UrlFile(percorso)))
        dialoghi.Messaggio(this, kApplicazioneAssociata);
}

}  // namespace rubricanto::ui
