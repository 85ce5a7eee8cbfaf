// Every caption whole: in every window, at the design's size with the
// shipped font, in Italian and in English, no text is wider or taller than
// the room its control gives it. CTest runs this program at the scales 1,
// 1.5 and 2 (QT_SCALE_FACTOR).

#include "support/prova.h"
#include "core/elenco_file.h"
#include "ui/Aspetto.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

// The part of `w`'s rectangle that its parents let show, in its own
// coordinates.
QRect Visibile(const QWidget* w, QRect r) {
    QPoint scarto(0, 0);
    for (const QWidget* c = w; !c->isWindow(); c = c->parentWidget()) {
        scarto += c->pos();
        r &= c->parentWidget()->rect().translated(-scarto);
    }
    return r;
}

QString Testo(const QString& didascalia) { return QString(didascalia).remove(u'&'); }

// The size the lines of `testo` need in `font`.
QSize Bisogno(const QFont& font, const QString& testo) {
    const QFontMetrics m(font);
    int larghezza = 0;
    const QStringList righe = testo.split(u'\n');
    for (const QString& riga : righe) larghezza = std::max(larghezza, m.horizontalAdvance(riga));
    return {larghezza, static_cast<int>(righe.size()) * m.lineSpacing() - m.leading()};
}

// What is cut in the window, one line each ("control: needs W×H, has W×H").
class Controllo {
public:
    void Guarda(const QWidget* w, const QString& testo, QSize bisogno, QRect spazio) {
        const QRect visibile = Visibile(w, spazio);
        if (testo.isEmpty() || (bisogno.width() <= visibile.width() && bisogno.height() <= visibile.height())) return;
        tagliati << QStringLiteral("%1 \"%2\": servono %3x%4, ci sono %5x%6")
                        .arg(w->objectName(), testo)
                        .arg(bisogno.width())
                        .arg(bisogno.height())
                        .arg(visibile.width())
                        .arg(visibile.height());
    }
    QStringList tagliati;
};

void Etichetta(Controllo& c, const QLabel* l) {
    if (l->text().isEmpty() || !l->pixmap().isNull()) return;
    const QRect spazio = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    QSize bisogno = Bisogno(l->font(), Testo(l->text()));
    if (l->wordWrap()) {
        // Broken into lines at its own width: what matters is the height.
        bisogno = QFontMetrics(l->font()).boundingRect(spazio, Qt::TextWordWrap | l->alignment(), l->text()).size();
        bisogno.setWidth(std::min(bisogno.width(), spazio.width()));
    }
    c.Guarda(l, l->text(), bisogno, spazio);
}

void Spunta(Controllo& c, const QAbstractButton* b, QStyle::SubElement contenuto) {
    QStyleOptionButton opzione;
    opzione.initFrom(b);
    opzione.text = b->text();
    opzione.icon = b->icon();
    opzione.iconSize = b->iconSize();
    const QRect spazio = b->style()->subElementRect(contenuto, &opzione, b);
    c.Guarda(b, b->text(), Bisogno(b->font(), Testo(b->text())), spazio);
}

void Pulsante(Controllo& c, const QPushButton* b) {
    QStyleOptionButton opzione;
    opzione.initFrom(b);
    opzione.text = b->text();
    opzione.icon = b->icon();
    opzione.iconSize = b->iconSize();
    if (b->isDefault() || b->autoDefault()) opzione.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect spazio = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opzione, b);
    QSize bisogno = Bisogno(b->font(), Testo(b->text()));
    // The picture and 4 pixels stand before the caption.
    if (!b->icon().isNull()) bisogno.rwidth() += b->iconSize().width() + 4;
    c.Guarda(b, b->text(), bisogno, spazio);
}

void PulsanteRapido(Controllo& c, const QToolButton* b) {
    if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
    const int cornice = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    c.Guarda(b, b->text(), Bisogno(b->font(), b->text()), b->rect().adjusted(cornice, cornice, -cornice, -cornice));
}

void Gruppo(Controllo& c, const QGroupBox* g) {
    QStyleOptionGroupBox opzione;
    opzione.initFrom(g);
    opzione.text = g->title();
    opzione.textAlignment = g->alignment();
    opzione.lineWidth = 1;
    opzione.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect titolo = g->style()->subControlRect(QStyle::CC_GroupBox, &opzione, QStyle::SC_GroupBoxLabel, g);
    // The title's place must hold the title and lie inside the box.
    c.Guarda(g, g->title(), Bisogno(g->font(), Testo(g->title())), titolo & g->rect());
}

// A read-only box that takes no focus shows a caption-like value.
void Casella(Controllo& c, const QLineEdit* e) {
    if (!e->isReadOnly() || e->focusPolicy() != Qt::NoFocus) return;
    QStyleOptionFrame opzione;
    opzione.initFrom(e);
    opzione.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opzione, e) : 0;
    opzione.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    const QMargins margini = e->textMargins();
    // Qt keeps 2 pixels on either side of the text inside the frame.
    const QRect spazio = e->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &opzione, e)
                             .adjusted(margini.left() + 2, margini.top(), -margini.right() - 2, -margini.bottom());
    c.Guarda(e, e->text(), Bisogno(e->font(), e->text()), spazio);
}

// Each item of a drop-down list shown in the box's text field.
void Tendina(Controllo& c, const QComboBox* box) {
    if (box->isEditable()) return;
    QStyleOptionComboBox opzione;
    opzione.initFrom(box);
    opzione.editable = false;
    opzione.frame = box->hasFrame();
    opzione.subControls = QStyle::SC_All;
    QRect campo = box->style()->subControlRect(QStyle::CC_ComboBox, &opzione, QStyle::SC_ComboBoxEditField, box);
    for (int i = 0; i < box->count(); ++i) {
        QRect spazio = campo;
        if (!box->itemIcon(i).isNull()) spazio.setLeft(spazio.left() + box->iconSize().width() + 4);
        c.Guarda(box, box->itemText(i), Bisogno(box->font(), box->itemText(i)), spazio);
    }
}

// Each item of a list as its delegate draws it (check mark, text) in the
// cell the list gives it.
void Lista(Controllo& c, const QListWidget* lista) {
    for (int i = 0; i < lista->count(); ++i) {
        const QModelIndex indice = lista->model()->index(i, 0);
        QStyleOptionViewItem opzione;
        opzione.initFrom(lista);
        opzione.font = lista->font();
        opzione.fontMetrics = QFontMetrics(lista->font());
        opzione.widget = lista;
        opzione.decorationSize = lista->iconSize().isValid() ? lista->iconSize() : QSize(16, 16);
        const QSize bisogno = lista->itemDelegate()->sizeHint(opzione, indice);
        c.Guarda(lista, lista->item(i)->text(), bisogno, lista->visualRect(indice).translated(lista->viewport()->pos()));
    }
}

void Verifica(Controllo& c, QWidget& finestra) {
    for (QWidget* w : finestra.findChildren<QWidget*>()) {
        if (w->isWindow()) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) Etichetta(c, l);
        if (auto* b = qobject_cast<QCheckBox*>(w)) Spunta(c, b, QStyle::SE_CheckBoxContents);
        if (auto* b = qobject_cast<QRadioButton*>(w)) Spunta(c, b, QStyle::SE_RadioButtonContents);
        if (auto* b = qobject_cast<QPushButton*>(w)) Pulsante(c, b);
        if (auto* b = qobject_cast<QToolButton*>(w)) PulsanteRapido(c, b);
        if (auto* g = qobject_cast<QGroupBox*>(w)) Gruppo(c, g);
        if (auto* e = qobject_cast<QLineEdit*>(w)) Casella(c, e);
        if (auto* t = qobject_cast<QComboBox*>(w)) Tendina(c, t);
        if (auto* l = qobject_cast<QListWidget*>(w)) Lista(c, l);
    }
}

}  // namespace

class TestTestiInteri : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingIsCut_data();
    void nothingIsCut();
};

void TestTestiInteri::initTestCase() {
    // The look the program starts with.
    ui::PreparaApplicazione(*qApp);
}

void TestTestiInteri::nothingIsCut_data() { RigheLingue(); }

void TestTestiInteri::nothingIsCut() {
    QFETCH(Lingua, lingua);
    const LinguaProva parla(lingua);
    QVERIFY(parla.installata);
    Mago m;
    ui::ProceduraGuidata& p = *m.procedura;
    // Every field offered (the list of step 3 holds all ten before its
    // first showing), every field a link can be put on, both order lists full.
    QStringList campi;
    QStringList etichette;
    for (const auto nome : NOMI_CAMPI) {
        campi << ui::Q(nome);
        etichette << ui::QTradotto(nome);
    }
    p.DualListDlg().Riempi(campi, {});
    const qreal scala = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;

    QStringList tagliati;
    for (QWidget* f : std::initializer_list<QWidget*>{
             &p.FrmMain(), &p.FrmPercorso(), &p.FrmTipoFile(), &p.FrmContenuti(), &p.FrmTipoLista(), &p.FrmCreaLista(),
             &p.FrmSalvaLista(), &p.FrmSceltaDir(), &p.DualListDlg(), &p.FrmAnteprima(), &p.AboutBox()}) {
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCOMPARE(f->devicePixelRatioF(), scala);
        QCOMPARE(QFontInfo(f->font()).family(), QStringLiteral("DejaVu Sans Condensed"));
        // What shows only on the user's request shows here too.
        for (QWidget* w : f->findChildren<QWidget*>())
            if (w->isHidden() && !w->isWindow() && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
                w->show();
        if (auto* link = Trova<QComboBox>(*f, "CmbBxLink")) link->addItems(etichette);
        Controllo c;
        Verifica(c, *f);
        for (const QString& t : c.tagliati) tagliati << f->objectName() + QStringLiteral(": ") + t;
        f->hide();
    }
    QVERIFY2(tagliati.isEmpty(), qPrintable(QStringLiteral("\n") + tagliati.join(u'\n')));
}

QTEST_MAIN(TestTestiInteri)
#include "test_TestiInteri.moc"
