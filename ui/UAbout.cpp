#include "ui/UAbout.h"

#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Desktop.h"
#include "ui/ErroreGenerale.h"
#include "ui/Procedura.h"
#include "ui/UMain.h"

#include <QFrame>
#include <QHideEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

namespace rubricanto::ui {

void EtichettaCliccabile::mouseReleaseEvent(QMouseEvent* evento) {
    QLabel::mouseReleaseEvent(evento);
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) emit Cliccata();
}

namespace {

QLineEdit* CasellaInformativa(QWidget* padre, const char* nome, const QString& testo, const QRect& posto) {
    auto* e = new QLineEdit(testo, padre);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setGeometry(posto);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    QPalette colori = e->palette();
    colori.setColor(QPalette::Base, colori.color(QPalette::Window));
    e->setPalette(colori);
    return e;
}

EtichettaCliccabile* Indirizzo(QWidget* padre, const char* nome, const QString& testo, QPoint posizione) {
    auto* l = new EtichettaCliccabile(testo, padre);
    l->setObjectName(QLatin1String(nome));
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette colori = l->palette();
    colori.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(colori);
    l->setCursor(Qt::PointingHandCursor);
    l->adjustSize();
    l->move(posizione);
    return l;
}

}  // namespace

TAboutBox::TAboutBox(Procedura& procedura)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_procedura(procedura) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Informazioni su..."));
    setFont(FontProgramma());
    setModal(true);
    setFixedSize(312, 213);

    // A lowered outer bevel around a raised inner one, each a line wide:
    // Qt's sunken box draws exactly that pair.
    PnlAbout = new QFrame(this);
    PnlAbout->setObjectName(QStringLiteral("PnlAbout"));
    PnlAbout->setFrameShape(QFrame::Box);
    PnlAbout->setFrameShadow(QFrame::Sunken);
    PnlAbout->setLineWidth(1);
    PnlAbout->setMidLineWidth(0);
    PnlAbout->setGeometry(8, 8, 297, 161);

    QWidget* p = PnlAbout;
    ImgIconaProgramma = new QLabel(p);
    ImgIconaProgramma->setObjectName(QStringLiteral("ImgIconaProgramma"));
    ImgIconaProgramma->setGeometry(8, 8, 41, 41);
    ImgIconaProgramma->setScaledContents(true);
    ImgIconaProgramma->setPixmap(Immagine(QStringLiteral("icona"), QSize(41, 41), 2.0));

    LblNomeProdotto = NuovaEtichetta(p, "LblNomeProdotto", QStringLiteral("Nome del prodotto"), QPoint(64, 16));
    EdtNomeProdotto = CasellaInformativa(p, "EdtNomeProdotto", QStringLiteral("Rubricanto"), QRect(168, 13, 81, 21));
    LblVersione = NuovaEtichetta(p, "LblVersione", QStringLiteral("Versione"), QPoint(64, 40));
    EdtVersione = CasellaInformativa(p, "EdtVersione", QStringLiteral("versione (data)"), QRect(117, 37, 132, 21));
    LblCopyright = NuovaEtichetta(p, "LblCopyright", QStringLiteral("Copyright"), QPoint(8, 80));
    EdtCopyright = CasellaInformativa(p, "EdtCopyright", QString::fromUtf8(AUTORI), QRect(64, 77, 185, 21));
    LblWeb = NuovaEtichetta(p, "LblWeb", QStringLiteral("Web"), QPoint(8, 104));
    LblWww = Indirizzo(p, "LblWww", QString::fromUtf8(INDIRIZZO_WEB), QPoint(64, 104));
    LblEmail = NuovaEtichetta(p, "LblEmail", QStringLiteral("E-mail"), QPoint(8, 128));
    LblSmtp = Indirizzo(p, "LblSmtp", QString::fromUtf8(INDIRIZZO_EMAIL), QPoint(64, 128));

    BtnOK = NuovoPulsante(this, "BtnOK", QStringLiteral("&OK"), QString(), QRect(122, 180, 75, 25), QStringLiteral("ok"));
    BtnOK->setDefault(true);

    Dialoghi& d = m_procedura.contesto().dialoghi;
    Collega(d, this, BtnOK, &QPushButton::clicked, [this] { accept(); });
    Collega(d, this, LblWww, &EtichettaCliccabile::Cliccata, [this] { LblWwwClick(); });
    Collega(d, this, LblSmtp, &EtichettaCliccabile::Cliccata, [this] { LblSmtpClick(); });
}

void TAboutBox::FormShow() {
    EdtVersione->setText(m_procedura.FrmMain().Versione());
    BtnOK->setFocus(Qt::OtherFocusReason);
}

void TAboutBox::setVisible(bool visibile) {
    // Qt centres a dialog that the program has not placed each time it is
    // shown; placed where it was last, it stays there.
    if (visibile && !isVisible() && m_ultimoPosto) move(*m_ultimoPosto);
    QDialog::setVisible(visibile);
}

void TAboutBox::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous()) m_ultimoPosto = pos();
}

void TAboutBox::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous()) Protetto(m_procedura.contesto().dialoghi, this, [this] { FormShow(); });
}

// The result of the request is not looked at: nothing is reported when
// no browser or mail program is there.
void TAboutBox::LblWwwClick() { m_procedura.contesto().desktop.Apri(QUrl(LblWww->text())); }

void TAboutBox::LblSmtpClick() {
    m_procedura.contesto().desktop.Apri(QUrl(QStringLiteral("mailto:") + LblSmtp->text()));
}

}  // namespace rubricanto::ui
