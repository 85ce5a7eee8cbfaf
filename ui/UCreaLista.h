#pragma once

// Step 5: the summary of the choices and the creation of the list.

#include "core/formattazione.h"
#include "ui/FinestraFase.h"

class QLabel;
class QPlainTextEdit;

namespace rubricanto::ui {

class TFrmCreaLista : public FinestraFase {
    Q_OBJECT

public:
    explicit TFrmCreaLista(Procedura& procedura);

    void BitBtnFineClick();
    void BitBtnNextClick() override { BitBtnFineClick(); }
    void BitBtnPreviousClick() override;
    void BitBtnCancelClick() override;

    // The stop flag of the walk.
    bool Interrotto() const { return m_interrotto; }
    // The column table of the list; the save window reads CampiScelti.
    const TabellaColonne& Tabella() const { return m_tabella; }

protected:
    std::string_view TestoAiuto() const override;

    bool m_interrotto = false;
    TabellaColonne m_tabella;

    QLabel* LblRiepilogo = nullptr;
    QPlainTextEdit* MmRiepilogo = nullptr;
};

}  // namespace rubricanto::ui
