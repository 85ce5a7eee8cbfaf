#include "ui/Accessibilita.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace rubricanto::ui {

namespace {

// The property that holds the role a widget gave itself (ImpostaRuolo).
constexpr char kRuolo[] = "rubricanto_ruolo_accessibile";

// A label that opens what it shows: a link, named by its text, whose press
// action is a click (its signal "Cliccata()").
class LinkAccessibile : public QAccessibleWidget {
public:
    explicit LinkAccessibile(QLabel* etichetta) : QAccessibleWidget(etichetta, QAccessible::Link) {}

    QString text(QAccessible::Text tipo) const override {
        if (tipo == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(tipo);
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& azione) override {
        if (azione == pressAction()) {
            QMetaObject::invokeMethod(widget(), "Cliccata");
            return;
        }
        QAccessibleWidget::doAction(azione);
    }
};

// A combo box named as any other control: by its accessible name or the
// label that names it; its current text is its value. Its children are
// the drop-down list and, when it takes typing, the edit box.
class CasellaCombinataAccessibile : public QAccessibleWidget {
public:
    explicit CasellaCombinataAccessibile(QComboBox* casella) : QAccessibleWidget(casella, QAccessible::ComboBox) {}

    QString text(QAccessible::Text tipo) const override {
        if (tipo == QAccessible::Value) return casella()->currentText();
        return QAccessibleWidget::text(tipo);
    }

    int childCount() const override { return casella()->lineEdit() != nullptr ? 2 : 1; }

    QAccessibleInterface* child(int indice) const override {
        if (indice == 0) return QAccessible::queryAccessibleInterface(casella()->view());
        if (indice == 1 && casella()->lineEdit() != nullptr)
            return QAccessible::queryAccessibleInterface(casella()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* figlio) const override {
        if (figlio == nullptr) return -1;
        if (figlio->object() == casella()->view()) return 0;
        if (casella()->lineEdit() != nullptr && figlio->object() == casella()->lineEdit()) return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        QLineEdit* modifica = casella()->lineEdit();
        if (modifica != nullptr && modifica->rect().contains(modifica->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QAccessible::State state() const override {
        QAccessible::State stato = QAccessibleWidget::state();
        stato.expandable = true;
        stato.expanded = casella()->view()->isVisible();
        stato.editable = casella()->isEditable();
        return stato;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& azione) override {
        if (azione == showMenuAction() || azione == pressAction()) {
            if (casella()->view()->isVisible())
                casella()->hidePopup();
            else
                casella()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(azione);
    }

private:
    QComboBox* casella() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* Fabbrica(const QString& /*classe*/, QObject* oggetto) {
    if (oggetto == nullptr || !oggetto->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(oggetto);
    if (const QVariant ruolo = widget->property(kRuolo); ruolo.isValid()) {
        const auto r = static_cast<QAccessible::Role>(ruolo.toInt());
        auto* etichetta = qobject_cast<QLabel*>(widget);
        if (r == QAccessible::Link && etichetta != nullptr) return new LinkAccessibile(etichetta);
        return new QAccessibleWidget(widget, r);
    }
    if (auto* casella = qobject_cast<QComboBox*>(widget)) return new CasellaCombinataAccessibile(casella);
    // A plain panel groups controls: a pane, not the frame of a window as
    // Qt's border role reads on Linux.
    if (widget->metaObject() == &QFrame::staticMetaObject && !widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Pane);
    return nullptr;
}

class TastiAttivazione : public QObject {
public:
    TastiAttivazione(QObject* padre, std::function<bool()> azione) : QObject(padre), m_azione(std::move(azione)) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return QObject::eventFilter(oggetto, evento);
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        const int k = tasto->key();
        const bool attiva = k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter;
        if (!attiva || (tasto->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        return m_azione();
    }

private:
    std::function<bool()> m_azione;
};

// Relative luminance of a colour in the sRGB space.
double Luminanza(const QColor& colore) {
    const auto lineare = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colore.toRgb();
    return 0.2126 * lineare(rgb.redF()) + 0.7152 * lineare(rgb.greenF()) + 0.0722 * lineare(rgb.blueF());
}

QColor Mescola(const QColor& da, const QColor& verso, double quota) {
    const QColor a = da.toRgb();
    const QColor b = verso.toRgb();
    const auto m = [quota](double x, double y) { return x + (y - x) * quota; };
    return QColor::fromRgbF(static_cast<float>(m(a.redF(), b.redF())), static_cast<float>(m(a.greenF(), b.greenF())),
                            static_cast<float>(m(a.blueF(), b.blueF())), a.alphaF());
}

}  // namespace

void ImpostaRuolo(QWidget* widget, QAccessible::Role ruolo) { widget->setProperty(kRuolo, static_cast<int>(ruolo)); }

void PreparaAccessibilita() {
    static const bool fatto = [] {
        QAccessible::installFactory(&Fabbrica);
        return true;
    }();
    (void)fatto;
}

void AttivaDaTastiera(QWidget* vista, std::function<bool()> azione) {
    vista->installEventFilter(new TastiAttivazione(vista, std::move(azione)));
}

QString SenzaMnemonico(const QString& testo) {
    QString r;
    r.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c != QLatin1Char('&')) {
            r += c;
        } else if (i + 1 < testo.size() && testo.at(i + 1) == QLatin1Char('&')) {
            r += c;  // "&&" stands for one "&"
            ++i;
        }
    }
    return r;
}

void NominaDaEtichette(QWidget* finestra) {
    for (QLabel* etichetta : finestra->findChildren<QLabel*>()) {
        QWidget* nominato = etichetta->buddy();
        if (nominato == nullptr || !nominato->accessibleName().isEmpty()) continue;
        const QString nome = SenzaMnemonico(etichetta->text()).simplified();
        nominato->setAccessibleName(nome);
        // The edit box inside a combo box that takes typing says the same.
        if (auto* casella = qobject_cast<QComboBox*>(nominato); casella != nullptr && casella->lineEdit() != nullptr)
            casella->lineEdit()->setAccessibleName(nome);
    }
}

double Contrasto(const QColor& primo, const QColor& secondo) {
    const double a = Luminanza(primo);
    const double b = Luminanza(secondo);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ColoreLeggibile(const QColor& colore, const QColor& sfondo, double minimo) {
    if (Contrasto(colore, sfondo) >= minimo) return colore;
    // Towards white on a dark background, towards black on a light one; in
    // steps, so the colour keeps as much of its hue as the contrast allows.
    const QColor verso = Luminanza(sfondo) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    constexpr int kPassi = 40;
    for (int passo = 1; passo < kPassi; ++passo) {
        const QColor prova = Mescola(colore, verso, static_cast<double>(passo) / kPassi);
        if (Contrasto(prova, sfondo) >= minimo) return prova;
    }
    return verso;
}

QColor ColoreLink(const QPalette& colori) {
    return ColoreLeggibile(colori.color(QPalette::Link), colori.color(QPalette::Window));
}

// ---- PulsanteRapido ---------------------------------------------------------------

PulsanteRapido::PulsanteRapido(QWidget* padre) : QToolButton(padre) {
    // Reached with Tab; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAutoRaise(false);
}

bool PulsanteRapido::event(QEvent* evento) {
    if (evento->type() == QEvent::ToolTipChange) setAccessibleName(toolTip());
    return QToolButton::event(evento);
}

void PulsanteRapido::keyPressEvent(QKeyEvent* evento) {
    // Enter presses the button that has the focus, as it does the wizard's
    // other buttons.
    const bool invio = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (invio && (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        evento->accept();
        return;
    }
    QToolButton::keyPressEvent(evento);
}

}  // namespace rubricanto::ui
