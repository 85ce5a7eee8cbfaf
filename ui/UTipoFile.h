#pragma once

// Step 2: the file masks and the sort order.

#include "ui/FinestraFase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace rubricanto::ui {

class TFrmTipoFile : public FinestraFase {
    Q_OBJECT

public:
    explicit TFrmTipoFile(Procedura& procedura);

    void BitBtnNextClick() override;
    void BitBtnPreviousClick() override;

protected:
    void FormShow() override;
    std::string_view TestoAiuto() const override;

private:
    QLabel* LblDirectory = nullptr;
    QComboBox* ComboBoxExt = nullptr;
    QGroupBox* RdGroupOrdinamento = nullptr;
    QRadioButton* RdAlfabetico = nullptr;
    QRadioButton* RdDirectory = nullptr;
};

}  // namespace rubricanto::ui
