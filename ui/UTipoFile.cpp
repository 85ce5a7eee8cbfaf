#include "ui/UTipoFile.h"

#include "core/passi.h"
#include "ui/Aspetto.h"
#include "ui/Procedura.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace rubricanto::ui {

TFrmTipoFile::TFrmTipoFile(Procedura& procedura)
    : FinestraFase(procedura, tr("Scegli il tipo di file da ricercare"), 2) {
    setObjectName(QStringLiteral("FrmTipoFile"));
    QWidget* p = PnlImpostazioni;
    LblDirectory = NuovaEtichetta(p, "LblDirectory", tr("&Estensione dei file"), QPoint(8, 8));
    ComboBoxExt = new QComboBox(p);
    ComboBoxExt->setObjectName(QStringLiteral("ComboBoxExt"));
    ComboBoxExt->setEditable(true);
    ComboBoxExt->setInsertPolicy(QComboBox::NoInsert);
    // What is typed stays exactly as typed. Qt's completion from the
    // accepted lists, blind to case, would turn "*.MP3" into "*.mp3;*.wav;";
    // without it the box also matches a typed text to an entry only with
    // the same case.
    ComboBoxExt->setCompleter(nullptr);
    ComboBoxExt->setToolTip(tr("Seleziona o inserisci l'estensione"));
    ComboBoxExt->setGeometry(16, 24, 249, 21);
    ComboBoxExt->setEditText(QStringLiteral("*.*"));
    LblDirectory->setBuddy(ComboBoxExt);

    RdGroupOrdinamento = new QGroupBox(tr("Ordinamento lista"), p);
    RdGroupOrdinamento->setObjectName(QStringLiteral("RdGroupOrdinamento"));
    RdGroupOrdinamento->setToolTip(tr("Scegli che ordinamento deve avere la lista"));
    RdGroupOrdinamento->setGeometry(16, 48, 249, 49);
    auto* colonne = new QHBoxLayout(RdGroupOrdinamento);
    colonne->setContentsMargins(8, 2, 4, 4);
    colonne->setSpacing(4);
    RdAlfabetico = new QRadioButton(tr("&Ordine alfabetico"), RdGroupOrdinamento);
    RdAlfabetico->setObjectName(QStringLiteral("RdAlfabetico"));
    RdDirectory = new QRadioButton(tr("Ordine per &directory"), RdGroupOrdinamento);
    RdDirectory->setObjectName(QStringLiteral("RdDirectory"));
    colonne->addWidget(RdAlfabetico, 1);
    colonne->addWidget(RdDirectory, 1);
    RdAlfabetico->setChecked(true);

    OrdineTabulazione({ComboBoxExt, RdAlfabetico, RdDirectory});
}

void TFrmTipoFile::FormShow() {
    ComboBoxExt->setEditText(Q(passi::TestoEstensioniMostrato(S(ComboBoxExt->currentText()))));
}

std::string_view TFrmTipoFile::TestoAiuto() const { return passi::AIUTO_FASE2; }

void TFrmTipoFile::BitBtnNextClick() {
    const passi::ControlloEstensioni controllo = passi::ControllaEstensioni(S(ComboBoxExt->currentText()));
    if (controllo.esito == passi::ControlloEstensioni::Esito::NonSpecificata) {
        MessaggioMotore(controllo.messaggio);
        return;
    }
    const QString maschere = Q(controllo.testo);
    ComboBoxExt->setEditText(maschere);
    if (controllo.esito == passi::ControlloEstensioni::Esito::NonCorretta) {
        MessaggioMotore(controllo.messaggio);
        return;
    }
    passi::ScriviFase2(impostazioni(), controllo.testo, RdAlfabetico->isChecked());
    // The drop-down list remembers every distinct mask list accepted.
    if (ComboBoxExt->findText(maschere, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        const QString testo = ComboBoxExt->currentText();
        ComboBoxExt->addItem(maschere);
        ComboBoxExt->setEditText(testo);
    }
    ConsegnaA(&procedura().Finestra(Quale::Contenuti));
}

void TFrmTipoFile::BitBtnPreviousClick() { ConsegnaA(&procedura().Finestra(Quale::Percorso)); }

}  // namespace rubricanto::ui
