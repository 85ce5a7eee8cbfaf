#pragma once

// Step 3: which fields go into the list, their order and their widths.

#include "core/passi.h"
#include "ui/FinestraFase.h"

#include <vector>

class QCheckBox;
class QLabel;
class QToolButton;

namespace rubricanto::ui {

class ListaInColonne;
class TDualListDlg;

class TFrmContenuti : public FinestraFase {
    Q_OBJECT

public:
    explicit TFrmContenuti(Procedura& procedura);
    // The field order dialog "Ordine" opens.
    void ImpostaOrdine(TDualListDlg& ordine) { m_ordine = &ordine; }

    void SpeedBtnSelezioneClick();
    void SpeedBtnLunghezzaClick();
    void SpeedBtnOrdineClick();
    // Remembers the choice of the full tags for the next runs of the program;
    // for a format other than MP3, adds or takes away the five tag fields.
    void ChkBoxID3v2Click();
    void BitBtnNextClick() override;
    void BitBtnPreviousClick() override;

    // True when at least one field is ticked.
    bool CampiSelezionati() const;
    bool LunghezzaFissa() const { return m_lunghezzaFissa; }
    const QString& Lunghezze() const { return m_lunghezze; }

protected:
    void FormShow() override;
    std::string_view TestoAiuto() const override;

private:
    std::vector<passi::CampoSpuntato> Campi() const;
    void ImpostaCampi(const std::vector<passi::CampoSpuntato>& campi);

    TDualListDlg* m_ordine = nullptr;
    bool m_lunghezzaFissa = false;
    QString m_lunghezze;
    std::string m_tipoFile;  // FASE2_TIPOFILE when the step was last shown

    QLabel* LblContenuto = nullptr;
    ListaInColonne* ChckLstBoxContenuto = nullptr;
    QToolButton* SpeedBtnSelezione = nullptr;
    QToolButton* SpeedBtnLunghezza = nullptr;
    QToolButton* SpeedBtnOrdine = nullptr;
    // The choice of the full tags, shown only for a single audio mask.
    QCheckBox* ChkBoxID3v2 = nullptr;
};

}  // namespace rubricanto::ui
