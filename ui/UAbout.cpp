#include "ui/UAbout.h"

#include "core/archivio.h"
#include "ui/Accessibilita.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Desktop.h"
#include "ui/ErroreGenerale.h"
#include "ui/Procedura.h"

#include <QFrame>
#include <QHideEvent>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace rubricanto::ui {

namespace {

// Room around an address for the focus frame, outside its text.
constexpr int kMargineFuoco = 2;

}  // namespace

EtichettaCliccabile::EtichettaCliccabile(const QString& testo, QWidget* padre) : QLabel(testo, padre) {
    ImpostaRuolo(this, QAccessible::Link);
    setFocusPolicy(Qt::TabFocus);
    setContentsMargins(kMargineFuoco, kMargineFuoco, kMargineFuoco, kMargineFuoco);
}

void EtichettaCliccabile::mouseReleaseEvent(QMouseEvent* evento) {
    QLabel::mouseReleaseEvent(evento);
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) emit Cliccata();
}

void EtichettaCliccabile::keyPressEvent(QKeyEvent* evento) {
    const int tasto = evento->key();
    if ((tasto == Qt::Key_Space || tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && !evento->isAutoRepeat() &&
        (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        evento->accept();
        emit Cliccata();
        return;
    }
    QLabel::keyPressEvent(evento);
}

void EtichettaCliccabile::paintEvent(QPaintEvent* /*evento*/) {
    QPainter pittore(this);
    QPalette colori = palette();
    colori.setColor(QPalette::WindowText, ColoreLink(colori));
    style()->drawItemText(&pittore, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), colori,
                          isEnabled(), text(), QPalette::WindowText);
    if (!hasFocus()) return;
    QStyleOptionFocusRect cornice;
    cornice.initFrom(this);
    cornice.backgroundColor = colori.color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &cornice, &pittore, this);
}

namespace {

// A read-only box drawn on the window's background, whatever the palette
// and also after the palette changes.
class CasellaSulloSfondo : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    void Adegua() {
        QPalette colori = palette();
        if (colori.color(QPalette::Base) == colori.color(QPalette::Window)) return;
        colori.setColor(QPalette::Base, colori.color(QPalette::Window));
        setPalette(colori);
    }

protected:
    void changeEvent(QEvent* evento) override {
        QLineEdit::changeEvent(evento);
        if (evento->type() == QEvent::PaletteChange) Adegua();
    }
};

QLineEdit* CasellaInformativa(QWidget* padre, const char* nome, const QString& testo, const QRect& posto) {
    auto* e = new CasellaSulloSfondo(testo, padre);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setGeometry(posto);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    e->Adegua();
    return e;
}

EtichettaCliccabile* Indirizzo(QWidget* padre, const char* nome, const QString& testo, QPoint posizione) {
    auto* l = new EtichettaCliccabile(testo, padre);
    l->setObjectName(QLatin1String(nome));
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    l->adjustSize();
    // The text where the design puts it, the focus frame's room around it.
    l->move(posizione - QPoint(kMargineFuoco, kMargineFuoco));
    return l;
}

}  // namespace

TAboutBox::TAboutBox(Procedura& procedura)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_procedura(procedura) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("Informazioni su..."));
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
    ImgIconaProgramma->setAccessibleName(tr("Icona di Rubricanto"));

    LblNomeProdotto = NuovaEtichetta(p, "LblNomeProdotto", tr("Nome del prodotto"), QPoint(64, 16));
    EdtNomeProdotto = CasellaInformativa(p, "EdtNomeProdotto", QStringLiteral("Rubricanto"), QRect(168, 13, 81, 21));
    LblVersione = NuovaEtichetta(p, "LblVersione", tr("Versione"), QPoint(64, 40));
    EdtVersione = CasellaInformativa(p, "EdtVersione", tr("versione (data)"), QRect(117, 37, 132, 21));
    LblCopyright = NuovaEtichetta(p, "LblCopyright", tr("Copyright"), QPoint(8, 80));
    EdtCopyright = CasellaInformativa(p, "EdtCopyright", QString::fromUtf8(AUTORI), QRect(64, 77, 185, 21));
    LblWeb = NuovaEtichetta(p, "LblWeb", tr("Web"), QPoint(8, 104));
    LblWww = Indirizzo(p, "LblWww", QString::fromUtf8(INDIRIZZO_WEB), QPoint(64, 104));
    LblEmail = NuovaEtichetta(p, "LblEmail", tr("E-mail"), QPoint(8, 128));
    LblSmtp = Indirizzo(p, "LblSmtp", QString::fromUtf8(INDIRIZZO_EMAIL), QPoint(64, 128));

    BtnOK = NuovoPulsante(this, "BtnOK", tr("&OK"), QString(), QRect(122, 180, 75, 25), QStringLiteral("ok"));
    BtnOK->setDefault(true);
    // Each read-only box is named by the label before it.
    LblNomeProdotto->setBuddy(EdtNomeProdotto);
    LblVersione->setBuddy(EdtVersione);
    LblCopyright->setBuddy(EdtCopyright);
    setTabOrder(LblWww, LblSmtp);
    setTabOrder(LblSmtp, BtnOK);

    Dialoghi& d = m_procedura.contesto().dialoghi;
    Collega(d, this, BtnOK, &QPushButton::clicked, [this] { accept(); });
    Collega(d, this, LblWww, &EtichettaCliccabile::Cliccata, [this] { LblWwwClick(); });
    Collega(d, this, LblSmtp, &EtichettaCliccabile::Cliccata, [this] { LblSmtpClick(); });
}

void TAboutBox::FormShow() {
    EdtVersione->setText(Q(VERSIONE));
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
