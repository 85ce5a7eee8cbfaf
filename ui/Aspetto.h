#pragma once

// Looks shared by the windows: the font, the pictures shipped as
// resources, and small builders that place a control by its name.

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <string_view>

class QApplication;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace rubricanto::ui {

// Makes the pictures of the resource file available (the library is static).
void InizializzaRisorse();

// The font of every window: small enough that every caption fits the
// sizes the windows are drawn at.
QFont FontProgramma();
// Style (Fusion, unless `stileScelto`: the user chose one with -style or
// QT_STYLE_OVERRIDE), font, what assistive tools read, Italian translations
// of Qt's own texts, window icon.
void PreparaApplicazione(QApplication& app, bool stileScelto = false);

// A picture of the resource file, by its base name ("successivo").
QIcon Icona(const QString& nome);
QPixmap Immagine(const QString& nome, QSize dimensione, qreal scala = 1.0);

// A text of the core (UTF-8) as a QString, and back.
QString Q(std::string_view testo);
std::string S(const QString& testo);

// Builders: each control gets its name, text and place.
QLabel* NuovaEtichetta(QWidget* padre, const char* nome, const QString& testo, QPoint posizione);
QLabel* NuovaEtichetta(QWidget* padre, const char* nome, const QString& testo, const QRect& posto);
// A push button that Enter presses when it has the focus.
QPushButton* NuovoPulsante(QWidget* padre, const char* nome, const QString& testo, const QString& suggerimento,
                           const QRect& posto, const QString& icona = {});
// A small picture button (a Tab stop, named for assistive tools by its
// tooltip).
QToolButton* NuovoPulsanteRapido(QWidget* padre, const char* nome, const QString& suggerimento, const QRect& posto,
                                 const QString& icona);
QLineEdit* NuovaCasella(QWidget* padre, const char* nome, const QString& suggerimento, const QRect& posto);
QCheckBox* NuovaSpunta(QWidget* padre, const char* nome, const QString& testo, const QString& suggerimento,
                       const QRect& posto);
QFrame* NuovoPannello(QWidget* padre, const char* nome, const QRect& posto);

}  // namespace rubricanto::ui
