#include "ui/UOrdineLista.h"

#include "core/ordinamento.h"
#include "core/passi.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Dialoghi.h"
#include "ui/DoppioClic.h"
#include "ui/ErroreGenerale.h"
#include "ui/Procedura.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace rubricanto::ui {

TDualListDlg::TDualListDlg(Procedura& procedura)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      m_procedura(procedura) {
    setObjectName(QStringLiteral("DualListDlg"));
    setWindowTitle(tr("Scegli l'ordine degli elementi in lista"));
    setFont(FontProgramma());
    setModal(true);
    setFixedSize(352, 234);

    SrcLabel = NuovaEtichetta(this, "SrcLabel", tr("Lista &Sorgente:"), QPoint(8, 8));
    SrcList = new QListWidget(this);
    SrcList->setObjectName(QStringLiteral("SrcList"));
    SrcList->setGeometry(8, 24, 144, 165);
    SrcList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DstLabel = NuovaEtichetta(this, "DstLabel", tr("Lista &Destinazione:"), QPoint(200, 8));
    DstList = new QListWidget(this);
    DstList->setObjectName(QStringLiteral("DstList"));
    DstList->setGeometry(200, 24, 144, 165);
    DstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SrcLabel->setBuddy(SrcList);
    DstLabel->setBuddy(DstList);

    IncludeBtn = NuovoPulsante(this, "IncludeBtn", QStringLiteral(">"), QString(), QRect(161, 36, 30, 26));
    IncAllBtn = NuovoPulsante(this, "IncAllBtn", QStringLiteral(">>"), QString(), QRect(161, 68, 30, 26));
    ExcludeBtn = NuovoPulsante(this, "ExcludeBtn", QStringLiteral("<"), QString(), QRect(161, 112, 30, 26));
    ExAllBtn = NuovoPulsante(this, "ExAllBtn", QStringLiteral("<<"), QString(), QRect(161, 144, 30, 26));
    ExcludeBtn->setEnabled(false);
    ExAllBtn->setEnabled(false);
    for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) b->setAutoDefault(false);
    // What the arrows do, for a screen reader.
    IncludeBtn->setAccessibleName(tr("Sposta i selezionati nella destinazione"));
    IncAllBtn->setAccessibleName(tr("Sposta tutti nella destinazione"));
    ExcludeBtn->setAccessibleName(tr("Riporta i selezionati nella sorgente"));
    ExAllBtn->setAccessibleName(tr("Riporta tutti nella sorgente"));

    BitBtnOk = NuovoPulsante(this, "BitBtnOk", tr("&OK"), QString(), QRect(107, 201, 75, 25), QStringLiteral("ok"));
    BitBtnOk->setDefault(true);
    BitBtnAnnulla = NuovoPulsante(this, "BitBtnAnnulla", tr("&Annulla"), QString(), QRect(188, 201, 75, 25),
                                  QStringLiteral("annulla"));
    BitBtnHelp =
        NuovoPulsante(this, "BitBtnHelp", tr("&Help"), QString(), QRect(269, 201, 75, 25), QStringLiteral("aiuto"));
    BitBtnAnnulla->setAutoDefault(false);
    BitBtnHelp->setAutoDefault(false);

    setTabOrder(SrcList, IncludeBtn);
    setTabOrder(IncludeBtn, IncAllBtn);
    setTabOrder(IncAllBtn, ExcludeBtn);
    setTabOrder(ExcludeBtn, ExAllBtn);
    setTabOrder(ExAllBtn, DstList);
    setTabOrder(DstList, BitBtnOk);
    setTabOrder(BitBtnOk, BitBtnAnnulla);
    setTabOrder(BitBtnAnnulla, BitBtnHelp);

    Dialoghi& d = m_procedura.contesto().dialoghi;
    Collega(d, this, IncludeBtn, &QPushButton::clicked, [this] { IncludeBtnClick(); });
    Collega(d, this, IncAllBtn, &QPushButton::clicked, [this] { IncAllBtnClick(); });
    Collega(d, this, ExcludeBtn, &QPushButton::clicked, [this] { ExcludeBtnClick(); });
    Collega(d, this, ExAllBtn, &QPushButton::clicked, [this] { ExcAllBtnClick(); });
    // Anywhere in a list, also below its last item.
    Collega(d, this, new DoppioClic(SrcList), &DoppioClic::Avvenuto, [this] { SrcListDblClick(); });
    Collega(d, this, new DoppioClic(DstList), &DoppioClic::Avvenuto, [this] { DstListDblClick(); });
    Collega(d, this, BitBtnOk, &QPushButton::clicked, [this] { accept(); });
    Collega(d, this, BitBtnAnnulla, &QPushButton::clicked, [this] { reject(); });
    Collega(d, this, BitBtnHelp, &QPushButton::clicked, [this] { BitBtnHelpClick(); });
}

void TDualListDlg::Aggiungi(QListWidget* lista, const QString& nome) {
    auto* voce = new QListWidgetItem(QTradotto(S(nome)));
    voce->setData(RuoloNomeCampo, nome);
    if (lista == DstList) {
        DstList->addItem(voce);
        return;
    }
    // In the order of the labels the user reads.
    const Collazione& collazione = m_procedura.contesto().collazione;
    const std::string nuovo = S(voce->text());
    int posto = SrcList->count();
    for (int i = 0; i < SrcList->count(); ++i) {
        if (ConfrontaTesti(nuovo, S(SrcList->item(i)->text()), collazione) < 0) {
            posto = i;
            break;
        }
    }
    SrcList->insertItem(posto, voce);
}

void TDualListDlg::Riempi(const QStringList& destinazione, const QStringList& sorgente) {
    SrcList->clear();
    DstList->clear();
    for (const QString& n : destinazione) Aggiungi(DstList, n);
    for (const QString& n : sorgente) Aggiungi(SrcList, n);
}

QStringList TDualListDlg::Destinazione() const {
    QStringList r;
    for (int i = 0; i < DstList->count(); ++i) r << NomeCampo(DstList->item(i));
    return r;
}

QStringList TDualListDlg::Sorgente() const {
    QStringList r;
    for (int i = 0; i < SrcList->count(); ++i) r << NomeCampo(SrcList->item(i));
    return r;
}

int TDualListDlg::GetFirstSelection(const QListWidget* lista) {
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->isSelected()) return i;
    return -1;
}

void TDualListDlg::MoveSelected(QListWidget* lista, QListWidget* altra) {
    for (int i = lista->count() - 1; i >= 0; --i) {
        if (!lista->item(i)->isSelected()) continue;
        Aggiungi(altra, NomeCampo(lista->item(i)));
        delete lista->takeItem(i);
    }
}

void TDualListDlg::SetItem(QListWidget* lista, int indice) {
    lista->setFocus(Qt::OtherFocusReason);
    const int ultimo = lista->count() - 1;
    if (indice == -1)
        indice = 0;
    else if (indice > ultimo)
        indice = ultimo;
    if (ultimo >= 0 && indice >= 0) {
        QListWidgetItem* voce = lista->item(indice);
        voce->setSelected(true);
        lista->setCurrentItem(voce, QItemSelectionModel::NoUpdate);
    }
    SetButtons();
}

void TDualListDlg::SetButtons() {
    const bool sorgentePiena = SrcList->count() > 0;
    const bool destinazionePiena = DstList->count() > 0;
    IncludeBtn->setEnabled(sorgentePiena);
    IncAllBtn->setEnabled(sorgentePiena);
    ExcludeBtn->setEnabled(destinazionePiena);
    ExAllBtn->setEnabled(destinazionePiena);
}

void TDualListDlg::IncludeBtnClick() {
    const int indice = GetFirstSelection(SrcList);
    MoveSelected(SrcList, DstList);
    SetItem(SrcList, indice);
}

void TDualListDlg::ExcludeBtnClick() {
    const int indice = GetFirstSelection(DstList);
    MoveSelected(DstList, SrcList);
    SetItem(DstList, indice);
}

void TDualListDlg::IncAllBtnClick() {
    for (int i = 0; i < SrcList->count(); ++i) Aggiungi(DstList, NomeCampo(SrcList->item(i)));
    SrcList->clear();
    SetItem(SrcList, 0);
}

void TDualListDlg::ExcAllBtnClick() {
    for (int i = 0; i < DstList->count(); ++i) Aggiungi(SrcList, NomeCampo(DstList->item(i)));
    DstList->clear();
    SetItem(DstList, 0);
}

void TDualListDlg::SrcListDblClick() {
    if (SrcList->count() > 0) IncludeBtnClick();
}

void TDualListDlg::DstListDblClick() {
    if (DstList->count() > 0) ExcludeBtnClick();
}

void TDualListDlg::FormShow() {
    SetButtons();
    SrcList->clearSelection();
    DstList->clearSelection();
}

void TDualListDlg::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous()) Protetto(m_procedura.contesto().dialoghi, this, [this] { FormShow(); });
}

void TDualListDlg::BitBtnHelpClick() { m_procedura.contesto().dialoghi.Messaggio(this, Tradotto(passi::AIUTO_ORDINE)); }

}  // namespace rubricanto::ui
