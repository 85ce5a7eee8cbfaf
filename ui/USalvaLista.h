#pragma once

// The save window: the output kind, the link options, the preview, and the
// writers' exchange with the user (file dialogs, questions, outcome).

#include "core/scrittori.h"
#include "platform/scrittura_file.h"
#include "ui/Dialoghi.h"
#include "ui/FinestraFase.h"

#include <optional>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace rubricanto::ui {

class TFrmAnteprima;
class TFrmCreaLista;

class TFrmSalvaLista : public FinestraProcedura {
    Q_OBJECT

public:
    explicit TFrmSalvaLista(Procedura& procedura);
    // Step 5, whose last walk's plan and column table the list was made
    // by, and the preview "Anteprima" opens.
    void ImpostaCreazione(const TFrmCreaLista& creazione, TFrmAnteprima& anteprima) {
        m_creazione = &creazione;
        m_anteprima = &anteprima;
    }

    // The output kinds, by their position in CmbBoxOutput: the core's kinds
    // (the items and what "Salva" does with each: kTipiOutput).
    enum TipoOutput {
        FileTesto = static_cast<int>(TipoLista::Testo),
        HtmlTabella = static_cast<int>(TipoLista::Html),
        HtmlLink = static_cast<int>(TipoLista::HtmlLink),
        AggiungiTxt = static_cast<int>(TipoLista::Aggiungi),
        XmlAlbero = static_cast<int>(TipoLista::Xml),
        CatalogoHtml = static_cast<int>(TipoLista::Catalogo),
    };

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
    void SalvaCatalogo();

    // The link field the HTML writer puts the link on (0: none).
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
    // How many files the list holds.
    QLabel* LblFileLista = nullptr;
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
    // The link button's tooltip while the link options are hidden.
    static QString MostraLink();
    // A new list's target: its path as the file system spells it, and
    // whether a file of that name may be replaced.
    struct Destinazione {
        std::string percorso;
        bool sostituibile = false;
    };
    // Sets up the shared save dialog for one writer and shows it, then asks
    // the overwrite question for an existing file; nothing when cancelled
    // or answered No.
    std::optional<Destinazione> ChiediDestinazione(const QString& titolo, const QString& filtro,
                                                   const QString& estensione);
    // The overwrite question for an existing file: nothing when answered
    // No; otherwise whether a file of that name may be replaced (false: there
    // was none, so the user was not asked).
    std::optional<bool> ConfermaSovrascrittura(const std::string& percorso);
    // Every writer's road, the command line's too (SalvaLista): the target
    // is replaced only by a whole list, and "Salvataggio effettuato." is
    // shown only once the list is on the disk. A target that cannot be
    // opened or created shows "Impossibile scrivere nel file specificato:"
    // and its reason, except for the text kind, whose failure reaches the
    // general error report like every failed write. Unless `sostituibile`,
    // a file that takes the target's name during the save is not replaced:
    // the overwrite question is asked then, and Yes saves again over it.
    void Salva(TipoLista tipo, const std::string& percorso, bool sostituibile, const OpzioniHtml& html = {});

    // The context's file services, or this system's.
    ServiziFile& File();
    // "Salvataggio effettuato." with the file saved, and what the user asks
    // of it then: open it, or show it in its folder.
    void Salvato(const std::string& percorso);

    ServiziFilePosix m_filePosix;
    const TFrmCreaLista* m_creazione = nullptr;
    TFrmAnteprima* m_anteprima = nullptr;
    int m_campoLink = 0;
};

}  // namespace rubricanto::ui
