#include "ui/Procedura.h"

#include "core/archivio.h"

#include <QWidget>

namespace rubricanto::ui {

Impostazioni& Procedura::impostazioni() const { return archivio().impostazioni; }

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
