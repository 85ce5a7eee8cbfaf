#include "ui/UTipoLista.h"

#include "core/passi.h"
#include "core/testo.h"
#include "ui/Aspetto.h"
#include "ui/Procedura.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace rubricanto::ui {

TFrmTipoLista::TFrmTipoLista(Procedura& procedura) : FinestraFase(procedura, tr("Scegli il tipo di lista"), 4) {
    setObjectName(QStringLiteral("FrmTipoLista"));
    QWidget* p = PnlImpostazioni;
    LblTipo = NuovaEtichetta(p, "LblTipo", tr("&Tipo di lista"), QPoint(8, 8));
    CmbBoxTipo = new QComboBox(p);
    CmbBoxTipo->setObjectName(QStringLiteral("CmbBoxTipo"));
    // Each type under its label in the user's language; the type itself,
    // which is stored, as the item's data.
    for (const std::string_view tipo : {passi::LISTA_SEMPLICE, passi::LISTA_FISSA, passi::LISTA_PERSONALIZZATA})
        CmbBoxTipo->addItem(QTradotto(tipo), Q(tipo));
    CmbBoxTipo->setCurrentIndex(-1);
    CmbBoxTipo->setToolTip(tr("Scegli il layout della lista che vuoi creare"));
    CmbBoxTipo->setGeometry(16, 24, 249, 21);
    LblTipo->setBuddy(CmbBoxTipo);

    ChckBoxCancella =
        NuovaSpunta(p, "ChckBoxCancella", tr("&Cancella la lista precedente"),
                    tr("Selezionalo se desideri cancellare la ricerca precedente"), QRect(16, 54, 172, 17));
    ChckBoxCancella->setChecked(true);
    ChckBoxIntestazione =
        NuovaSpunta(p, "ChckBoxIntestazione", tr("Con I&ntestazione e Piede"),
                    tr("Selezionalo se desideri aggiungere alla lista Intestazione e Piede"), QRect(16, 76, 172, 17));

    LblSeparatore = NuovaEtichetta(p, "LblSeparatore", tr("S&eparatore"), QPoint(200, 52));
    EdtSeparatore =
        NuovaCasella(p, "EdtSeparatore", tr("Scegli il tipo di separatore che verrà usato"), QRect(200, 67, 33, 21));
    EdtSeparatore->setText(QStringLiteral("#9"));
    LblDescrizione = NuovaEtichetta(p, "LblDescrizione", tr("(#9 = tabulazione)"), QPoint(200, 89));
    LblSeparatore->setBuddy(EdtSeparatore);
    LblSeparatore->hide();
    EdtSeparatore->hide();
    LblDescrizione->hide();

    OrdineTabulazione({CmbBoxTipo, ChckBoxCancella, ChckBoxIntestazione, EdtSeparatore});
    // Only a choice of the user runs the change handler.
    Collega(CmbBoxTipo, &QComboBox::activated, [this] { CmbBoxTipoChange(); });
}

void TFrmTipoLista::FormShow() {
    if (Trim(Tipo()).empty()) CmbBoxTipo->setCurrentIndex(0);
}

std::string_view TFrmTipoLista::TestoAiuto() const { return passi::AIUTO_FASE4; }

std::string TFrmTipoLista::Tipo() const { return S(CmbBoxTipo->currentData().toString()); }

void TFrmTipoLista::CmbBoxTipoChange() {
    const bool mostra = passi::MostraSeparatore(Tipo());
    LblSeparatore->setVisible(mostra);
    EdtSeparatore->setVisible(mostra);
    LblDescrizione->setVisible(mostra);
}

void TFrmTipoLista::BitBtnNextClick() {
    const std::string tipo = Tipo();
    const std::string_view rifiuto = passi::ControllaSeparatore(tipo, S(EdtSeparatore->text()));
    if (!rifiuto.empty()) {
        MessaggioMotore(rifiuto);
        return;
    }
    const std::string separatore = passi::SeparatoreAssestato(
        tipo, S(EdtSeparatore->text()), impostazioni().Leggi(chiavi::FASE3_LUNGHEZZA));
    EdtSeparatore->setText(Q(separatore));
    passi::ScriviFase4(impostazioni(), tipo, ChckBoxCancella->isChecked(), ChckBoxIntestazione->isChecked(),
                       separatore);
    ConsegnaA(&procedura().Finestra(Quale::CreaLista));
}

void TFrmTipoLista::BitBtnPreviousClick() { ConsegnaA(&procedura().Finestra(Quale::Contenuti)); }

}  // namespace rubricanto::ui
