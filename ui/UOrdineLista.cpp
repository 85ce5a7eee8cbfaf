#include "ui/UOrdineLista.h"
#include "ui_UOrdineLista.h"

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
      m_procedura(procedura),
      m_ui(std::make_unique<::Ui::TDualListDlg>()) {
    m_ui->setupUi(this);
    setFont(FontProgramma());
    // Each label as wide as its text, in whichever language.
    for (QLabel* etichetta : {m_ui->SrcLabel, m_ui->DstLabel}) etichetta->adjustSize();
    const std::pair<QPushButton*, const char*> icone[] = {
        {m_ui->BitBtnOk, "ok"}, {m_ui->BitBtnAnnulla, "annulla"}, {m_ui->BitBtnHelp, "aiuto"}};
    for (const auto& [pulsante, icona] : icone) {
        pulsante->setIcon(Icona(QLatin1String(icona)));
        pulsante->setIconSize(QSize(16, 16));
    }

    Dialoghi& d = m_procedura.contesto().dialoghi;
    Collega(d, this, m_ui->IncludeBtn, &QPushButton::clicked, [this] { IncludeBtnClick(); });
    Collega(d, this, m_ui->IncAllBtn, &QPushButton::clicked, [this] { IncAllBtnClick(); });
    Collega(d, this, m_ui->ExcludeBtn, &QPushButton::clicked, [this] { ExcludeBtnClick(); });
    Collega(d, this, m_ui->ExAllBtn, &QPushButton::clicked, [this] { ExcAllBtnClick(); });
    // Anywhere in a list, also below its last item.
    Collega(d, this, new DoppioClic(m_ui->SrcList), &DoppioClic::Avvenuto, [this] { SrcListDblClick(); });
    Collega(d, this, new DoppioClic(m_ui->DstList), &DoppioClic::Avvenuto, [this] { DstListDblClick(); });
    Collega(d, this, m_ui->BitBtnOk, &QPushButton::clicked, [this] { accept(); });
    Collega(d, this, m_ui->BitBtnAnnulla, &QPushButton::clicked, [this] { reject(); });
    Collega(d, this, m_ui->BitBtnHelp, &QPushButton::clicked, [this] { BitBtnHelpClick(); });
}

TDualListDlg::~TDualListDlg() = default;

void TDualListDlg::Aggiungi(QListWidget* lista, const QString& nome) {
    auto* voce = new QListWidgetItem(QTradotto(S(nome)));
    voce->setData(RuoloNomeCampo, nome);
    if (lista == m_ui->DstList) {
        m_ui->DstList->addItem(voce);
        return;
    }
    // In the order of the labels the user reads.
    const Collazione& collazione = m_procedura.contesto().collazione;
    const std::string nuovo = S(voce->text());
    int posto = m_ui->SrcList->count();
    for (int i = 0; i < m_ui->SrcList->count(); ++i) {
        if (ConfrontaTesti(nuovo, S(m_ui->SrcList->item(i)->text()), collazione) < 0) {
            posto = i;
            break;
        }
    }
    m_ui->SrcList->insertItem(posto, voce);
}

void TDualListDlg::Riempi(const QStringList& destinazione, const QStringList& sorgente) {
    m_ui->SrcList->clear();
    m_ui->DstList->clear();
    for (const QString& n : destinazione) Aggiungi(m_ui->DstList, n);
    for (const QString& n : sorgente) Aggiungi(m_ui->SrcList, n);
}

QStringList TDualListDlg::Destinazione() const {
    QStringList r;
    for (int i = 0; i < m_ui->DstList->count(); ++i) r << NomeCampo(m_ui->DstList->item(i));
    return r;
}

QStringList TDualListDlg::Sorgente() const {
    QStringList r;
    for (int i = 0; i < m_ui->SrcList->count(); ++i) r << NomeCampo(m_ui->SrcList->item(i));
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
    const bool sorgentePiena = m_ui->SrcList->count() > 0;
    const bool destinazionePiena = m_ui->DstList->count() > 0;
    m_ui->IncludeBtn->setEnabled(sorgentePiena);
    m_ui->IncAllBtn->setEnabled(sorgentePiena);
    m_ui->ExcludeBtn->setEnabled(destinazionePiena);
    m_ui->ExAllBtn->setEnabled(destinazionePiena);
}

void TDualListDlg::IncludeBtnClick() {
    const int indice = GetFirstSelection(m_ui->SrcList);
    MoveSelected(m_ui->SrcList, m_ui->DstList);
    SetItem(m_ui->SrcList, indice);
}

void TDualListDlg::ExcludeBtnClick() {
    const int indice = GetFirstSelection(m_ui->DstList);
    MoveSelected(m_ui->DstList, m_ui->SrcList);
    SetItem(m_ui->DstList, indice);
}

void TDualListDlg::IncAllBtnClick() {
    for (int i = 0; i < m_ui->SrcList->count(); ++i) Aggiungi(m_ui->DstList, NomeCampo(m_ui->SrcList->item(i)));
    m_ui->SrcList->clear();
    SetItem(m_ui->SrcList, 0);
}

void TDualListDlg::ExcAllBtnClick() {
    for (int i = 0; i < m_ui->DstList->count(); ++i) Aggiungi(m_ui->SrcList, NomeCampo(m_ui->DstList->item(i)));
    m_ui->DstList->clear();
    SetItem(m_ui->DstList, 0);
}

void TDualListDlg::SrcListDblClick() {
    if (m_ui->SrcList->count() > 0) IncludeBtnClick();
}

void TDualListDlg::DstListDblClick() {
    if (m_ui->DstList->count() > 0) ExcludeBtnClick();
}

void TDualListDlg::FormShow() {
    SetButtons();
    m_ui->SrcList->clearSelection();
    m_ui->DstList->clearSelection();
}

void TDualListDlg::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous()) Protetto(m_procedura.contesto().dialoghi, this, [this] { FormShow(); });
}

void TDualListDlg::BitBtnHelpClick() { m_procedura.contesto().dialoghi.Messaggio(this, Tradotto(passi::AIUTO_ORDINE)); }

}  // namespace rubricanto::ui
