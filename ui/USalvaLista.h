#pragma once

// The save window: the output kind, the link options, the preview.

#include "ui/Dialoghi.h"
#include "ui/FinestraFase.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace rubricanto::ui {

class TFrmSalvaLista : public FinestraProcedura {
    Q_OBJECT

public:
    explicit TFrmSalvaLista(Procedura& procedura);

    void BitBtnAnteprimaClick();
    void BitBtnHelpClick();
    void BitBtnCancelClick();
    void BitBtnPreviousClick();
    void BitBtnEsciClick();

protected:
    // The file dialogs the writers share, with their last name and filter.
    DialogoFile SvDlgLista;
    DialogoFile OpenDlg;

    QFrame* PnlImpostazioni = nullptr;
    QLabel* LblInfo = nullptr;
    QPushButton* BitBtnAnteprima = nullptr;
    QLabel* LblInfo2 = nullptr;
    QLabel* LblTipoOutput = nullptr;
    QComboBox* CmbBoxOutput = nullptr;
    QLabel* LblLink = nullptr;
    QComboBox* CmbBxLink = nullptr;
    QToolButton* SpeedBtnLink = nullptr;
    QPushButton* BitBtnHelp = nullptr;
    QPushButton* BitBtnEsci = nullptr;
    QPushButton* BitBtnCancel = nullptr;
    QPushButton* BitBtnPrevious = nullptr;
    QPushButton* BitBtnSalva = nullptr;
};

}  // namespace rubricanto::ui
