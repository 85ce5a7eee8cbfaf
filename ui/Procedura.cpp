#include "ui/Procedura.h"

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
#include <QStyle>

namespace rubricanto::ui {

Procedura::Procedura(Contesto& contesto) : m_contesto(contesto) {
    InizializzaRisorse();
    PreparaAccessibilita();
    // The order of creation is fixed: the start window first.
    m_main = std::make_unique<TFrmMain>(*this);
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
    // Boxes and lists are named for assistive tools by their labels.
    for (QWidget* finestra : Finestre()) NominaDaEtichette(finestra);
}

std::vector<QWidget*> Procedura::Finestre() const {
    return {m_main.get(),      m_percorso.get(), m_tipoFile.get(),   m_tipoLista.get(),
            m_creaLista.get(), m_sceltaDir.get(), m_contenuti.get(), m_dualList.get(),
            m_salvaLista.get(), m_anteprima.get(), m_about.get()};
}

Procedura::~Procedura() {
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

Archivio& Procedura::archivio() const { return m_main->archivio(); }

Impostazioni& Procedura::impostazioni() const { return m_main->archivio().impostazioni; }

void Procedura::Avvia() {
    QWidget* main = m_main.get();
    main->ensurePolished();
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (schermo != nullptr) {
        const QRect area = schermo->availableGeometry();
        const QSize dimensione = main->frameGeometry().size().expandedTo(main->size());
        main->move(area.center() - QPoint(dimensione.width() / 2, dimensione.height() / 2));
    }
    main->show();
}

void Procedura::Termina() { emit FineRichiesta(); }

void Consegna(QWidget* da, QWidget* a) {
    a->move(da->pos());
    a->show();
    // The window taken over keeps the keyboard, so mnemonics go on working.
    a->activateWindow();
    da->hide();
}

void Posiziona(QWidget* chiamante, QWidget* dialogo) { dialogo->move(chiamante->pos()); }

}  // namespace rubricanto::ui
