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

TFrmTipoLista::TFrmTipoLista(Procedura& procedura)
    : FinestraFase(procedura, QStringLiteral("Scegli il tipo di lista"), 4) {
    setObjectName(QStringLiteral("FrmTipoLista"));
    QWidget* p = PnlImpostazioni;
    LblTipo = NuovaEtichetta(p, "LblTipo", QStringLiteral("&Tipo di lista"), QPoint(8, 8));
    CmbBoxTipo = new QComboBox(p);
    CmbBoxTipo->setObjectName(QStringLiteral("CmbBoxTipo"));
    CmbBoxTipo->addItems({Q(passi::LISTA_SEMPLICE), Q(passi::LISTA_FISSA), Q(passi::LISTA_PERSONALIZZATA)});
    CmbBoxTipo->setCurrentIndex(-1);
    CmbBoxTipo->setToolTip(QStringLiteral("Scegli il layout della lista che vuoi creare"));
    CmbBoxTipo->setGeometry(16, 24, 249, 21);
    LblTipo->setBuddy(CmbBoxTipo);

    ChckBoxCancella = NuovaSpunta(p, "ChckBoxCancella", QStringLiteral("&Cancella la lista precedente"),
                                  QStringLiteral("Selezionalo se desideri cancellare la ricerca precedente"),
                                  QRect(16, 54, 172, 17));
    ChckBoxCancella->setChecked(true);
    ChckBoxIntestazione = NuovaSpunta(p, "ChckBoxIntestazione", QStringLiteral("Con I&ntestazione e Piede"),
                                      QStringLiteral("Selezionalo se desideri aggiungere alla lista Intestazione e Piede"),
                                      QRect(16, 76, 172, 17));

    LblSeparatore = NuovaEtichetta(p, "LblSeparatore", QStringLiteral("S&eparatore"), QPoint(200, 52));
    EdtSeparatore = NuovaCasella(p, "EdtSeparatore", QStringLiteral("Scegli il tipo di separatore che verrà usato"),
                                 QRect(200, 67, 33, 21));
    EdtSeparatore->setText(QStringLiteral("#9"));
    LblDescrizione = NuovaEtichetta(p, "LblDescrizione", QStringLiteral("(#9 = tabulazione)"), QPoint(200, 89));
    LblSeparatore->setBuddy(EdtSeparatore);
    LblSeparatore->hide();
    EdtSeparatore->hide();
    LblDescrizione->hide();

    OrdineTabulazione({CmbBoxTipo, ChckBoxCancella, ChckBoxIntestazione, EdtSeparatore});
    // Only a choice of the user runs the change handler.
    Collega(CmbBoxTipo, &QComboBox::activated, [this] { CmbBoxTipoChange(); });
}

void TFrmTipoLista::FormShow() {
    if (Trim(S(CmbBoxTipo->currentText())).empty()) CmbBoxTipo->setCurrentIndex(0);
}

std::string_view TFrmTipoLista::TestoAiuto() const { return passi::AIUTO_FASE4; }

void TFrmTipoLista::CmbBoxTipoChange() {
    const bool mostra = passi::MostraSeparatore(S(CmbBoxTipo->currentText()));
    LblSeparatore->setVisible(mostra);
    EdtSeparatore->setVisible(mostra);
    LblDescrizione->setVisible(mostra);
}

void TFrmTipoLista::BitBtnNextClick() {
    const std::string tipo = S(CmbBoxTipo->currentText());
    const std::string_view rifiuto = passi::ControllaSeparatore(tipo, S(EdtSeparatore->text()));
    if (!rifiuto.empty()) {
        Messaggio(rifiuto);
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
