#include "ui/UAnteprima.h"

#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/ErroreGenerale.h"
#include "ui/Procedura.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace rubricanto::ui {

namespace {
constexpr int kAltezzaPannello = 41;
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
    SGAnteprima->horizontalHeader()->setDefaultSectionSize(100);
    SGAnteprima->verticalHeader()->setDefaultSectionSize(16);
    SGAnteprima->verticalHeader()->setMinimumSectionSize(16);
    SGAnteprima->setShowGrid(true);
    SGAnteprima->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGAnteprima->setSelectionMode(QAbstractItemView::SingleSelection);
    SGAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGAnteprima->setWordWrap(false);

    PnlBottom = NuovoPannello(this, "PnlBottom", QRect());
    SpeedBtnFirst = NuovoPulsanteRapido(PnlBottom, "SpeedBtnFirst", QStringLiteral("prima pagina"), QRect(0, 0, 25, 25),
                                        QStringLiteral("prima"));
    SpeedBtnPrev = NuovoPulsanteRapido(PnlBottom, "SpeedBtnPrev", QStringLiteral("pagina precedente"),
                                       QRect(0, 0, 25, 25), QStringLiteral("indietro"));
    BitBtnChiudi = NuovoPulsante(PnlBottom, "BitBtnChiudi", QStringLiteral("&Chiudi"), QString(), QRect(0, 0, 75, 25),
                                 QStringLiteral("chiudi"));
    SpeedBtnNext = NuovoPulsanteRapido(PnlBottom, "SpeedBtnNext", QStringLiteral("pagina successiva"),
                                       QRect(0, 0, 25, 25), QStringLiteral("avanti"));
    SpeedBtnLast = NuovoPulsanteRapido(PnlBottom, "SpeedBtnLast", QStringLiteral("ultima pagina"), QRect(0, 0, 25, 25),
                                       QStringLiteral("ultima"));
    for (QToolButton* b : {SpeedBtnFirst, SpeedBtnPrev, SpeedBtnNext, SpeedBtnLast}) b->hide();

    Collega(m_procedura.contesto().dialoghi, this, BitBtnChiudi, &QPushButton::clicked, [this] { accept(); });
    DisponiPulsanti();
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

}  // namespace rubricanto::ui
