#pragma once

// The frame shared by the wizard's non-modal windows, and the frame of the
// five step windows (the step's own panel, the phase panel, the summary of
// the five phases and the four buttons).

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace rubricanto {
class Impostazioni;
}

namespace rubricanto::ui {

class Procedura;
struct Contesto;
class Dialoghi;

// A window of the wizard that is shown and hidden, never re-created; its
// title-bar close ends the program.
class FinestraProcedura : public QWidget {
    Q_OBJECT

public:
    FinestraProcedura(Procedura& procedura, const QString& titolo, QSize areaClient);

protected:
    Procedura& procedura() const { return m_procedura; }
    Contesto& contesto() const;
    Dialoghi& dialoghi() const;
    Impostazioni& impostazioni() const;

    // Hands over to `destinazione` (it takes this window's place).
    void ConsegnaA(QWidget* destinazione);
    // A plain message box over this window; texts of the core may use CR LF.
    void Messaggio(std::string_view testo);
    // The same for a source text of the core (DA_TRADURRE), translated.
    void MessaggioMotore(std::string_view testo);

    // The button that has the focus each time the window is shown: the one
    // that leads on, so Enter alone walks the wizard.
    virtual QWidget* PulsanteAvanti() const = 0;
    // Runs every time the window is shown by the program.
    virtual void FormShow() {}
    // Title-bar close: ends the program at once.
    virtual void FormClose();

    // Connects a signal to a handler under the general error report.
    template <typename Mittente, typename Segnale, typename Gestore>
    void Collega(Mittente* mittente, Segnale segnale, Gestore gestore);

    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    Procedura& m_procedura;
};

// The frame of the five step windows. `numero` is the step, 1 to 5.
class FinestraFase : public FinestraProcedura {
    Q_OBJECT

public:
    FinestraFase(Procedura& procedura, const QString& titolo, int numero);

    int Numero() const { return m_numero; }

protected:
    virtual void BitBtnNextClick() = 0;
    virtual void BitBtnPreviousClick() = 0;
    virtual void BitBtnCancelClick();
    void BitBtnHelpClick();
    // The step's help text (CR LF between lines), a source text of the core.
    virtual std::string_view TestoAiuto() const = 0;

    // Fixes the tab order: the forward button, the step's own controls in
    // the given order, then "A&iuto", "&Annulla", "&Precedente".
    void OrdineTabulazione(std::initializer_list<QWidget*> controlli);

    QWidget* PulsanteAvanti() const override;

    QFrame* PnlImpostazioni = nullptr;
    QLabel* PnlFase = nullptr;
    QFrame* PnlRiepilogo = nullptr;
    std::array<QLabel*, 5> LblFase{};
    QPushButton* BitBtnHelp = nullptr;
    QPushButton* BitBtnCancel = nullptr;
    QPushButton* BitBtnPrevious = nullptr;
    // BitBtnNext in steps 1 to 4, BitBtnFine in step 5.
    QPushButton* BitBtnAvanti = nullptr;

private:
    int m_numero;
};

// ---- template ---------------------------------------------------------------

}  // namespace rubricanto::ui

#include "ui/ErroreGenerale.h"

namespace rubricanto::ui {

template <typename Mittente, typename Segnale, typename Gestore>
void FinestraProcedura::Collega(Mittente* mittente, Segnale segnale, Gestore gestore) {
    ui::Collega(dialoghi(), this, mittente, segnale, std::move(gestore));
}

// The captions of the five phases, with the current one marked.
QString DidascaliaFase(int fase, bool corrente);

}  // namespace rubricanto::ui
