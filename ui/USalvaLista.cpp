#include "ui/USalvaLista.h"

#include "core/passi.h"
#include "ui/Aspetto.h"
#include "ui/Procedura.h"
#include "ui/UAnteprima.h"
#include "ui/UCreaLista.h"
#include "ui/UMain.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace rubricanto::ui {

TFrmSalvaLista::TFrmSalvaLista(Procedura& procedura)
    : FinestraProcedura(procedura, QStringLiteral("Salva la lista che hai creato"), QSize(312, 213)) {
    setObjectName(QStringLiteral("FrmSalvaLista"));
    PnlImpostazioni = NuovoPannello(this, "PnlImpostazioni", QRect(0, 0, 312, 145));
    QWidget* p = PnlImpostazioni;

    LblInfo = NuovaEtichetta(p, "LblInfo",
                             QStringLiteral("La lista è stata creata con successo. Se si desidera avere una\n"
                                            "anteprima, scegliere \"Anteprima\"."),
                             QRect(8, 8, 293, 33));
    LblInfo->setWordWrap(true);
    LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BitBtnAnteprima = NuovoPulsante(p, "BitBtnAnteprima", QStringLiteral("A&nteprima"),
                                    QStringLiteral("Mostra l'anteprima della lista creata"), QRect(120, 38, 75, 25));
    LblInfo2 = NuovaEtichetta(p, "LblInfo2",
                              QStringLiteral("Altrimenti, scegliere un formato in cui salvare la lista e scegliere "
                                             "\"Salva\"."),
                              QRect(8, 64, 293, 33));
    LblInfo2->setWordWrap(true);
    LblInfo2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblTipoOutput = NuovaEtichetta(p, "LblTipoOutput", QStringLiteral("Tipo di output per la lista"), QPoint(8, 96));
    CmbBoxOutput = new QComboBox(p);
    CmbBoxOutput->setObjectName(QStringLiteral("CmbBoxOutput"));
    CmbBoxOutput->addItems({QStringLiteral("FILE di TESTO"), QStringLiteral("HTML in tabella"),
                            QStringLiteral("HTML con links"), QStringLiteral("Aggiungi ad un TXT"),
                            QStringLiteral("XML ad albero")});
    CmbBoxOutput->setCurrentIndex(-1);
    CmbBoxOutput->setToolTip(QStringLiteral("Sceglie il formato in cui salvare la lista"));
    CmbBoxOutput->setGeometry(8, 112, 169, 21);
    LblTipoOutput->setBuddy(CmbBoxOutput);
    LblLink = NuovaEtichetta(p, "LblLink", QStringLiteral("Link attivo su:"), QPoint(200, 96));
    LblLink->hide();
    CmbBxLink = new QComboBox(p);
    CmbBxLink->setObjectName(QStringLiteral("CmbBxLink"));
    CmbBxLink->setToolTip(QStringLiteral("Scegli il campo sul quale inserire il Link"));
    CmbBxLink->setGeometry(200, 112, 81, 21);
    CmbBxLink->hide();
    LblLink->setBuddy(CmbBxLink);
    SpeedBtnLink = NuovoPulsanteRapido(p, "SpeedBtnLink", QStringLiteral("Mostra opzioni Link"), QRect(282, 111, 23, 22),
                                       QString());
    SpeedBtnLink->setText(QStringLiteral("<<"));

    BitBtnHelp = NuovoPulsante(this, "BitBtnHelp", QStringLiteral("A&iuto"), QStringLiteral("Fornisce aiuto su questa fase"),
                               QRect(10, 150, 55, 25), QStringLiteral("aiuto"));
    BitBtnHelp->setIconSize(QSize(14, 14));
    BitBtnEsci = NuovoPulsante(this, "BitBtnEsci", QStringLiteral("&Esci"), QStringLiteral("Esce dal programma"),
                               QRect(234, 156, 65, 25), QStringLiteral("esci"));
    BitBtnCancel = NuovoPulsante(this, "BitBtnCancel", QStringLiteral("&Annulla"),
                                 QStringLiteral("Annulla la creazione della lista"), QRect(10, 184, 65, 25),
                                 QStringLiteral("annulla"));
    BitBtnPrevious = NuovoPulsante(this, "BitBtnPrevious", QStringLiteral("&Precedente"),
                                   QStringLiteral("Torna alla fase precedente"), QRect(119, 184, 90, 25),
                                   QStringLiteral("precedente"));
    BitBtnSalva = NuovoPulsante(this, "BitBtnSalva", QStringLiteral("&Salva"), QStringLiteral("Effettua il salvataggio"),
                                QRect(210, 184, 90, 25), QStringLiteral("salva"));

    setTabOrder(BitBtnSalva, BitBtnAnteprima);
    setTabOrder(BitBtnAnteprima, CmbBoxOutput);
    setTabOrder(CmbBoxOutput, CmbBxLink);
    setTabOrder(CmbBxLink, BitBtnHelp);
    setTabOrder(BitBtnHelp, BitBtnCancel);
    setTabOrder(BitBtnCancel, BitBtnPrevious);
    setTabOrder(BitBtnPrevious, BitBtnEsci);
    BitBtnSalva->setFocus(Qt::OtherFocusReason);

    Collega(BitBtnAnteprima, &QPushButton::clicked, [this] { BitBtnAnteprimaClick(); });
    Collega(BitBtnHelp, &QPushButton::clicked, [this] { BitBtnHelpClick(); });
    Collega(BitBtnCancel, &QPushButton::clicked, [this] { BitBtnCancelClick(); });
    Collega(BitBtnPrevious, &QPushButton::clicked, [this] { BitBtnPreviousClick(); });
    Collega(BitBtnEsci, &QPushButton::clicked, [this] { BitBtnEsciClick(); });
}

void TFrmSalvaLista::BitBtnAnteprimaClick() {
    TFrmAnteprima& anteprima = procedura().FrmAnteprima();
    Posiziona(this, &anteprima);
    anteprima.exec();
}

void TFrmSalvaLista::BitBtnHelpClick() { Messaggio(passi::AIUTO_SALVATAGGIO); }

void TFrmSalvaLista::BitBtnCancelClick() { ConsegnaA(&procedura().FrmMain()); }

void TFrmSalvaLista::BitBtnPreviousClick() { ConsegnaA(&procedura().FrmCreaLista()); }

void TFrmSalvaLista::BitBtnEsciClick() {
    if (dialoghi().Domanda(this, passi::DOMANDA_USCITA)) procedura().Termina();
}

}  // namespace rubricanto::ui
