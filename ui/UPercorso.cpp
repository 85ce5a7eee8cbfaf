#include "ui/UPercorso.h"

#include "core/passi.h"
#include "core/testo.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Procedura.h"
#include "ui/USceltaDir.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace rubricanto::ui {

TFrmPercorso::TFrmPercorso(Procedura& procedura) : FinestraFase(procedura, tr("Scegli il percorso per la ricerca"), 1) {
    setObjectName(QStringLiteral("FrmPercorso"));
    QWidget* p = PnlImpostazioni;
    LblDirectory = NuovaEtichetta(p, "LblDirectory", tr("&Directory di partenza"), QPoint(8, 8));
    EdtDirectory = NuovaCasella(p, "EdtDirectory", tr("Percorso da cui parte la ricerca"), QRect(16, 24, 249, 21));
    SpeedBtnPath = NuovoPulsanteRapido(p, "SpeedBtnPath", tr("Scegli drive e directory"), QRect(266, 24, 23, 21),
                                       QStringLiteral("sfoglia"));
    LblVolume = NuovaEtichetta(p, "LblVolume", tr("&Volume"), QPoint(8, 56));
    EdtVolume = NuovaCasella(p, "EdtVolume", QString(), QRect(17, 72, 121, 21));
    EdtVolume->setReadOnly(true);
    ChkBoxSottodir = NuovaSpunta(p, "ChkBoxSottodir", tr("I&ncludi le sottodirectory"),
                                 tr("Include tutte le sottodirectory presenti nella directory di partenza"),
                                 QRect(151, 72, 130, 17));
    ChkBoxSottodir->setChecked(true);
    LblDirectory->setBuddy(EdtDirectory);
    LblVolume->setBuddy(EdtVolume);

    OrdineTabulazione({EdtDirectory, SpeedBtnPath, EdtVolume, ChkBoxSottodir});
    Collega(SpeedBtnPath, &QToolButton::clicked, [this] { SpeedBtnPathClick(); });

    FormCreate();
}

void TFrmPercorso::FormCreate() { EdtDirectory->setText(contesto().cartellaProgramma); }

void TFrmPercorso::FormShow() { EdtVolume->setText(Q(EstraiVolume(S(m_scelta->VoceSelezionata())))); }

std::string_view TFrmPercorso::TestoAiuto() const { return passi::AIUTO_FASE1; }

void TFrmPercorso::SpeedBtnPathClick() {
    TFrmSceltaDir& scelta = *m_scelta;
    Posiziona(this, &scelta);
    if (scelta.exec() != QDialog::Accepted) return;
    EdtDirectory->setText(scelta.Directory());
    EdtVolume->setText(Q(EstraiVolume(S(scelta.VoceSelezionata()))));
}

void TFrmPercorso::BitBtnNextClick() {
    Contesto& c = contesto();
    const passi::ControlloDirectory controllo =
        passi::ControllaDirectory(S(EdtDirectory->text()), c.fs, S(c.home), S(c.corrente));
    if (controllo.esito != passi::ControlloDirectory::Esito::Valida) {
        MessaggioMotore(controllo.messaggio);
        return;
    }
    const QString tidied = Q(controllo.directory);
    EdtDirectory->setText(tidied);

    // Keep the chooser in step with a directory typed by hand.
    TFrmSceltaDir& scelta = *m_scelta;
    if (tidied != scelta.Directory()) {
        scelta.ImpostaDirectory(Q(passi::DirectoryPerSceltaDir(controllo.directory, c.fs)));
        scelta.ImpostaDriveDirectory(tidied);
        scelta.ImpostaDrive(tidied);
        EdtVolume->setText(Q(EstraiVolume(S(scelta.VoceSelezionata()))));
    }

    passi::ScriviFase1(impostazioni(), controllo.directory, S(EdtVolume->text()), ChkBoxSottodir->isChecked());
    ConsegnaA(&procedura().Finestra(Quale::TipoFile));
}

void TFrmPercorso::BitBtnPreviousClick() { ConsegnaA(&procedura().Finestra(Quale::Main)); }

}  // namespace rubricanto::ui
