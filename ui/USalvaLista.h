#pragma once

// The save window: the output kind, the link options, the preview, and the
// writers' exchange with the user (file dialogs, questions, outcome).

#include "ui/Dialoghi.h"
#include "ui/FinestraFase.h"

#include <functional>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace rubricanto {
class Uscita;
}

namespace rubricanto::ui {

class TFrmSalvaLista : public FinestraProcedura {
    Q_OBJECT

public:
    explicit TFrmSalvaLista(Procedura& procedura);

    // The output kinds, by their position in CmbBoxOutput.
    enum TipoOutput { FileTesto = 0, HtmlTabella = 1, HtmlLink = 2, AggiungiTxt = 3, XmlAlbero = 4 };

    void BitBtnSalvaClick();
    void BitBtnAnteprimaClick();
    void BitBtnHelpClick();
    void BitBtnCancelClick();
    void BitBtnPreviousClick();
    void BitBtnEsciClick();
    void SpeedBtnLinkClick();
    void CmbBxLinkChange();

    // Fills the link combo: "[APRI]" then the chosen fields, "[APRI]" chosen.
    void RiempiCampiLink();

    // The writers.
    void SalvaTesto();
    void AggiungiTesto();
    void SalvaHtml(bool ConLink);
    void SalvaXml();

    // What the HTML writer reads.
    const std::string& SeparatoreCampi() const { return m_separatoreCampi; }
    int CampoLink() const { return m_campoLink; }

protected:
    // "&Salva", first in the tab order.
    QWidget* PulsanteAvanti() const override;
    void FormShow() override;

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

private:
    // Sets up the shared save dialog for one writer and shows it; the
    // chosen name as the file system spells it, or nothing when cancelled.
    bool ChiediFileNuovo(const QString& titolo, const QString& filtro, const QString& estensione,
                         std::string& percorso);
    // The overwrite question for an existing file; false when answered No.
    bool ConfermaSovrascrittura(const std::string& percorso);
    // The HTML and XML writers' road: the file is created (a failure shows
    // "Impossibile scrivere nel file specificato:" and its reason), written
    // by `scrivi` (a failure there reaches the general error report), closed,
    // and "Salvataggio effettuato." is shown.
    void ScriviFileNuovo(const std::string& percorso, const std::function<void(Uscita&)>& scrivi);

    std::string m_separatoreCampi;
    int m_campoLink = 0;
};

}  // namespace rubricanto::ui
