#pragma once

// The preview: the created list in a grid, 40 lines a page, with a search
// that shows only the lines holding a text.

#include <QDialog>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;

namespace rubricanto {
class RicercaLista;
}

namespace rubricanto::ui {

class Procedura;

class TFrmAnteprima : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAnteprima(Procedura& procedura);
    ~TFrmAnteprima() override;

    // Lines a page, and the most rows the grid is ever given.
    static constexpr int RighePagina = 40;
    // Column widths: pixels a character.
    static constexpr int PixelCarattere = 7;
    // How often the search's matches are taken while it runs.
    static constexpr int RitmoRicerca = 15;  // ms

    void SpeedBtnFirstClick();
    void SpeedBtnPrevClick();
    void SpeedBtnNextClick();
    void SpeedBtnLastClick();
    void SGAnteprimaDblClick();
    // Shows page `pagina` (from 1) of the lines shown, within the pages there are.
    void MostraPagina(qsizetype pagina);

    // The first row of the page shown after its last one, among the rows
    // of the view (the list's lines, or the matches of a search).
    qsizetype Posizione() const { return m_posizione; }
    qsizetype Pagina() const { return m_pagina; }
    qsizetype TotalePagine() const { return m_totalePagine; }
    // The rows of the view: every line of the list but the header line that
    // heads the grid's columns, or, while a text is searched for, the lines
    // that hold it found so far.
    qsizetype RigheVista() const;
    // Whether a search runs (its matches still come in).
    bool Cerca() const { return m_ricerca != nullptr; }

signals:
    // A page was put into the grid (a search's first page among them).
    void PaginaMostrata();
    // A search has read every line and its matches are shown.
    void RicercaFinita();

protected:
    // Runs every time the window opens.
    void FormShow();

    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    // Clicks on the grid below its last row (or right of its last column)
    // leave the row that is selected as it is; the keys that turn pages
    // past the grid's first and last row.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

    void PulisciGriglia();
    void ImpostaColonne();
    void ImpostaTitoli();
    void ImpostaLarghezze();
    void ImpostaRighe();
    void RiempiPagina(qsizetype inizio);
    void ImpostaDidascalia();

    Procedura& m_procedura;
    QFrame* PnlRicerca = nullptr;
    QLabel* LblTrova = nullptr;
    QLineEdit* EdtTrova = nullptr;
    QLabel* LblTrovate = nullptr;
    QLabel* LblPagina = nullptr;
    QLineEdit* EdtPagina = nullptr;
    QLabel* LblPagine = nullptr;
    QTableWidget* SGAnteprima = nullptr;
    QFrame* PnlBottom = nullptr;
    QToolButton* SpeedBtnFirst = nullptr;
    QToolButton* SpeedBtnPrev = nullptr;
    QPushButton* BitBtnChiudi = nullptr;
    QToolButton* SpeedBtnNext = nullptr;
    QToolButton* SpeedBtnLast = nullptr;

private:
    void CreaRicerca();
    void CreaPulsanti();
    void CreaTasti();
    void DisponiPulsanti();
    void Cella(int colonna, int riga, std::string_view testo);
    void AggiornaPulsanti();
    void AggiornaConteggio();
    qsizetype Righe() const;
    // The list's line behind row `riga` of the view.
    std::size_t LineaDi(qsizetype riga) const;
    // Turns to page `pagina` with row `riga` current (-1: the last).
    void VaiA(qsizetype pagina, int riga);

    // The search: started as the text changes, its matches taken in as
    // they come, the whole list back once the text is empty.
    void AvviaRicerca();
    void RaccogliTrovate();
    void FermaRicerca();
    void VaiAPagina();

    qsizetype m_posizione = 0;
    qsizetype m_pagina = 1;
    qsizetype m_totalePagine = 0;
    // The list's first line is its header, shown as the columns' titles.
    bool m_titoli = false;
    // A text is searched for: the rows are the matches.
    bool m_filtro = false;
    std::vector<std::size_t> m_trovate;
    // The search's first page was shown (until then the grid keeps what it showed).
    bool m_paginaMostrata = false;
    QTimer* m_raccolta = nullptr;
    std::unique_ptr<RicercaLista> m_ricerca;
};

}  // namespace rubricanto::ui
