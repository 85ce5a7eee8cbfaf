// The windows as a keyboard user and a screen reader meet them: every
// control named and reached with Tab in the order it is seen, the picture
// buttons pressed from the keyboard with a focus frame, each window's role.

#include "support/prova.h"
#include "ui/Accessibilita.h"
#include "ui/Aspetto.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

QString NomeAccessibile(QObject* oggetto) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(oggetto);
    return i != nullptr ? i->text(QAccessible::Name) : QString();
}

// A control the user works: pressed, typed in, chosen from, or a link.
bool Interattivo(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const ui::EtichettaCliccabile*>(w);
}

// The interactive controls of a window that are not inner parts of
// another one (the scroll bars of a list, the edit box of a combo box).
QList<QWidget*> Controlli(QWidget& finestra) {
    QList<QWidget*> r;
    for (QWidget* w : finestra.findChildren<QWidget*>()) {
        if (!Interattivo(w) || !w->isVisible()) continue;
        bool interno = false;
        for (QWidget* p = w->parentWidget(); p != nullptr && p != &finestra; p = p->parentWidget())
            interno = interno || Interattivo(p);
        if (!interno) r << w;
    }
    return r;
}

// A read-only box that takes no focus only shows a value.
bool SoloVisualizza(const QWidget* w) {
    const auto* casella = qobject_cast<const QLineEdit*>(w);
    return casella != nullptr && casella->isReadOnly() && w->focusPolicy() == Qt::NoFocus;
}

// Tab stops at one radio button of a group, the arrows go to the others.
bool GruppoNelGiro(const QWidget* w, const QStringList& giro) {
    const auto* radio = qobject_cast<const QRadioButton*>(w);
    if (radio == nullptr || !radio->autoExclusive()) return false;
    for (const auto* altro : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (giro.contains(altro->objectName())) return true;
    return false;
}

// The control named in the program that holds the focus now.
QWidget* ControlloAlFuoco(QWidget& finestra) {
    QWidget* w = QApplication::focusWidget();
    while (w != nullptr && w != &finestra && (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_")))
        w = w->parentWidget();
    return w;
}

// Shows what the window hides until the user asks for it (the separator,
// the link field, the ID3v2 box, the preview's arrows).
void MostraTutto(QWidget& finestra) {
    for (QWidget* w : finestra.findChildren<QWidget*>())
        if (w->isHidden() && !w->isWindow() && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
            w->show();
}

bool Attiva(QWidget& finestra) {
    finestra.show();
    finestra.activateWindow();
    return QTest::qWaitForWindowActive(&finestra);
}

// Tab from `primo` around the window once: the names of the controls met.
QStringList GiroTab(QWidget& finestra, QWidget* primo) {
    primo->setFocus(Qt::TabFocusReason);
    QStringList giro;
    for (int i = 0; i < 40; ++i) {
        QWidget* w = ControlloAlFuoco(finestra);
        if (w == nullptr) break;
        if (i > 0 && w == primo) break;
        giro << w->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return giro;
}

QWidget* Finestra(ui::ProceduraGuidata& p, const QString& nome) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             &p.FrmMain(), &p.FrmPercorso(), &p.FrmTipoFile(), &p.FrmContenuti(), &p.FrmTipoLista(), &p.FrmCreaLista(),
             &p.FrmSalvaLista(), &p.FrmSceltaDir(), &p.DualListDlg(), &p.FrmAnteprima(), &p.AboutBox()})
        if (w->objectName() == nome) return w;
    return nullptr;
}

// The greatest contrast against `sfondo` of the pixels of `immagine` in
// `zona`, within `bordo` pixels of its edge (0: everywhere in it).
double ContrastoMassimo(const QImage& immagine, const QRect& zona, const QColor& sfondo, int bordo = 0) {
    double massimo = 1;
    const QRect interno = zona.adjusted(bordo, bordo, -bordo, -bordo);
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            if (immagine.rect().contains(x, y) && (bordo == 0 || !interno.contains(x, y)))
                massimo = std::max(massimo, ui::Contrasto(immagine.pixelColor(x, y), sfondo));
    return massimo;
}

// The letter a caption's "&" marks, or nothing.
QChar Mnemonico(const QString& testo) {
    for (qsizetype i = 0; i + 1 < testo.size(); ++i) {
        if (testo.at(i) != QLatin1Char('&')) continue;
        if (testo.at(i + 1) != QLatin1Char('&')) return testo.at(i + 1);
        ++i;
    }
    return {};
}

// Presses Tab until `nome` has the focus; false if it never gets it.
bool TabFino(QWidget& finestra, const char* nome) {
    for (int i = 0; i < 20; ++i) {
        QWidget* w = ControlloAlFuoco(finestra);
        if (w != nullptr && w->objectName() == QLatin1String(nome)) return true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return false;
}

}  // namespace

class TestAccessibilita : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyControlIsNamedAndReachedWithTab_data();
    void everyControlIsNamedAndReachedWithTab();
    void mnemonicsReachTheirFields_data();
    void mnemonicsReachTheirFields();
    void stepThreeWorksFromTheKeyboardAlone();
    void pictureButtonsShowAFocusFrame();
    void theSummaryShowsTheFocusFrame();
    void indicatorsAreReadableOnEveryPalette_data();
    void indicatorsAreReadableOnEveryPalette();
    void chooserOpensFoldersFromTheKeyboard();
};

void TestAccessibilita::initTestCase() {
    // The look the program starts with.
    ui::PreparaApplicazione(*qApp);
}

void TestAccessibilita::everyControlIsNamedAndReachedWithTab_data() {
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<int>("ruolo");
    // The Tab stops in the order they are met, from the first.
    QTest::addColumn<QStringList>("giro");
    const QStringList fine{QStringLiteral("BitBtnHelp"), QStringLiteral("BitBtnCancel"), QStringLiteral("BitBtnPrevious")};
    const auto fase = [&](std::initializer_list<const char*> controlli, const char* avanti = "BitBtnNext") {
        QStringList r{QLatin1String(avanti)};
        for (const char* c : controlli) r << QLatin1String(c);
        return r + fine;
    };
    const int dialogo = QAccessible::Dialog;
    QTest::newRow("start") << "FrmMain" << int(QAccessible::Window) << QStringList{QStringLiteral("BitBtnCrea")};
    QTest::newRow("step 1") << "FrmPercorso" << dialogo
                            << fase({"EdtDirectory", "SpeedBtnPath", "EdtVolume", "ChkBoxSottodir"});
    QTest::newRow("step 2") << "FrmTipoFile" << dialogo << fase({"ComboBoxExt", "RdAlfabetico"});
    QTest::newRow("step 3") << "FrmContenuti" << dialogo
                            << fase({"ChkBoxID3v2", "ChckLstBoxContenuto", "SpeedBtnSelezione", "SpeedBtnLunghezza",
                                     "SpeedBtnOrdine"});
    QTest::newRow("step 4") << "FrmTipoLista" << dialogo
                            << fase({"CmbBoxTipo", "ChckBoxCancella", "ChckBoxIntestazione", "EdtSeparatore"});
    QTest::newRow("step 5") << "FrmCreaLista" << dialogo << fase({"MmRiepilogo"}, "BitBtnFine");
    QTest::newRow("save") << "FrmSalvaLista" << dialogo
                          << QStringList{QStringLiteral("BitBtnSalva"),   QStringLiteral("BitBtnAnteprima"),
                                         QStringLiteral("CmbBoxOutput"),  QStringLiteral("CmbBxLink"),
                                         QStringLiteral("SpeedBtnLink"),  QStringLiteral("BitBtnHelp"),
                                         QStringLiteral("BitBtnCancel"),  QStringLiteral("BitBtnPrevious"),
                                         QStringLiteral("BitBtnEsci")};
    QTest::newRow("chooser") << "FrmSceltaDir" << dialogo
                             << QStringList{QStringLiteral("DirListBox"), QStringLiteral("DriveComboBox"),
                                            QStringLiteral("BitBtnOK"), QStringLiteral("BitBtnCancel")};
    QTest::newRow("order") << "DualListDlg" << dialogo
                           << QStringList{QStringLiteral("SrcList"),    QStringLiteral("IncludeBtn"),
                                          QStringLiteral("IncAllBtn"),  QStringLiteral("ExcludeBtn"),
                                          QStringLiteral("ExAllBtn"),   QStringLiteral("DstList"),
                                          QStringLiteral("BitBtnOk"),   QStringLiteral("BitBtnAnnulla"),
                                          QStringLiteral("BitBtnHelp")};
    QTest::newRow("preview") << "FrmAnteprima" << dialogo
                             << QStringList{QStringLiteral("EdtTrova"),    QStringLiteral("EdtPagina"),
                                            QStringLiteral("SGAnteprima"), QStringLiteral("SpeedBtnFirst"),
                                            QStringLiteral("SpeedBtnPrev"), QStringLiteral("BitBtnChiudi"),
                                            QStringLiteral("SpeedBtnNext"), QStringLiteral("SpeedBtnLast")};
    QTest::newRow("about") << "AboutBox" << dialogo
                           << QStringList{QStringLiteral("LblWww"), QStringLiteral("LblSmtp"), QStringLiteral("BtnOK")};
}

void TestAccessibilita::everyControlIsNamedAndReachedWithTab() {
    QFETCH(QString, finestra);
    QFETCH(int, ruolo);
    QFETCH(QStringList, giro);
    Mago m;
    QWidget* f = Finestra(*m.procedura, finestra);
    QVERIFY(f);
    // Both lists of the order dialog filled, so all four arrows work.
    m.procedura->DualListDlg().Riempi({QStringLiteral("Nome file")}, {QStringLiteral("Dimensione")});
    // The preview on a middle page, where every paging control works.
    for (int i = 0; i < 100; ++i) m.procedura->archivio().listaCreata.Aggiungi("riga " + std::to_string(i));
    const auto nascondi = qScopeGuard([f] { f->hide(); });
    QVERIFY(Attiva(*f));
    MostraTutto(*f);
    if (f == &m.procedura->FrmAnteprima()) m.procedura->FrmAnteprima().MostraPagina(2);

    // The window: its role, and its title as its name.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), ruolo);
    QCOMPARE(iface->text(QAccessible::Name), f->windowTitle());

    // Every control and picture has a name; a control a label names has
    // the label's text.
    const QList<QWidget*> controlli = Controlli(*f);
    QVERIFY(!controlli.isEmpty());
    for (QWidget* w : controlli)
        if (!qobject_cast<QMenuBar*>(w))
            QVERIFY2(!NomeAccessibile(w).trimmed().isEmpty(), qPrintable(w->objectName() + QStringLiteral(" senza nome")));
    for (QLabel* l : f->findChildren<QLabel*>()) {
        if (!l->pixmap().isNull())
            QVERIFY2(!NomeAccessibile(l).isEmpty(), qPrintable(l->objectName() + QStringLiteral(" senza nome")));
        if (l->buddy() != nullptr) QCOMPARE(NomeAccessibile(l->buddy()), QString(l->text()).remove(u'&'));
    }
    // Panels are panes that group controls, not frames of windows.
    for (QFrame* pannello : f->findChildren<QFrame*>())
        if (pannello->metaObject() == &QFrame::staticMetaObject)
            QCOMPARE(QAccessible::queryAccessibleInterface(pannello)->role(), QAccessible::Pane);
    if (auto* menu = f->findChild<QMenuBar*>()) {
        QAccessibleInterface* barra = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(barra->childCount(), menu->actions().size());
        for (int i = 0; i < barra->childCount(); ++i) QVERIFY(!barra->child(i)->text(QAccessible::Name).isEmpty());
    }

    // Tab goes round the controls in the order they are seen, and misses
    // none but the menu bar (Alt and the mnemonics reach it) and boxes that
    // only show a value.
    const QStringList giroFatto = GiroTab(*f, Trova<QWidget>(*f, giro.front().toLatin1().constData()));
    QCOMPARE(giroFatto, giro);
    for (QWidget* w : controlli)
        if (!qobject_cast<QMenuBar*>(w) && !SoloVisualizza(w))
            QVERIFY2(giroFatto.contains(w->objectName()) || GruppoNelGiro(w, giroFatto),
                     qPrintable(w->objectName() + QStringLiteral(" fuori dal giro")));
}

void TestAccessibilita::mnemonicsReachTheirFields_data() {
    QTest::addColumn<Lingua>("lingua");
    QTest::addColumn<QString>("finestra");
    // "CONTROL LETTER FIELD": a label and the field it names, or a check
    // box or radio button (its own field); in Italian and in English, whose
    // letters are chosen again for its words.
    QTest::addColumn<QStringList>("campi");
    struct Riga {
        const char* nome;
        const char* finestra;
        QStringList italiano;
        QStringList inglese;
    };
    const auto L = [](std::initializer_list<const char*> voci) {
        QStringList r;
        for (const char* v : voci) r << QString::fromLatin1(v);
        return r;
    };
    const Riga righe[] = {
        // Its button and its menu.
        {"start", "FrmMain", {}, {}},
        {"step 1", "FrmPercorso",
         L({"LblDirectory D EdtDirectory", "LblVolume V EdtVolume", "ChkBoxSottodir n ChkBoxSottodir"}),
         L({"LblDirectory S EdtDirectory", "LblVolume V EdtVolume", "ChkBoxSottodir u ChkBoxSottodir"})},
        {"step 2", "FrmTipoFile",
         L({"LblDirectory E ComboBoxExt", "RdAlfabetico O RdAlfabetico", "RdDirectory d RdDirectory"}),
         L({"LblDirectory e ComboBoxExt", "RdAlfabetico A RdAlfabetico", "RdDirectory f RdDirectory"})},
        {"step 3", "FrmContenuti", L({"LblContenuto c ChckLstBoxContenuto", "ChkBoxID3v2 t ChkBoxID3v2"}),
         L({"LblContenuto D ChckLstBoxContenuto", "ChkBoxID3v2 t ChkBoxID3v2"})},
        {"step 4", "FrmTipoLista",
         L({"LblTipo T CmbBoxTipo", "ChckBoxCancella C ChckBoxCancella", "ChckBoxIntestazione n ChckBoxIntestazione",
            "LblSeparatore e EdtSeparatore"}),
         L({"LblTipo t CmbBoxTipo", "ChckBoxCancella r ChckBoxCancella", "ChckBoxIntestazione f ChckBoxIntestazione",
            "LblSeparatore S EdtSeparatore"})},
        {"step 5", "FrmCreaLista", L({"LblRiepilogo R MmRiepilogo"}), L({"LblRiepilogo S MmRiepilogo"})},
        {"save", "FrmSalvaLista", L({"LblTipoOutput T CmbBoxOutput", "LblLink L CmbBxLink"}),
         L({"LblTipoOutput t CmbBoxOutput", "LblLink L CmbBxLink"})},
        {"chooser", "FrmSceltaDir", L({"LblDrive D DriveComboBox"}), L({"LblDrive D DriveComboBox"})},
        {"order", "DualListDlg", L({"SrcLabel S SrcList", "DstLabel D DstList"}),
         L({"SrcLabel S SrcList", "DstLabel D DstList"})},
        {"preview", "FrmAnteprima", L({"LblTrova T EdtTrova", "LblPagina P EdtPagina"}),
         L({"LblTrova F EdtTrova", "LblPagina P EdtPagina"})},
        // Its labels name boxes that only show a value.
        {"about", "AboutBox", {}, {}},
    };
    for (const Riga& r : righe) {
        QTest::addRow("%s, italiano", r.nome) << Lingua::Italiano << QString::fromLatin1(r.finestra) << r.italiano;
        QTest::addRow("%s, inglese", r.nome) << Lingua::Inglese << QString::fromLatin1(r.finestra) << r.inglese;
    }
}

void TestAccessibilita::mnemonicsReachTheirFields() {
    QFETCH(Lingua, lingua);
    QFETCH(QString, finestra);
    QFETCH(QStringList, campi);
    const LinguaProva parla(lingua);
    QVERIFY(parla.installata);
    Mago m;
    for (int i = 0; i < 100; ++i) m.procedura->archivio().listaCreata.Aggiungi("riga " + std::to_string(i));
    QWidget* f = Finestra(*m.procedura, finestra);
    QVERIFY(f);
    const auto nascondi = qScopeGuard([f] { f->hide(); });
    QVERIFY(Attiva(*f));
    MostraTutto(*f);
    if (f == &m.procedura->FrmAnteprima()) m.procedura->FrmAnteprima().MostraPagina(2);

    // Every label that names a field, every check box and radio button is
    // in the table.
    QStringList attesi;
    for (const QString& c : campi) attesi << c.section(QLatin1Char(' '), 0, 0);
    QStringList trovati;
    for (QLabel* l : f->findChildren<QLabel*>())
        if (l->buddy() != nullptr && l->buddy()->focusPolicy() != Qt::NoFocus) trovati << l->objectName();
    for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) trovati << b->objectName();
    attesi.sort();
    trovati.sort();
    QCOMPARE(trovati, attesi);

    // One letter for one control in the window, buttons included; none
    // that reads as another (I, l, 1).
    QMap<QChar, QString> lettere;
    const auto registra = [&](const QString& nome, const QString& testo) {
        const QChar c = Mnemonico(testo);
        if (c.isNull()) return;
        QVERIFY2(!QStringLiteral("Il1|").contains(c), qPrintable(nome + QStringLiteral(": ") + testo));
        QVERIFY2(!lettere.contains(c.toUpper()),
                 qPrintable(nome + QStringLiteral(" e ") + lettere.value(c.toUpper()) + QStringLiteral(": ") + c));
        lettere.insert(c.toUpper(), nome);
    };
    for (QLabel* l : f->findChildren<QLabel*>())
        if (l->buddy() != nullptr) registra(l->objectName(), l->text());
    for (QAbstractButton* b : f->findChildren<QAbstractButton*>()) registra(b->objectName(), b->text());
    for (QAction* a : f->findChildren<QAction*>()) registra(a->objectName(), a->text());

    // Alt and the letter move to the field.
    for (const QString& c : campi) {
        const QStringList parti = c.split(QLatin1Char(' '));
        auto* controllo = Trova<QWidget>(*f, parti.at(0).toLatin1().constData());
        const QString testo = qobject_cast<QLabel*>(controllo) ? qobject_cast<QLabel*>(controllo)->text()
                                                               : qobject_cast<QAbstractButton*>(controllo)->text();
        QCOMPARE(QString(Mnemonico(testo)), parti.at(1));
        // From another control of the window.
        f->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        if (ControlloAlFuoco(*f) != nullptr && ControlloAlFuoco(*f)->objectName() == parti.at(2))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(ControlloAlFuoco(*f) == nullptr || ControlloAlFuoco(*f)->objectName() != parti.at(2));
        const auto tasto = static_cast<Qt::Key>(Qt::Key_A + (parti.at(1).at(0).toUpper().unicode() - 'A'));
        QTest::keyClick(QApplication::focusWidget(), tasto, Qt::AltModifier);
        QTRY_VERIFY2(ControlloAlFuoco(*f) != nullptr && ControlloAlFuoco(*f)->objectName() == parti.at(2),
                     qPrintable(c));
    }
}

void TestAccessibilita::stepThreeWorksFromTheKeyboardAlone() {
    Mago m;
    ui::ProceduraGuidata& p = *m.procedura;
    m.imp().Scrivi(chiavi::FASE2_CREAELENCO, "TRUE");
    m.imp().Scrivi(chiavi::FASE2_TIPOFILE, "*.txt;");
    ui::TFrmContenuti& f = p.FrmContenuti();
    QVERIFY(Attiva(f));
    auto* lista = Trova<QListWidget>(f, "ChckLstBoxContenuto");
    auto* selezione = Trova<QToolButton>(f, "SpeedBtnSelezione");

    // "Seleziona tutto" with Space; its name follows its tooltip.
    QCOMPARE(NomeAccessibile(selezione), QStringLiteral("Seleziona tutto"));
    QVERIFY(TabFino(f, "SpeedBtnSelezione"));
    QTest::keyClick(selezione, Qt::Key_Space);
    for (int i = 0; i < lista->count(); ++i) QCOMPARE(lista->item(i)->checkState(), Qt::Checked);
    QCOMPARE(NomeAccessibile(selezione), QStringLiteral("Deseleziona tutto"));

    // "Campi fissi" with Space: the question, then a width for each field.
    m.dialoghi().RispondiSi();
    for (int i = 0; i < lista->count(); ++i) m.dialoghi().RispondiInput(QString::number(20 + i));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(ControlloAlFuoco(f)->objectName(), QStringLiteral("SpeedBtnLunghezza"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(m.dialoghi().RisposteAvanzate(), 0);
    QCOMPARE(NomeAccessibile(Trova<QToolButton>(f, "SpeedBtnLunghezza")), QStringLiteral("Campi variabili"));

    // The order dialog with Enter, used with the keyboard alone: the first
    // field in use goes back to the source list, Enter confirms.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(ControlloAlFuoco(f)->objectName(), QStringLiteral("SpeedBtnOrdine"));
    QString fuocoSulPulsante;
    QStringList sorgente;
    QuandoModale([&] {
        ui::TDualListDlg& d = p.DualListDlg();
        if (QTest::qWaitForWindowActive(&d) && TabFino(d, "DstList")) {
            // Down and up again: the first item is selected.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            fuocoSulPulsante = ControlloAlFuoco(d)->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            sorgente = d.Sorgente();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!p.DualListDlg().isVisible());
    QCOMPARE(fuocoSulPulsante, QStringLiteral("ExcludeBtn"));
    QCOMPARE(sorgente, QStringList{QStringLiteral("Nome file")});

    // On with Enter on "&Successivo": the new order and the widths stored.
    // (The offscreen platform leaves giving the keyboard back to the program.)
    QVERIFY(Attiva(f));
    QVERIFY(TabFino(f, "BitBtnNext"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m.imp().Leggi(chiavi::FASE3_CONTENUTI), std::string(" Dimensione;Data creazione;Percorso;Volume;"));
    QCOMPARE(m.imp().Leggi(chiavi::FASE3_LUNGHEZZA),
             std::string("Nome file(20);Dimensione(21);Data creazione(22);Percorso(23);Volume(24);"));
    QVERIFY(p.FrmTipoLista().isVisible());
}

void TestAccessibilita::pictureButtonsShowAFocusFrame() {
    Mago m;
    ui::TFrmPercorso& f = m.procedura->FrmPercorso();
    QVERIFY(Attiva(f));
    auto* sfoglia = Trova<QToolButton>(f, "SpeedBtnPath");
    const QImage senza = sfoglia->grab().toImage();
    QVERIFY(TabFino(f, "SpeedBtnPath"));
    const QImage con = sfoglia->grab().toImage();
    QVERIFY(con != senza);
    // A click does not take the focus: for a mouse user nothing changes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QuandoModale([&] { m.procedura->FrmSceltaDir().reject(); });
    QTest::mouseClick(sfoglia, Qt::LeftButton);
    QVERIFY(!sfoglia->hasFocus());
    QCOMPARE(sfoglia->grab().toImage(), senza);
}

void TestAccessibilita::theSummaryShowsTheFocusFrame() {
    Mago m;
    ui::TFrmCreaLista& f = m.procedura->FrmCreaLista();
    QVERIFY(Attiva(f));
    auto* riepilogo = Trova<QPlainTextEdit>(f, "MmRiepilogo");
    const QImage senza = riepilogo->grab().toImage();
    QVERIFY(TabFino(f, "MmRiepilogo"));
    const QImage con = riepilogo->grab().toImage();
    QVERIFY(con != senza);
    // The frame's line, readable on the window.
    const QColor finestra = riepilogo->palette().color(QPalette::Window);
    QVERIFY(ContrastoMassimo(con, QRect(0, 0, 1, con.height()), finestra) >= 3.0);
    QVERIFY(ContrastoMassimo(con, QRect(0, 0, 1, con.height()), finestra) >
            ContrastoMassimo(senza, QRect(0, 0, 1, senza.height()), finestra));
}

void TestAccessibilita::indicatorsAreReadableOnEveryPalette_data() {
    QTest::addColumn<QPalette>("colori");
    QTest::newRow("light") << QApplication::style()->standardPalette();
    QTest::newRow("dark (Adwaita)") << TavolozzaScura();
}

// Every check box and radio button of steps 1 to 4 and the check marks of
// step 3's list, ticked or not: the outline at 3:1 at least against the
// background around it, the mark at 3:1 against the box's fill.
void TestAccessibilita::indicatorsAreReadableOnEveryPalette() {
    QFETCH(QPalette, colori);
    const QPalette prima = QApplication::palette();
    const auto ripristina = qScopeGuard([&] { QApplication::setPalette(prima); });
    // The palette comes before the windows, as the desktop's does.
    QApplication::setPalette(colori);
    Mago m;
    m.imp().Scrivi(chiavi::FASE2_CREAELENCO, "TRUE");
    m.imp().Scrivi(chiavi::FASE2_TIPOFILE, "*.mp3;");
    const QColor finestra = colori.color(QPalette::Window);
    const QColor base = colori.color(QPalette::Base);
    const auto verifica = [&](const QString& nome, double contorno, double segno, bool spuntato) {
        QVERIFY2(contorno >= 3.0, qPrintable(QStringLiteral("%1: contorno %2:1").arg(nome).arg(contorno)));
        if (spuntato) QVERIFY2(segno >= 3.0, qPrintable(QStringLiteral("%1: segno %2:1").arg(nome).arg(segno)));
    };
    int visti = 0;
    for (QWidget* f : std::initializer_list<QWidget*>{&m.procedura->FrmPercorso(), &m.procedura->FrmTipoFile(),
                                                      &m.procedura->FrmContenuti(), &m.procedura->FrmTipoLista()}) {
        QVERIFY(Attiva(*f));
        MostraTutto(*f);
        for (QAbstractButton* b : f->findChildren<QAbstractButton*>()) {
            const bool spunta = qobject_cast<QCheckBox*>(b) != nullptr;
            if (!spunta && qobject_cast<QRadioButton*>(b) == nullptr) continue;
            for (const bool spuntato : {false, true}) {
                if (b->isChecked() != spuntato) b->click();
                QStyleOptionButton opzione;
                opzione.initFrom(b);
                const QRect zona = b->style()->subElementRect(
                    spunta ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opzione, b);
                const QImage immagine = b->grab().toImage();
                verifica(b->objectName() + (spuntato ? QStringLiteral(" spuntato") : QString()),
                         ContrastoMassimo(immagine, zona, finestra, 2),
                         ContrastoMassimo(immagine, zona.adjusted(3, 3, -3, -3), base), spuntato);
                ++visti;
            }
        }
        f->hide();
    }
    // Step 3's list of fields: a check mark on each item.
    ui::TFrmContenuti& passo3 = m.procedura->FrmContenuti();
    QVERIFY(Attiva(passo3));
    auto* lista = Trova<QListWidget>(passo3, "ChckLstBoxContenuto");
    QVERIFY(lista->count() >= 2);
    lista->item(0)->setCheckState(Qt::Unchecked);
    lista->item(1)->setCheckState(Qt::Checked);
    const QImage immagine = lista->viewport()->grab().toImage();
    for (int i = 0; i < 2; ++i) {
        QStyleOptionViewItem opzione;
        opzione.initFrom(lista->viewport());
        opzione.rect = lista->visualItemRect(lista->item(i));
        opzione.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        opzione.text = lista->item(i)->text();
        const QRect zona = lista->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opzione, lista);
        QVERIFY(!zona.isEmpty());
        verifica(lista->item(i)->text(), ContrastoMassimo(immagine, zona, base, 2),
                 ContrastoMassimo(immagine, zona.adjusted(3, 3, -3, -3), base), i == 1);
        ++visti;
    }
    passo3.hide();
    QVERIFY(visti >= 12);
}

void TestAccessibilita::chooserOpensFoldersFromTheKeyboard() {
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("alfa/dentro")));
    QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("beta")));
    Mago m(QStringLiteral("/"), tmp.path(), QStringLiteral("/"));
    ui::TFrmSceltaDir& d = m.procedura->FrmSceltaDir();
    auto* albero = Trova<QTreeWidget>(d, "DirListBox");
    int esito = -1;
    QuandoModale([&] {
        QVERIFY(QTest::qWaitForWindowActive(&d));
        albero->setFocus(Qt::TabFocusReason);
        // Down to "alfa", the first folder under the open one; Space opens it.
        QTest::keyClick(albero, Qt::Key_Down);
        QCOMPARE(albero->currentItem()->text(0), QStringLiteral("alfa"));
        QTest::keyClick(albero, Qt::Key_Space);
        QCOMPARE(d.Directory(), tmp.path() + QStringLiteral("/alfa"));
        QVERIFY(d.isVisible());
        // Enter on a folder opens it too; on the open folder it is "&OK".
        QTest::keyClick(albero, Qt::Key_Down);
        QCOMPARE(albero->currentItem()->text(0), QStringLiteral("dentro"));
        QTest::keyClick(albero, Qt::Key_Return);
        QCOMPARE(d.Directory(), tmp.path() + QStringLiteral("/alfa/dentro"));
        QVERIFY(d.isVisible());
        QTest::keyClick(albero, Qt::Key_Return);
    });
    esito = d.exec();
    QCOMPARE(esito, int(QDialog::Accepted));
    QCOMPARE(d.Directory(), tmp.path() + QStringLiteral("/alfa/dentro"));
}

QTEST_MAIN(TestAccessibilita)
#include "test_Accessibilita.moc"
