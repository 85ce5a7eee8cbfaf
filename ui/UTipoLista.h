#pragma once

// Step 4: the list type, the separator, the clearing of the previous list
// and the header and footer.

#include "ui/FinestraFase.h"

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace rubricanto::ui {

class TFrmTipoLista : public FinestraFase {
    Q_OBJECT

public:
    explicit TFrmTipoLista(Procedura& procedura);

    void CmbBoxTipoChange();
    void BitBtnNextClick() override;
    void BitBtnPreviousClick() override;

protected:
    void FormShow() override;
    std::string_view TestoAiuto() const override;

private:
    // The chosen list type, as FASE4_TIPOLISTA holds it (whatever the label).
    std::string Tipo() const;

    QLabel* LblTipo = nullptr;
    QComboBox* CmbBoxTipo = nullptr;
    QCheckBox* ChckBoxCancella = nullptr;
    QCheckBox* ChckBoxIntestazione = nullptr;
    QLabel* LblSeparatore = nullptr;
    QLineEdit* EdtSeparatore = nullptr;
    QLabel* LblDescrizione = nullptr;
};

}  // namespace rubricanto::ui
