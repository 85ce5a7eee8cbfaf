#include "ui/UCreaLista.h"

#include "core/passi.h"
#include "ui/Aspetto.h"
#include "ui/Procedura.h"
#include "ui/UMain.h"
#include "ui/USalvaLista.h"
#include "ui/UTipoLista.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

namespace rubricanto::ui {

TFrmCreaLista::TFrmCreaLista(Procedura& procedura)
    : FinestraFase(procedura, QStringLiteral("Controlla il riepilogo e crea la lista! "), 5) {
    setObjectName(QStringLiteral("FrmCreaLista"));
    QWidget* p = PnlImpostazioni;
    LblRiepilogo = NuovaEtichetta(p, "LblRiepilogo", QStringLiteral("Riepilogo delle scelte effettuate:"), QPoint(8, 8));
    MmRiepilogo = new QPlainTextEdit(p);
    MmRiepilogo->setObjectName(QStringLiteral("MmRiepilogo"));
    MmRiepilogo->setReadOnly(true);
    MmRiepilogo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmRiepilogo->setLineWrapMode(QPlainTextEdit::NoWrap);
    MmRiepilogo->setGeometry(8, 24, 297, 73);
    LblRiepilogo->setBuddy(MmRiepilogo);
    m_tabella.Azzera();

    OrdineTabulazione({MmRiepilogo});
}

std::string_view TFrmCreaLista::TestoAiuto() const { return passi::AIUTO_FASE5; }

void TFrmCreaLista::BitBtnFineClick() {
    // The walk and the formatting of the list come before this hand-over.
    if (m_interrotto) return;
    ConsegnaA(&procedura().FrmSalvaLista());
}

void TFrmCreaLista::BitBtnPreviousClick() {
    m_interrotto = true;
    ConsegnaA(&procedura().FrmTipoLista());
}

void TFrmCreaLista::BitBtnCancelClick() {
    m_interrotto = true;
    ConsegnaA(&procedura().FrmMain());
}

}  // namespace rubricanto::ui
