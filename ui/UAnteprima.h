#pragma once

// The preview: the created list in a grid, 40 lines a page.

#include <QDialog>

class QFrame;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace rubricanto::ui {

class Procedura;

class TFrmAnteprima : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAnteprima(Procedura& procedura);

protected:
    void resizeEvent(QResizeEvent* evento) override;

    Procedura& m_procedura;
    QTableWidget* SGAnteprima = nullptr;
    QFrame* PnlBottom = nullptr;
    QToolButton* SpeedBtnFirst = nullptr;
    QToolButton* SpeedBtnPrev = nullptr;
    QPushButton* BitBtnChiudi = nullptr;
    QToolButton* SpeedBtnNext = nullptr;
    QToolButton* SpeedBtnLast = nullptr;

private:
    void DisponiPulsanti();
};

}  // namespace rubricanto::ui
