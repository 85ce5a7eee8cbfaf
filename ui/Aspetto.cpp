#include "ui/Aspetto.h"

#include "core/traduzione.h"
#include "ui/Accessibilita.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QToolButton>

static void CaricaRisorse() { Q_INIT_RESOURCE(rubricanto); }

namespace rubricanto::ui {

namespace {

constexpr char kConFuoco[] = "rubricanto_cornice_fuoco";

QColor Leggibile(const QColor& colore, const QPalette& tavolozza, double minimo) {
    // Readable on the window around the control and on the box's own fill.
    const QColor c = ColoreLeggibile(colore, tavolozza.color(QPalette::Window), minimo);
    return ColoreLeggibile(c, tavolozza.color(QPalette::Base), minimo);
}

}  // namespace

StileProgramma::StileProgramma(QStyle* base)
    : QProxyStyle(base != nullptr ? base : QStyleFactory::create(QStringLiteral("Fusion"))) {
    m_fusion = baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void StileProgramma::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opzione, QPainter* pittore,
                                   const QWidget* widget) const {
    QProxyStyle::drawPrimitive(elemento, opzione, pittore, widget);
    const bool indicatore = elemento == PE_IndicatorCheckBox || elemento == PE_IndicatorRadioButton;
    if (!m_fusion || !indicatore || !(opzione->state & State_Enabled)) return;
    // Fusion's outline again, on the same line, in a readable colour: the
    // highlight while the keyboard's focus is there, as Fusion has it.
    const QPalette& p = opzione->palette;
    const bool fuoco = (opzione->state & State_HasFocus) && (opzione->state & State_KeyboardFocusChange);
    const QColor contorno = fuoco ? p.color(QPalette::Highlight).darker(125)
                                  : p.color(QPalette::Window).darker(elemento == PE_IndicatorCheckBox ? 140 : 150);
    pittore->save();
    pittore->setRenderHint(QPainter::Antialiasing, true);
    pittore->setBrush(Qt::NoBrush);
    pittore->setPen(QPen(Leggibile(contorno, p, ContrastoDisegnato)));
    const QRect r = opzione->rect;
    if (elemento == PE_IndicatorCheckBox) {
        pittore->translate(0.5, 0.5);
        pittore->drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        const qreal raggio = (r.width() + (r.width() + 1) % 2) / 2.0 - 1;
        pittore->drawEllipse(QPointF(r.center() + QPoint(1, 1)), raggio, raggio);
    }
    pittore->restore();
}

void StileProgramma::drawControl(ControlElement elemento, const QStyleOption* opzione, QPainter* pittore,
                                 const QWidget* widget) const {
    QProxyStyle::drawControl(elemento, opzione, pittore, widget);
    if (elemento != CE_ShapedFrame || widget == nullptr || !widget->property(kConFuoco).toBool() ||
        !(opzione->state & State_HasFocus))
        return;
    // The frame's own line, in the palette's highlight made readable.
    pittore->save();
    pittore->setPen(QPen(ColoreLeggibile(opzione->palette.color(QPalette::Highlight),
                                         opzione->palette.color(QPalette::Window), ContrastoMinimo)));
    pittore->setBrush(Qt::NoBrush);
    pittore->drawRect(opzione->rect.adjusted(0, 0, -1, -1));
    pittore->restore();
}

QStyle* NuovaBaseStile() {
    const QStyle* attuale = QApplication::style();
    if (const auto* nostro = qobject_cast<const StileProgramma*>(attuale)) attuale = nostro->baseStyle();
    QStyle* base = QStyleFactory::create(attuale->name());
    return base != nullptr ? base : QStyleFactory::create(QStringLiteral("Fusion"));
}

void MostraFuoco(QWidget* controllo) { controllo->setProperty(kConFuoco, true); }

void InizializzaRisorse() {
    static const bool fatto = [] {
        CaricaRisorse();
        return true;
    }();
    (void)fatto;
}

QFont FontProgramma() {
    // A condensed face at 10 pixels fits the longest captions in the sizes
    // the windows give them (the bold phase line in 230 pixels, the
    // subdirectory option in its 130-pixel box, the save window's notes).
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(10);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void PreparaApplicazione(QApplication& app, bool stileScelto) {
    InizializzaRisorse();
    // The windows are laid out at fixed places for a compact style: Fusion,
    // with the desktop's palette, unless the user chose a style.
    if (!stileScelto) QApplication::setStyle(new StileProgramma);
    app.setFont(FontProgramma());
    PreparaAccessibilita();
    app.setWindowIcon(Icona(QStringLiteral("icona")));
}

QPixmap Immagine(const QString& nome, QSize dimensione, qreal scala, const QList<QPair<QString, QString>>& testi) {
    InizializzaRisorse();
    QFile file(QStringLiteral(":/rubricanto/") + nome + QStringLiteral(".svg"));
    QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    for (const auto& [scritto, detto] : testi)
        svg.replace(QByteArray(">") + scritto.toHtmlEscaped().toUtf8() + '<',
                    QByteArray(">") + detto.toHtmlEscaped().toUtf8() + '<');
    QSvgRenderer disegno(svg);
    QPixmap immagine((QSizeF(dimensione) * scala).toSize());
    immagine.fill(Qt::transparent);
    if (disegno.isValid()) {
        QPainter pittore(&immagine);
        pittore.setRenderHint(QPainter::Antialiasing);
        disegno.render(&pittore);
    }
    immagine.setDevicePixelRatio(scala);
    return immagine;
}

QIcon Icona(const QString& nome) {
    // Drawn once per run; the lists ask for the same few pictures often.
    // Kept to the very end (never destroyed after the application object).
    static auto* const disegnate = new QHash<QString, QIcon>;
    if (const auto it = disegnate->constFind(nome); it != disegnate->constEnd()) return it.value();
    QIcon icona;
    for (const int lato : {16, 32})
        for (const qreal scala : {1.0, 2.0}) icona.addPixmap(Immagine(nome, QSize(lato, lato), scala));
    disegnate->insert(nome, icona);
    return icona;
}

QString Q(std::string_view testo) { return QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size())); }

std::string S(const QString& testo) { return testo.toStdString(); }

QString NomeCampo(const QListWidgetItem* voce) {
    const QVariant nome = voce->data(RuoloNomeCampo);
    return nome.isValid() ? nome.toString() : voce->text();
}

std::string Tradotto(std::string_view testo) { return Traduci(CONTESTO_MOTORE, testo); }

QString QTradotto(std::string_view testo) { return Q(Tradotto(testo)); }

QLabel* NuovaEtichetta(QWidget* padre, const char* nome, const QString& testo, QPoint posizione) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(QLatin1String(nome));
    l->adjustSize();
    l->move(posizione);
    return l;
}

QLabel* NuovaEtichetta(QWidget* padre, const char* nome, const QString& testo, const QRect& posto) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(QLatin1String(nome));
    l->setGeometry(posto);
    return l;
}

QPushButton* NuovoPulsante(QWidget* padre, const char* nome, const QString& testo, const QString& suggerimento,
                           const QRect& posto, const QString& icona) {
    auto* b = new QPushButton(testo, padre);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(suggerimento);
    b->setGeometry(posto);
    // Enter and the keypad's Enter press the button that has the focus, in
    // the wizard's plain windows as in its dialogs.
    b->setAutoDefault(true);
    if (!icona.isEmpty()) {
        b->setIcon(Icona(icona));
        b->setIconSize(QSize(16, 16));
    }
    return b;
}

QToolButton* NuovoPulsanteRapido(QWidget* padre, const char* nome, const QString& suggerimento, const QRect& posto,
                                 const QString& icona) {
    auto* b = new PulsanteRapido(padre);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(suggerimento);
    b->setGeometry(posto);
    if (!icona.isEmpty()) {
        b->setIcon(Icona(icona));
        b->setIconSize(QSize(16, 16));
    }
    return b;
}

QLineEdit* NuovaCasella(QWidget* padre, const char* nome, const QString& suggerimento, const QRect& posto) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nome));
    e->setToolTip(suggerimento);
    e->setGeometry(posto);
    return e;
}

QCheckBox* NuovaSpunta(QWidget* padre, const char* nome, const QString& testo, const QString& suggerimento,
                       const QRect& posto) {
    auto* c = new QCheckBox(testo, padre);
    c->setObjectName(QLatin1String(nome));
    c->setToolTip(suggerimento);
    c->setGeometry(posto);
    return c;
}

QFrame* NuovoPannello(QWidget* padre, const char* nome, const QRect& posto) {
    auto* p = new QFrame(padre);
    p->setObjectName(QLatin1String(nome));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    p->setGeometry(posto);
    return p;
}

}  // namespace rubricanto::ui
