#pragma once

// Step 1: the start directory, its volume and the subdirectory option.

#include "ui/FinestraFase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace rubricanto::ui {

class TFrmSceltaDir;

class TFrmPercorso : public FinestraFase {
    Q_OBJECT

public:
    explicit TFrmPercorso(Procedura& procedura);
    // The drive and directory chooser "..." opens.
    void ImpostaScelta(TFrmSceltaDir& scelta) { m_scelta = &scelta; }

    void FormCreate();
    void SpeedBtnPathClick();
    void BitBtnNextClick() override;
    void BitBtnPreviousClick() override;

protected:
    void FormShow() override;
    std::string_view TestoAiuto() const override;

private:
    TFrmSceltaDir* m_scelta = nullptr;

    QLabel* LblDirectory = nullptr;
    QLineEdit* EdtDirectory = nullptr;
    QToolButton* SpeedBtnPath = nullptr;
    QLabel* LblVolume = nullptr;
    QLineEdit* EdtVolume = nullptr;
    QCheckBox* ChkBoxSottodir = nullptr;
};

}  // namespace rubricanto::ui
