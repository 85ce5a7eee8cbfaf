// Step 4: the list type, the separator and its settling.

#include "support/prova.h"

#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

// A wizard on step 4 (steps 1 to 3 confirmed with their defaults).
struct Fase4 {
    Mago m;
    ui::TFrmTipoLista& f = m.procedura->FrmTipoLista();
    QComboBox* tipo = Trova<QComboBox>(f, "CmbBoxTipo");
    QLineEdit* separatore = Trova<QLineEdit>(f, "EdtSeparatore");

    Fase4() {
        m.procedura->Avvia();
        Clicca(m.procedura->FrmMain(), "BitBtnCrea");
        Trova<QLineEdit>(m.procedura->FrmPercorso(), "EdtDirectory")->setText(QStringLiteral("/"));
        Clicca(m.procedura->FrmPercorso(), "BitBtnNext");
        Clicca(m.procedura->FrmTipoFile(), "BitBtnNext");
        Clicca(m.procedura->FrmContenuti(), "BitBtnNext");
    }
    QString Chiave(std::string_view k) const { return QString::fromStdString(m.imp().Leggi(k)); }
    // The user picks a type (the change handler runs).
    void Scegli(int indice) {
        tipo->setCurrentIndex(indice);
        emit tipo->activated(indice);
    }
    bool SeparatoreVisibile() const {
        auto& w = const_cast<ui::TFrmTipoLista&>(f);
        const bool v = Trova<QLineEdit>(w, "EdtSeparatore")->isVisibleTo(&w);
        if (Trova<QLabel>(w, "LblSeparatore")->isVisibleTo(&w) != v) return !v;  // mixed: report a fault
        if (Trova<QLabel>(w, "LblDescrizione")->isVisibleTo(&w) != v) return !v;
        return v;
    }
};

}  // namespace

class TestUTipoLista : public QObject {
    Q_OBJECT

private slots:
    void firstVisit();
    void separatorSettling_data();
    void separatorSettling();
    void typeChangeShowsAndHidesTheSeparator();
    void hiddenTwoCharacterSeparatorIsStillRefused();
    void fixedWidthsEmptyTheBoxForTheNextVisit();
};

void TestUTipoLista::firstVisit() {
    Fase4 t;
    QCOMPARE(t.f.windowTitle(), QStringLiteral("Scegli il tipo di lista"));
    QStringList voci;
    for (int i = 0; i < t.tipo->count(); ++i) voci << t.tipo->itemText(i);
    QCOMPARE(voci, (QStringList{QStringLiteral("Lista Semplice"), QStringLiteral("Lista Fissa (senza separatore)"),
                                QStringLiteral("Lista Personalizzata (separatore)")}));
    QVERIFY(!t.tipo->isEditable());
    QCOMPARE(t.tipo->currentText(), QStringLiteral("Lista Semplice"));  // chosen on the first showing
    QVERIFY(!t.SeparatoreVisibile());
    QCOMPARE(t.separatore->text(), QStringLiteral("#9"));
    QVERIFY(Trova<QCheckBox>(t.f, "ChckBoxCancella")->isChecked());
    QVERIFY(!Trova<QCheckBox>(t.f, "ChckBoxIntestazione")->isChecked());
    QCOMPARE(Trova<QLabel>(t.f, "LblDescrizione")->text(), QStringLiteral("(#9 = tabulazione)"));
    QCOMPARE(t.tipo->toolTip(), QStringLiteral("Scegli il layout della lista che vuoi creare"));
    QCOMPARE(t.separatore->toolTip(), QStringLiteral("Scegli il tipo di separatore che verrà usato"));
    QCOMPARE(Trova<QLabel>(t.f, "PnlFase")->text(), QStringLiteral("FASE 4"));
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE4), QStringLiteral("*"));
    QCOMPARE(t.Chiave(chiavi::FASE4_TIPOLISTA), QStringLiteral("Lista Semplice"));
    QCOMPARE(t.Chiave(chiavi::FASE4_CANCELLALISTA), QStringLiteral("TRUE"));
    QCOMPARE(t.Chiave(chiavi::FASE4_INTESTAZIONE), QStringLiteral("FALSE"));
    QCOMPARE(t.Chiave(chiavi::FASE4_SEPARATORE), QStringLiteral("#9"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});
    QCOMPARE(t.m.procedura->FrmCreaLista().pos(), t.f.pos());
}

void TestUTipoLista::separatorSettling_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("lunghezza");  // FASE3_LUNGHEZZA
    QTest::addColumn<QString>("messaggio");  // empty: accepted
    QTest::addColumn<QString>("casella");    // the box afterwards
    QTest::addColumn<QString>("chiave");     // FASE4_SEPARATORE ("" absent)
    const QString manca = QStringLiteral("Scegliere un tipo di separatore! (lo spazio non è ammesso)");
    const QString lungo = QStringLiteral("Specificare un separatore di un carattere! (lo spazio non è ammesso)");
    const QString var = QStringLiteral("Variabile");
    const QString fisse = QStringLiteral("Nome file(10);");
    QTest::newRow("simple, variable") << 0 << ";" << var << "" << "#9" << "#9";
    QTest::newRow("simple, fixed") << 0 << "#9" << fisse << "" << "" << "";
    QTest::newRow("fixed list, variable") << 1 << ";" << var << "" << "" << "";
    QTest::newRow("custom char") << 2 << ";" << var << "" << ";" << ";";
    QTest::newRow("custom equals") << 2 << "=" << var << "" << "=" << "=";
    QTest::newRow("custom tab") << 2 << "#9" << var << "" << "#9" << "#9";
    QTest::newRow("custom tab blanks") << 2 << "#9   " << var << "" << "#9   " << "#9";
    QTest::newRow("custom fixed widths") << 2 << ";" << fisse << "" << "" << "";
    QTest::newRow("custom space") << 2 << " " << var << manca << " " << "";
    QTest::newRow("custom empty") << 2 << "" << var << manca << "" << "";
    QTest::newRow("custom space semicolon") << 2 << " ;" << var << lungo << " ;" << "";
    QTest::newRow("custom two chars") << 2 << "ab" << var << lungo << "ab" << "";
}

void TestUTipoLista::separatorSettling() {
    QFETCH(int, tipo);
    QFETCH(QString, digitato);
    QFETCH(QString, lunghezza);
    QFETCH(QString, messaggio);
    QFETCH(QString, casella);
    QFETCH(QString, chiave);
    Fase4 t;
    t.m.imp().Scrivi(chiavi::FASE3_LUNGHEZZA, lunghezza.toStdString());
    t.Scegli(tipo);
    t.separatore->setText(digitato);
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.separatore->text(), casella);
    if (messaggio.isEmpty()) {
        QVERIFY(t.m.dialoghi().mostrati.empty());
        QCOMPARE(t.Chiave(chiavi::FASE4_TIPOLISTA), t.tipo->itemText(tipo));
        QCOMPARE(t.Chiave(chiavi::FASE4_SEPARATORE), chiave);
        QCOMPARE(t.m.imp().Presente(chiavi::FASE4_SEPARATORE), !chiave.isEmpty());
        QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});
    } else {
        QCOMPARE(t.m.dialoghi().Messaggi(), QStringList{messaggio});
        QVERIFY(!t.m.imp().Presente(chiavi::FASE4));
        QVERIFY(!t.m.imp().Presente(chiavi::FASE4_TIPOLISTA));
        QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmTipoLista")});
    }
}

void TestUTipoLista::typeChangeShowsAndHidesTheSeparator() {
    Fase4 t;
    t.Scegli(2);
    QVERIFY(t.SeparatoreVisibile());
    t.separatore->setText(QStringLiteral("|"));
    t.Scegli(1);
    QVERIFY(!t.SeparatoreVisibile());
    QCOMPARE(t.separatore->text(), QStringLiteral("|"));  // kept while hidden
    t.Scegli(2);
    QVERIFY(Trova<QCheckBox>(t.f, "ChckBoxIntestazione")->isEnabled());
    Trova<QCheckBox>(t.f, "ChckBoxIntestazione")->setChecked(true);
    Trova<QCheckBox>(t.f, "ChckBoxCancella")->setChecked(false);
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE4_SEPARATORE), QStringLiteral("|"));
    QCOMPARE(t.Chiave(chiavi::FASE4_CANCELLALISTA), QStringLiteral("FALSE"));
    QCOMPARE(t.Chiave(chiavi::FASE4_INTESTAZIONE), QStringLiteral("TRUE"));
    // Back from step 5: the choice is kept and showing does not run the change handler.
    QVERIFY(Clicca(t.m.procedura->FrmCreaLista(), "BitBtnPrevious"));
    QCOMPARE(t.tipo->currentIndex(), 2);
    QVERIFY(t.SeparatoreVisibile());
}

void TestUTipoLista::hiddenTwoCharacterSeparatorIsStillRefused() {
    Fase4 t;
    t.Scegli(2);
    t.separatore->setText(QStringLiteral(";;"));
    t.Scegli(0);
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.m.dialoghi().Messaggi(),
             QStringList{QStringLiteral("Specificare un separatore di un carattere! (lo spazio non è ammesso)")});
    QVERIFY(!t.SeparatoreVisibile());
    t.Scegli(2);
    t.separatore->setText(QStringLiteral(";"));
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE4_SEPARATORE), QStringLiteral(";"));
}

void TestUTipoLista::fixedWidthsEmptyTheBoxForTheNextVisit() {
    Fase4 t;
    t.m.imp().Scrivi(chiavi::FASE3_LUNGHEZZA, "Nome file(12);");
    t.Scegli(2);
    t.separatore->setText(QStringLiteral(";"));
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QVERIFY(!t.m.imp().Presente(chiavi::FASE4_SEPARATORE));
    QVERIFY(Clicca(t.m.procedura->FrmCreaLista(), "BitBtnPrevious"));
    QCOMPARE(t.separatore->text(), QString());
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.m.dialoghi().Messaggi(),
             QStringList{QStringLiteral("Scegliere un tipo di separatore! (lo spazio non è ammesso)")});
    // Help changes nothing.
    QVERIFY(Clicca(t.f, "BitBtnHelp"));
    QCOMPARE(t.m.dialoghi().Messaggi().last(),
             QStringLiteral("Qui selezioni il tipo di lista che sarà\ncreata, e se mantenere la lista precedente."));
    QCOMPARE(t.tipo->currentIndex(), 2);
}

QTEST_MAIN(TestUTipoLista)
#include "test_UTipoLista.moc"
