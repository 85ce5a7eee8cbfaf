#pragma once

// The preview: the created list in a grid, 40 lines a page.

#include <QDialog>

#include <string>
#include <string_view>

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

    // Lines a page, and the most rows the grid is ever given.
    static constexpr int RighePagina = 40;
    // Column widths: pixels a character.
    static constexpr int PixelCarattere = 7;
    void SpeedBtnFirstClick();
    void SpeedBtnPrevClick();
    void SpeedBtnNextClick();
    void SpeedBtnLastClick();
    void SGAnteprimaDblClick();

    qsizetype Posizione() const { return m_posizione; }
    qsizetype Pagina() const { return m_pagina; }
    qsizetype TotalePagine() const { return m_totalePagine; }

protected:
    // Runs every time the window opens.
    void FormShow();

    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    // Clicks on the grid below its last row (or right of its last column)
    // leave the row that is selected as it is.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

    void PulisciGriglia();
    void ImpostaColonne();
    void ImpostaLarghezze();
    void ImpostaRighe();
    void RiempiPagina(qsizetype inizio);
    void ImpostaDidascalia();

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
    void Cella(int colonna, int riga, std::string_view testo);
    void MostraIndietro(bool mostra);
    void MostraAvanti(bool mostra);
    qsizetype Righe() const;

    qsizetype m_posizione = 0;
    qsizetype m_pagina = 1;
    qsizetype m_totalePagine = 0;
};

}  // namespace rubricanto::ui
