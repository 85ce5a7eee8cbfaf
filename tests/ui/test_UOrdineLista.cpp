// The field order dialog: moves between the two lists.

#include "support/prova.h"

#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

struct Ordine {
    Mago m;
    ui::TDualListDlg& d = m.procedura->DualListDlg();
    QListWidget* src = Trova<QListWidget>(d, "SrcList");
    QListWidget* dst = Trova<QListWidget>(d, "DstList");

    Ordine(const QStringList& destinazione, const QStringList& sorgente) {
        d.Riempi(destinazione, sorgente);
        d.show();  // FormShow sets the buttons
    }
    ~Ordine() { d.hide(); }

    // "> >> < <<" as "1" (enabled) or "0".
    QString Pulsanti() const {
        QString r;
        for (const char* n : {"IncludeBtn", "IncAllBtn", "ExcludeBtn", "ExAllBtn"})
            r += Trova<QPushButton>(const_cast<ui::TDualListDlg&>(d), n)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return r;
    }
    static QStringList Selezionati(QListWidget* l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->isSelected()) r << l->item(i)->text();
        return r;
    }
    void Seleziona(QListWidget* l, const QStringList& nomi) {
        l->clearSelection();
        for (int i = 0; i < l->count(); ++i)
            if (nomi.contains(l->item(i)->text())) l->item(i)->setSelected(true);
    }
};

const QStringList kDieci{QStringLiteral("Nome file"), QStringLiteral("Dimensione"), QStringLiteral("Data creazione"),
                         QStringLiteral("Percorso"),  QStringLiteral("Volume"),     QStringLiteral("Titolo"),
                         QStringLiteral("Artista"),   QStringLiteral("Album"),      QStringLiteral("Anno"),
                         QStringLiteral("Commento")};

}  // namespace

class TestUOrdineLista : public QObject {
    Q_OBJECT

private slots:
    void openedWithAllFieldsInTheSource();
    void allRightThenAllLeft();
    void selectedItemsReachTheDestinationBottomFirst();
    void includeWithNothingSelectedSelectsTheFirst();
    void selectionFollowsTheFirstMovedPlace();
    void lastSourceItemOutAndBackAgain();
    void doubleClicksAndHelp();
    void doubleClickBelowTheLastItem();
};

void TestUOrdineLista::openedWithAllFieldsInTheSource() {
    Ordine t({}, kDieci);
    QCOMPARE(t.d.windowTitle(), QStringLiteral("Scegli l'ordine degli elementi in lista"));
    QCOMPARE(t.d.Sorgente(),
             (QStringList{QStringLiteral("Album"), QStringLiteral("Anno"), QStringLiteral("Artista"),
                          QStringLiteral("Commento"), QStringLiteral("Data creazione"), QStringLiteral("Dimensione"),
                          QStringLiteral("Nome file"), QStringLiteral("Percorso"), QStringLiteral("Titolo"),
                          QStringLiteral("Volume")}));
    QCOMPARE(t.Pulsanti(), QStringLiteral("1100"));
    QVERIFY(Ordine::Selezionati(t.src).isEmpty());
    QCOMPARE(t.src->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(t.dst->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(Trova<QLabel>(t.d, "SrcLabel")->text(), QStringLiteral("Lista &Sorgente:"));
    QCOMPARE(Trova<QLabel>(t.d, "DstLabel")->text(), QStringLiteral("Lista &Destinazione:"));
    QCOMPARE(Trova<QPushButton>(t.d, "BitBtnHelp")->text(), QStringLiteral("&Help"));
}

void TestUOrdineLista::allRightThenAllLeft() {
    Ordine t({QStringLiteral("Percorso"), QStringLiteral("Nome file")},
             {QStringLiteral("Volume"), QStringLiteral("Dimensione"), QStringLiteral("Data creazione")});
    QCOMPARE(t.Pulsanti(), QStringLiteral("1111"));
    QVERIFY(Clicca(t.d, "IncAllBtn"));
    QCOMPARE(t.d.Destinazione(),
             (QStringList{QStringLiteral("Percorso"), QStringLiteral("Nome file"), QStringLiteral("Data creazione"),
                          QStringLiteral("Dimensione"), QStringLiteral("Volume")}));
    QVERIFY(t.d.Sorgente().isEmpty());
    QCOMPARE(t.Pulsanti(), QStringLiteral("0011"));
    QVERIFY(Clicca(t.d, "ExAllBtn"));
    QCOMPARE(t.d.Sorgente(),
             (QStringList{QStringLiteral("Data creazione"), QStringLiteral("Dimensione"), QStringLiteral("Nome file"),
                          QStringLiteral("Percorso"), QStringLiteral("Volume")}));
    QVERIFY(t.d.Destinazione().isEmpty());
    QCOMPARE(t.Pulsanti(), QStringLiteral("1100"));
}

void TestUOrdineLista::selectedItemsReachTheDestinationBottomFirst() {
    Ordine t({QStringLiteral("Nome file")}, kDieci.mid(1));
    t.Seleziona(t.src, {QStringLiteral("Album"), QStringLiteral("Titolo")});
    QVERIFY(Clicca(t.d, "IncludeBtn"));
    QCOMPARE(t.d.Destinazione(),
             (QStringList{QStringLiteral("Nome file"), QStringLiteral("Titolo"), QStringLiteral("Album")}));
    // Back with "<": each takes its alphabetical place.
    t.Seleziona(t.dst, {QStringLiteral("Titolo"), QStringLiteral("Nome file")});
    QVERIFY(Clicca(t.d, "ExcludeBtn"));
    QCOMPARE(t.d.Destinazione(), QStringList{QStringLiteral("Album")});
    QCOMPARE(t.d.Sorgente(),
             (QStringList{QStringLiteral("Anno"), QStringLiteral("Artista"), QStringLiteral("Commento"),
                          QStringLiteral("Data creazione"), QStringLiteral("Dimensione"), QStringLiteral("Nome file"),
                          QStringLiteral("Percorso"), QStringLiteral("Titolo"), QStringLiteral("Volume")}));
    QCOMPARE(t.d.Sorgente().size() + t.d.Destinazione().size(), 10);  // nothing lost or doubled
}

void TestUOrdineLista::includeWithNothingSelectedSelectsTheFirst() {
    Ordine t({}, {QStringLiteral("Percorso"), QStringLiteral("Dimensione")});
    QVERIFY(Clicca(t.d, "IncludeBtn"));
    QVERIFY(t.d.Destinazione().isEmpty());
    QCOMPARE(Ordine::Selezionati(t.src), QStringList{QStringLiteral("Dimensione")});
    QVERIFY(t.src->hasFocus() || !t.d.isActiveWindow());
}

void TestUOrdineLista::selectionFollowsTheFirstMovedPlace() {
    Ordine t({},
             {QStringLiteral("Album"), QStringLiteral("Anno"), QStringLiteral("Artista"), QStringLiteral("Commento")});
    t.Seleziona(t.src, {QStringLiteral("Anno"), QStringLiteral("Artista")});
    QVERIFY(Clicca(t.d, "IncludeBtn"));
    QCOMPARE(Ordine::Selezionati(t.src), QStringList{QStringLiteral("Commento")});  // now at index 1
    t.Seleziona(t.src, {QStringLiteral("Commento")});
    QVERIFY(Clicca(t.d, "IncludeBtn"));  // the end: the new last item
    QCOMPARE(Ordine::Selezionati(t.src), QStringList{QStringLiteral("Album")});
    QCOMPARE(t.d.Destinazione(),
             (QStringList{QStringLiteral("Artista"), QStringLiteral("Anno"), QStringLiteral("Commento")}));
}

void TestUOrdineLista::lastSourceItemOutAndBackAgain() {
    Ordine t({QStringLiteral("Nome file")}, {QStringLiteral("Volume")});
    t.Seleziona(t.src, {QStringLiteral("Volume")});
    QVERIFY(Clicca(t.d, "IncludeBtn"));
    QCOMPARE(t.Pulsanti(), QStringLiteral("0011"));
    QVERIFY(Ordine::Selezionati(t.src).isEmpty());
    t.Seleziona(t.dst, {QStringLiteral("Nome file")});
    QVERIFY(Clicca(t.d, "ExcludeBtn"));
    QCOMPARE(t.d.Sorgente(), QStringList{QStringLiteral("Nome file")});
    QCOMPARE(Ordine::Selezionati(t.dst), QStringList{QStringLiteral("Volume")});
    QCOMPARE(t.Pulsanti(), QStringLiteral("1111"));
}

void TestUOrdineLista::doubleClicksAndHelp() {
    Ordine t({QStringLiteral("Percorso")}, {QStringLiteral("Volume"), QStringLiteral("Anno")});
    QVERIFY(QTest::qWaitForWindowExposed(&t.d));
    const auto doppio = [](QListWidget* l, int riga) {
        const QPoint p = l->visualItemRect(l->item(riga)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    };
    doppio(t.src, 1);  // "Volume"
    QCOMPARE(t.d.Destinazione(), (QStringList{QStringLiteral("Percorso"), QStringLiteral("Volume")}));
    doppio(t.dst, 0);  // "Percorso"
    QCOMPARE(t.d.Sorgente(), (QStringList{QStringLiteral("Anno"), QStringLiteral("Percorso")}));
    QCOMPARE(t.d.Destinazione(), QStringList{QStringLiteral("Volume")});
    // On an empty list a double click does nothing.
    QVERIFY(Clicca(t.d, "IncAllBtn"));
    QTest::mouseDClick(t.src->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(t.d.Destinazione().size(), 3);
    QVERIFY(Clicca(t.d, "BitBtnHelp"));
    QCOMPARE(t.m.dialoghi().Messaggi(),
             QStringList{QStringLiteral("Qui puoi selezionare gli elementi che\ncompariranno nella lista, e "
                                        "deciderne\nl'ordinamento.")});
}

void TestUOrdineLista::doubleClickBelowTheLastItem() {
    // A double click below the items does what ">" or "<" does; its first
    // click has cleared the selection there, so the first item is selected
    // and nothing moves.
    Ordine t({QStringLiteral("Percorso"), QStringLiteral("Nome file")},
             {QStringLiteral("Volume"), QStringLiteral("Anno"), QStringLiteral("Album")});
    QVERIFY(QTest::qWaitForWindowExposed(&t.d));
    const auto doppioSotto = [](QListWidget* l) {
        const QPoint sotto(20, l->viewport()->height() - 5);
        QVERIFY(!l->indexAt(sotto).isValid());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, sotto);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, sotto);
    };
    t.Seleziona(t.src, {QStringLiteral("Volume")});
    doppioSotto(t.src);
    QCOMPARE(Ordine::Selezionati(t.src), QStringList{QStringLiteral("Album")});
    QCOMPARE(t.d.Destinazione(), (QStringList{QStringLiteral("Percorso"), QStringLiteral("Nome file")}));
    t.Seleziona(t.dst, {QStringLiteral("Nome file")});
    doppioSotto(t.dst);
    QCOMPARE(Ordine::Selezionati(t.dst), QStringList{QStringLiteral("Percorso")});
    QCOMPARE(t.d.Sorgente(), (QStringList{QStringLiteral("Album"), QStringLiteral("Anno"), QStringLiteral("Volume")}));
}

QTEST_MAIN(TestUOrdineLista)
#include "test_UOrdineLista.moc"
