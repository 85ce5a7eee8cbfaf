#pragma once

// Step 5: the summary of the choices and the creation of the list.

#include "core/formattazione.h"
#include "ui/FinestraFase.h"

#include <chrono>
#include <string>

class QLabel;
class QPlainTextEdit;

namespace rubricanto::ui {

class TFrmCreaLista : public FinestraFase {
    Q_OBJECT

public:
    explicit TFrmCreaLista(Procedura& procedura);

    // How often the walk lets pending events run and shows the folder in
    // progress: often enough that the window repaints and its buttons
    // answer at once, rarely enough that the walk costs no more than without
    // a window. Zero: before every file and every folder.
    static constexpr std::chrono::milliseconds RitmoPredefinito{20};
    void ImpostaRitmoEventi(std::chrono::milliseconds ritmo) { m_ritmoEventi = ritmo; }

    void BitBtnFineClick();
    void BitBtnNextClick() override { BitBtnFineClick(); }
    void BitBtnPreviousClick() override;
    void BitBtnCancelClick() override;

    // The stop flag of the walk.
    bool Interrotto() const { return m_interrotto; }
    // The column table of the list; the save window reads CampiScelti.
    const TabellaColonne& Tabella() const { return m_tabella; }
    // The separator of the list lines, set on every show.
    const std::string& SeparatoreLista() const { return m_separatoreLista; }

protected:
    void FormShow() override;
    std::string_view TestoAiuto() const override;

    bool m_interrotto = false;
    TabellaColonne m_tabella;
    std::string m_separatoreLista;
    std::chrono::milliseconds m_ritmoEventi = RitmoPredefinito;

    QLabel* LblRiepilogo = nullptr;
    QPlainTextEdit* MmRiepilogo = nullptr;
};

}  // namespace rubricanto::ui
