#pragma once

// The start window: the first window of the wizard and the owner of the
// shared containers.

#include "core/archivio.h"
#include "ui/FinestraFase.h"

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;

namespace rubricanto::ui {

class TAboutBox;

class TFrmMain : public FinestraProcedura {
    Q_OBJECT

public:
    explicit TFrmMain(Procedura& procedura);

    Archivio& archivio() { return m_archivio; }
    const QString& Versione() const { return m_versione; }
    // The about box "Informazioni su..." opens.
    void ImpostaInformazioni(TAboutBox& informazioni) { m_informazioni = &informazioni; }

    void BitBtnCreaClick();
    void EsciClick();
    void AboutClick();

protected:
    QWidget* PulsanteAvanti() const override;

private:
    Archivio m_archivio;
    QString m_versione;
    TAboutBox* m_informazioni = nullptr;

    QMenuBar* MMMain = nullptr;
    QAction* Esci = nullptr;
    QAction* About = nullptr;
    QLabel* ImgMain = nullptr;
    QPushButton* BitBtnCrea = nullptr;
};

}  // namespace rubricanto::ui
