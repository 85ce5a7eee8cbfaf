#include "ui/DoppioClic.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace rubricanto::ui {

DoppioClic::DoppioClic(QAbstractItemView* vista) : QObject(vista) { vista->viewport()->installEventFilter(this); }

bool DoppioClic::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        emit Avvenuto();
        return true;
    }
    return QObject::eventFilter(oggetto, evento);
}

}  // namespace rubricanto::ui
