#pragma once

// The about box: product name, version, authorship and two addresses.

#include <QDialog>
#include <QLabel>
#include <QPoint>

#include <optional>

class QFrame;
class QLineEdit;
class QPushButton;

namespace rubricanto::ui {

class Procedura;

// An address: a label in the palette's link colour (made readable on the
// window's background) that a click of the left mouse button opens, and
// Space or Enter when Tab has brought the focus to it.
class EtichettaCliccabile : public QLabel {
    Q_OBJECT

public:
    EtichettaCliccabile(const QString& testo, QWidget* padre);

signals:
    void Cliccata();

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
};

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(Procedura& procedura);

    static constexpr const char* INDIRIZZO_WEB = "https://rubricanto.example.org/";
    static constexpr const char* INDIRIZZO_EMAIL = "info@rubricanto.example.org";
    static constexpr const char* AUTORI = "© 2003 Gruppo Rubricanto";

    void FormShow();
    void LblWwwClick();
    void LblSmtpClick();

    void setVisible(bool visibile) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    Procedura& m_procedura;
    // Where the box was when it was last hidden (the user may have moved
    // it); nothing before the first showing, which is centred.
    std::optional<QPoint> m_ultimoPosto;
    QFrame* PnlAbout = nullptr;
    QLabel* ImgIconaProgramma = nullptr;
    QLabel* LblNomeProdotto = nullptr;
    QLineEdit* EdtNomeProdotto = nullptr;
    QLabel* LblVersione = nullptr;
    QLineEdit* EdtVersione = nullptr;
    QLabel* LblCopyright = nullptr;
    QLineEdit* EdtCopyright = nullptr;
    QLabel* LblWeb = nullptr;
    EtichettaCliccabile* LblWww = nullptr;
    QLabel* LblEmail = nullptr;
    EtichettaCliccabile* LblSmtp = nullptr;
    QPushButton* BtnOK = nullptr;
};

}  // namespace rubricanto::ui
