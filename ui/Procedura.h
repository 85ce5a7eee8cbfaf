#pragma once

// The wizard: every window, created once at start-up in a fixed order and
// then only shown and hidden. The start window owns the shared containers;
// every window reaches them, the outside world and the other windows
// through this object.

#include "ui/Contesto.h"

#include <QObject>

#include <memory>
#include <vector>

namespace rubricanto {
struct Archivio;
class Impostazioni;
}  // namespace rubricanto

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

class Procedura : public QObject {
    Q_OBJECT

public:
    explicit Procedura(Contesto& contesto);
    ~Procedura() override;
    Procedura(const Procedura&) = delete;
    Procedura& operator=(const Procedura&) = delete;

    // Shows the start window, centred on the screen; every other window
    // stays hidden.
    void Avvia();

    // Asks the program to end (title-bar close, "&Esci"): emits FineRichiesta.
    void Termina();

    Contesto& contesto() const { return m_contesto; }
    Archivio& archivio() const;
    Impostazioni& impostazioni() const;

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
    // Every window, in the order of creation.
    std::vector<QWidget*> Finestre() const;

signals:
    // The program should end now; main() connects it to the event loop's exit.
    void FineRichiesta();

private:
    Contesto& m_contesto;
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

// Hand-over from one window to the next: the next takes the outer top-left
// position of the one being left, is shown, and the one left is hidden.
void Consegna(QWidget* da, QWidget* a);

// A modal dialog takes its caller's outer top-left position.
void Posiziona(QWidget* chiamante, QWidget* dialogo);

}  // namespace rubricanto::ui
