#pragma once

// What keyboard users and assistive tools (screen readers) need of the
// windows: the role each window has for them, names for the controls that
// show no text of their own, picture buttons that take the keyboard focus,
// and colours that stay readable on any palette.

#include <QAccessible>
#include <QColor>
#include <QString>
#include <QToolButton>

#include <functional>

class QPalette;
class QWidget;

namespace rubricanto::ui {

// Installs, once, how assistive tools see the wizard: each widget in the
// role it gave itself (ImpostaRuolo), panels as panes, and combo boxes
// named by their labels, as Qt on Linux otherwise names them by their
// current text.
void PreparaAccessibilita();

// The role assistive tools give `widget`, told by the widget itself before
// it is first shown: each window of the wizard a dialog (the start window
// the application's frame), the about box's addresses links (a label with
// the signal "Cliccata()"), step 5's progress a status bar.
void ImpostaRuolo(QWidget* widget, QAccessible::Role ruolo);

// Every control that a label of `finestra` names (the label's buddy) takes
// the label's text as its accessible name, unless it has one already.
void NominaDaEtichette(QWidget* finestra);

// Space, Enter and the keypad's Enter on `vista` run `azione`, the
// keyboard's double click; when it returns false (it had nothing to do) the
// key goes on as if nothing had taken it (Enter then presses the dialog's
// default button).
void AttivaDaTastiera(QWidget* vista, std::function<bool()> azione);

// A caption as it is spoken: without the "&" that marks its mnemonic.
QString SenzaMnemonico(const QString& testo);

// The contrast ratio of two colours (1 to 21), as the Web Content
// Accessibility Guidelines define it.
double Contrasto(const QColor& primo, const QColor& secondo);

// `colore` made lighter or darker, keeping its hue, just enough to reach
// a contrast of `minimo` against `sfondo`; unchanged when it has it.
QColor ColoreLeggibile(const QColor& colore, const QColor& sfondo, double minimo = 4.5);

// The palette's link colour, readable on the palette's window background.
QColor ColoreLink(const QPalette& colori);

// A small picture button. It is a Tab stop (a click does not take the
// focus), Space and Enter press it, the style's focus frame shows when it
// has the focus, and its accessible name is the action its tooltip names,
// also after the tooltip changes.
class PulsanteRapido : public QToolButton {
    Q_OBJECT

public:
    explicit PulsanteRapido(QWidget* padre);

protected:
    bool event(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
};

}  // namespace rubricanto::ui
