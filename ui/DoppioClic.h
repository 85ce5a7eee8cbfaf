#pragma once

// A double click anywhere on a control's surface, not only on one of its
// items: below the last item of a list or the last row of a grid too.

#include <QObject>

class QAbstractItemView;

namespace rubricanto::ui {

class DoppioClic : public QObject {
    Q_OBJECT

public:
    // Watches the surface (viewport) of `vista`; the object lives as long
    // as the view. The view itself no longer sees the double clicks, so a
    // handler that moves or removes items is not followed by the view's own
    // reaction to a click on the place where they stood.
    explicit DoppioClic(QAbstractItemView* vista);

signals:
    // A double click of the left button.
    void Avvenuto();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

}  // namespace rubricanto::ui
