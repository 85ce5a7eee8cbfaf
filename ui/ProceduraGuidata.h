#pragma once

// The wizard: every window, created once at start-up in a fixed order and
// then only shown and hidden. The start window owns the shared containers.
// The windows that work together are introduced to each other here, so no
// window includes the one that includes it.

#include "ui/Procedura.h"

#include <memory>

namespace rubricanto::ui {

class TFrmMain;
class TFrmPercorso;
class TFrmTipoFile;
class TFrmTipoLista;
class TFrmCreaLista;
class TFrmSceltaDir;
class TFrmContenuti;
class TDualListDlg;
class TFrmSalvaLista;
class TFrmAnteprima;
class TAboutBox;

class ProceduraGuidata : public Procedura {
    Q_OBJECT

public:
    explicit ProceduraGuidata(Contesto& contesto);
    ~ProceduraGuidata() override;

    // Shows the start window, centred on the screen; every other window
    // stays hidden.
    void Avvia();

    Archivio& archivio() const override;
    QWidget& Finestra(Quale quale) const override;
    std::vector<QWidget*> Finestre() const override;

    // Each window by its class, for the program's start and end and for tests.
    TFrmMain& FrmMain() const { return *m_main; }
    TFrmPercorso& FrmPercorso() const { return *m_percorso; }
    TFrmTipoFile& FrmTipoFile() const { return *m_tipoFile; }
    TFrmTipoLista& FrmTipoLista() const { return *m_tipoLista; }
    TFrmCreaLista& FrmCreaLista() const { return *m_creaLista; }
    TFrmSceltaDir& FrmSceltaDir() const { return *m_sceltaDir; }
    TFrmContenuti& FrmContenuti() const { return *m_contenuti; }
    TDualListDlg& DualListDlg() const { return *m_dualList; }
    TFrmSalvaLista& FrmSalvaLista() const { return *m_salvaLista; }
    TFrmAnteprima& FrmAnteprima() const { return *m_anteprima; }
    TAboutBox& AboutBox() const { return *m_about; }

private:
    // Destroyed in reverse order of creation: the start window, owner of
    // the containers, goes last.
    std::unique_ptr<TFrmMain> m_main;
    std::unique_ptr<TFrmPercorso> m_percorso;
    std::unique_ptr<TFrmTipoFile> m_tipoFile;
    std::unique_ptr<TFrmTipoLista> m_tipoLista;
    std::unique_ptr<TFrmCreaLista> m_creaLista;
    std::unique_ptr<TFrmSceltaDir> m_sceltaDir;
    std::unique_ptr<TFrmContenuti> m_contenuti;
    std::unique_ptr<TDualListDlg> m_dualList;
    std::unique_ptr<TFrmSalvaLista> m_salvaLista;
    std::unique_ptr<TFrmAnteprima> m_anteprima;
    std::unique_ptr<TAboutBox> m_about;
};

}  // namespace rubricanto::ui
