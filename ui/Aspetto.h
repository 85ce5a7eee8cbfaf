#pragma once

// Looks shared by the windows: the font, the pictures shipped as
// resources, and small builders that place a control by its name.

#include <QFont>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QProxyStyle>
#include <QRect>
#include <QString>
#include <string_view>

class QApplication;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidgetItem;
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
// QT_STYLE_OVERRIDE), font, what assistive tools read, window icon. The
// language is set apart (ImpostaLingua, ui/Lingue.h).
void PreparaApplicazione(QApplication& app, bool stileScelto = false);

// The wizard's style: Fusion (or the base given), with the check boxes and
// radio buttons drawn at a contrast of at least 3:1 against their
// background whatever the palette (Fusion draws their outline a shade
// darker than the window, which on a dark palette all but disappears), and
// a focus frame on the controls that ask for one (MostraFuoco).
class StileProgramma : public QProxyStyle {
    Q_OBJECT

public:
    // The least contrast of an indicator's outline and of its mark, as
    // drawn; the colour is chosen for more, as the smoothed edge of a
    // round outline covers no pixel whole.
    static constexpr double ContrastoMinimo = 3.0;
    static constexpr double ContrastoDisegnato = 4.5;

    // Takes `base` over; Fusion when null.
    explicit StileProgramma(QStyle* base = nullptr);

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opzione, QPainter* pittore,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement elemento, const QStyleOption* opzione, QPainter* pittore,
                     const QWidget* widget = nullptr) const override;

private:
    bool m_fusion = false;
};

// A new instance of the style the program's own draws over (Fusion, or the
// one the user chose), for a control that shapes the program's style further.
QStyle* NuovaBaseStile();

// A control that shows no focus frame of its own (a read-only text box)
// shows one, drawn on its frame, when it has the keyboard focus.
void MostraFuoco(QWidget* controllo);

// A picture of the resource file, by its base name ("successivo"); the
// texts drawn in it (an SVG <text> element's whole content) may be given in
// the user's language: each pair is what the picture says, and what to say.
QIcon Icona(const QString& nome);
QPixmap Immagine(const QString& nome, QSize dimensione, qreal scala = 1.0,
                 const QList<QPair<QString, QString>>& testi = {});

// A text of the core (UTF-8) as a QString, and back.
QString Q(std::string_view testo);
std::string S(const QString& testo);
// A source text of the core (a constant marked DA_TRADURRE("Motore", ...))
// in the user's language, as UTF-8 and as a QString.
std::string Tradotto(std::string_view testo);
QString QTradotto(std::string_view testo);

// The role under which an item that shows a field's label in the user's
// language keeps the field's name, as the settings and the lists hold it.
inline constexpr int RuoloNomeCampo = Qt::UserRole + 100;
// An item's field name, or its text when it has none.
QString NomeCampo(const QListWidgetItem* voce);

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
