/*
 * Creates the wizard's windows, connects those that need each other and shows the first. Each
 * window receives this object as a Procedura and finds the others through Finestra, which indexes
 * the list made by Finestre. The shared containers live in the start window, so archivio() depends
 * on it for the whole life of the wizard.
 */
#include "ui/ProceduraGuidata.h"

#include "core/archivio.h"
#include "ui/Accessibilita.h"
#include "ui/Aspetto.h"
#include "ui/UAbout.h"
#include "ui/UAnteprima.h"
#include "ui/UContenuti.h"
#include "ui/UCreaLista.h"
#include "ui/UMain.h"
#include "ui/UOrdineLista.h"
#include "ui/UPercorso.h"
#include "ui/USalvaLista.h"
#include "ui/USceltaDir.h"
#include "ui/UTipoFile.h"
#include "ui/UTipoLista.h"

#include <QGuiApplication>
#include <QScreen>

namespace rubricanto::ui {

ProceduraGuidata::ProceduraGuidata(Contesto& contesto) : Procedura(contesto) {
    InizializzaRisorse();
    PreparaAccessibilita();
    // The order of creation is fixed: the start window first.
    m_main = std::make_unique<TFrmMain>(*this);
    // Until its line here has run, a window's pointer is null, so no constructor may ask
    // Finestra() for itself or for a window made later.
    m_percorso = std::make_unique<TFrmPercorso>(*this);
    m_tipoFile = std::make_unique<TFrmTipoFile>(*this);
    m_tipoLista = std::make_unique<TFrmTipoLista>(*this);
    m_creaLista = std::make_unique<TFrmCreaLista>(*this);
    m_sceltaDir = std::make_unique<TFrmSceltaDir>(*this);
    m_contenuti = std::make_unique<TFrmContenuti>(*this);
    m_dualList = std::make_unique<TDualListDlg>(*this);
    m_salvaLista = std::make_unique<TFrmSalvaLista>(*this);
    m_anteprima = std::make_unique<TFrmAnteprima>(*this);
    m_about = std::make_unique<TAboutBox>(*this);
    // The windows that use another one's own functions.
    m_main->ImpostaInformazioni(*m_about);
    m_percorso->ImpostaScelta(*m_sceltaDir);
    m_contenuti->ImpostaOrdine(*m_dualList);
    // Links are made by reference once both sides exist.
    m_salvaLista->ImpostaCreazione(*m_creaLista, *m_anteprima);
    // Boxes and lists are named for assistive tools by their labels.
    for (QWidget* finestra : Finestre()) NominaDaEtichette(finestra);
}

// Defined here, where the window classes are complete, as unique_ptr needs to delete them. The
// resets run while this object is still whole, so a window being destroyed can reach those created
// before it.
ProceduraGuidata::~ProceduraGuidata() {
    m_about.reset();
    m_anteprima.reset();
    m_salvaLista.reset();
    m_dualList.reset();
    m_contenuti.reset();
    m_sceltaDir.reset();
    m_creaLista.reset();
    m_tipoLista.reset();
    m_tipoFile.reset();
    m_percorso.reset();
    m_main.reset();
}

// The order must match Quale: Contenuti has the value 6, so m_contenuti is the seventh entry. A
// new window needs the same position in both.
std::vector<QWidget*> ProceduraGuidata::Finestre() const {
    return {m_main.get(),      m_percorso.get(), m_tipoFile.get(),   m_tipoLista.get(),
            m_creaLista.get(), m_sceltaDir.get(), m_contenuti.get(), m_dualList.get(),
            m_salvaLista.get(), m_anteprima.get(), m_about.get()};
}

QWidget& ProceduraGuidata::Finestra(Quale quale) const {
    // Finestre() lists them in the order Quale names them.
    return *Finestre()[static_cast<std::size_t>(quale)];
}

// Valid only while m_main is set: not during the start window's own construction or destruction.
Archivio& ProceduraGuidata::archivio() const { return m_main->archivio(); }

void ProceduraGuidata::Avvia() {
    QWidget* main = m_main.get();
    // Applies the style and font before the size is measured, as the window has not been shown
    // yet.
    main->ensurePolished();
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (schermo != nullptr) {
        const QRect area = schermo->availableGeometry();
        // Before the first show the frame may not be known, so the larger of the two sizes counts.
        const QSize dimensione = main->frameGeometry().size().expandedTo(main->size());
        // On a free area of 1920 x 1080 from the origin the centre is (959, 539), so a 400 x 300
        // window goes to (759, 389).
        main->move(area.center() - QPoint(dimensione.width() / 2, dimensione.height() / 2));
    }
    main->show();
}

}  // namespace rubricanto::ui
