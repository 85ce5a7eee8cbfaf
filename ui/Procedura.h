#pragma once

// The wizard as its windows see it: the shared containers, the outside
// world, and the other windows by name, as plain widgets to hand over to.
// ProceduraGuidata (ui/ProceduraGuidata.h) makes the windows and is the
// only unit that knows them all; a window knows only the few it works with.

#include "ui/Contesto.h"

#include <QObject>

#include <vector>

class QWidget;

namespace rubricanto {
struct Archivio;
class Impostazioni;
}  // namespace rubricanto

namespace rubricanto::ui {

// Every window of the wizard, in the order of creation.
enum class Quale {
    Main,
    Percorso,
    TipoFile,
    TipoLista,
    CreaLista,
    SceltaDir,
    Contenuti,
    DualList,
    SalvaLista,
    Anteprima,
    About,
};

class Procedura : public QObject {
    Q_OBJECT

public:
    explicit Procedura(Contesto& contesto) : m_contesto(contesto) {}
    Procedura(const Procedura&) = delete;
    Procedura& operator=(const Procedura&) = delete;

    Contesto& contesto() const { return m_contesto; }
    // The containers, owned by the start window.
    virtual Archivio& archivio() const = 0;
    Impostazioni& impostazioni() const;

    // The window `quale`, to hand over to or to place a dialog by.
    virtual QWidget& Finestra(Quale quale) const = 0;
    // Every window, in the order of creation.
    virtual std::vector<QWidget*> Finestre() const = 0;

    // Asks the program to end (title-bar close, "&Esci"): emits FineRichiesta.
    void Termina();

signals:
    // The program should end now; main() connects it to the event loop's exit.
    void FineRichiesta();

private:
    Contesto& m_contesto;
};

// Hand-over from one window to the next: the next takes the outer top-left
// position of the one being left, is shown, and the one left is hidden.
void Consegna(QWidget* da, QWidget* a);

// A modal dialog takes its caller's outer top-left position.
void Posiziona(QWidget* chiamante, QWidget* dialogo);

}  // namespace rubricanto::ui
