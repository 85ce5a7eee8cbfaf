// Step 2: the file masks and the sort order.

#include "support/prova.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

// A wizard on step 2 (step 1 confirmed on "/").
struct Fase2 {
    Mago m;
    ui::TFrmTipoFile& f = m.procedura->FrmTipoFile();
    QComboBox* ext = Trova<QComboBox>(f, "ComboBoxExt");

    Fase2() {
        m.procedura->Avvia();
        Clicca(m.procedura->FrmMain(), "BitBtnCrea");
        Trova<QLineEdit>(m.procedura->FrmPercorso(), "EdtDirectory")->setText(QStringLiteral("/"));
        Clicca(m.procedura->FrmPercorso(), "BitBtnNext");
    }
    QString Chiave(std::string_view k) const { return QString::fromStdString(m.imp().Leggi(k)); }
    // Types a text and confirms; back on step 2 afterwards when it was accepted.
    bool Conferma(const QString& testo) {
        ext->setEditText(testo);
        Clicca(f, "BitBtnNext");
        if (!m.procedura->FrmContenuti().isVisible()) return false;
        Clicca(m.procedura->FrmContenuti(), "BitBtnPrevious");
        return true;
    }
    QStringList Elenco() const {
        QStringList r;
        for (int i = 0; i < ext->count(); ++i) r << ext->itemText(i);
        return r;
    }
};

}  // namespace

class TestUTipoFile : public QObject {
    Q_OBJECT

private slots:
    void frameAndStart();
    void typedMasks_data();
    void typedMasks();
    void dropDownRemembersEachAcceptedListOnce();
    void rebuildMarkerForStepThree();
    void blankBoxShowsMp3AgainAndSortOrder();
    void typingGivesExactlyWhatWasTyped();
};

void TestUTipoFile::frameAndStart() {
    Fase2 t;
    QVERIFY(t.ext);
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmTipoFile")});
    QCOMPARE(t.f.windowTitle(), QStringLiteral("Scegli il tipo di file da ricercare"));
    QCOMPARE(t.ext->currentText(), QStringLiteral("*.*"));
    QCOMPARE(t.ext->count(), 0);
    QVERIFY(t.ext->isEditable());
    QCOMPARE(t.ext->geometry(), QRect(16, 24, 249, 21));
    QCOMPARE(t.ext->toolTip(), QStringLiteral("Seleziona o inserisci l'estensione"));
    auto* gruppo = Trova<QGroupBox>(t.f, "RdGroupOrdinamento");
    QCOMPARE(gruppo->title(), QStringLiteral("Ordinamento lista"));
    QCOMPARE(gruppo->geometry(), QRect(16, 48, 249, 49));
    QVERIFY(Trova<QRadioButton>(t.f, "RdAlfabetico")->isChecked());
    QCOMPARE(Trova<QRadioButton>(t.f, "RdDirectory")->text(), QStringLiteral("Ordine per &directory"));
    QCOMPARE(Trova<QLabel>(t.f, "PnlFase")->text(), QStringLiteral("FASE 2"));
    QVERIFY(Trova<QLabel>(t.f, "LblFase2")->font().bold());
    QCOMPARE(OrdineTab(t.f).mid(0, 3), (QStringList{QStringLiteral("BitBtnNext"), QStringLiteral("ComboBoxExt"),
                                                    QStringLiteral("RdAlfabetico")}));
    QVERIFY(Clicca(t.f, "BitBtnHelp"));
    QCOMPARE(t.m.dialoghi().Messaggi(),
             QStringList{QStringLiteral("Qui imposti che tipo di file ricercare\nspecificandone una estensione (es: "
                                        "*.mp3),\ne l'ordinamento della lista.\nSeparare le estensioni con \";\" per "
                                        "ricerche\nmultiple.")});
}

void TestUTipoFile::typedMasks_data() {
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("risultato");  // the box's text afterwards
    QTest::addColumn<QString>("messaggio");  // empty when accepted
    const QString errata = QStringLiteral("Attenzione, l'estensione dei file da ricercare non è corretta!");
    const QString manca = QStringLiteral("Attenzione, l'estensione dei file da ricercare non è specificata!");
    QTest::newRow("MP3") << "MP3" << "*.mp3;" << QString();
    QTest::newRow("two masks") << "*.MP3;*.Wav" << "*.mp3;*.wav;" << QString();
    QTest::newRow("blanks") << "mp3 ; wav ; " << "*.mp3;*.wav;" << QString();
    QTest::newRow("lone star") << " * " << "*.*;" << QString();
    QTest::newRow("star dot star") << "*.*" << "*.*;" << QString();
    QTest::newRow("dot mp3") << ".mp3" << "*..mp3;" << QString();
    QTest::newRow("star mp3") << "*mp3" << "*.*mp3;" << QString();
    QTest::newRow("empty piece") << "mp3;;wav" << "mp3;;wav" << errata;
    QTest::newRow("lone semicolon") << ";" << ";" << errata;
    QTest::newRow("star dot") << "*." << "*." << errata;
    QTest::newRow("blank") << "   " << "   " << manca;
}

void TestUTipoFile::typedMasks() {
    QFETCH(QString, digitato);
    QFETCH(QString, risultato);
    QFETCH(QString, messaggio);
    Fase2 t;
    t.ext->setEditText(digitato);
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.ext->currentText(), risultato);
    if (messaggio.isEmpty()) {
        QVERIFY(t.m.dialoghi().mostrati.empty());
        QCOMPARE(t.Chiave(chiavi::FASE2), QStringLiteral("*"));
        QCOMPARE(t.Chiave(chiavi::FASE2_TIPOFILE), risultato);
        QCOMPARE(t.Chiave(chiavi::FASE2_ORDINAMENTO), QStringLiteral("Alfabetico"));
        // First pass: step 2 asked for a rebuild, step 3 did it on showing.
        QCOMPARE(t.Chiave(chiavi::FASE2_CREAELENCO), QStringLiteral("FALSE"));
        QCOMPARE(Trova<QListWidget>(t.m.procedura->FrmContenuti(), "ChckLstBoxContenuto")->count(),
                 risultato == QStringLiteral("*.mp3;") ? 10 : 5);
        QCOMPARE(t.Elenco(), QStringList{risultato});
        QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmContenuti")});
    } else {
        QCOMPARE(t.m.dialoghi().Messaggi(), QStringList{messaggio});
        QVERIFY(!t.m.imp().Presente(chiavi::FASE2));
        QVERIFY(!t.m.imp().Presente(chiavi::FASE2_TIPOFILE));
        QCOMPARE(t.ext->count(), 0);
        QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmTipoFile")});
    }
}

void TestUTipoFile::dropDownRemembersEachAcceptedListOnce() {
    Fase2 t;
    QVERIFY(t.Conferma(QStringLiteral("mp3")));
    QVERIFY(t.Conferma(QStringLiteral("*.MP3;")));
    QCOMPARE(t.Elenco(), QStringList{QStringLiteral("*.mp3;")});
    QVERIFY(t.Conferma(QStringLiteral("txt;doc")));
    QVERIFY(!t.Conferma(QStringLiteral(";")));
    QCOMPARE(t.Elenco(), (QStringList{QStringLiteral("*.mp3;"), QStringLiteral("*.txt;*.doc;")}));
    QCOMPARE(t.ext->currentText(), QStringLiteral(";"));
    // Picking an entry puts it in the box.
    t.ext->setCurrentIndex(0);
    QCOMPARE(t.ext->currentText(), QStringLiteral("*.mp3;"));
}

void TestUTipoFile::rebuildMarkerForStepThree() {
    // Step 3 rebuilds its list (only "Nome file" ticked) exactly when step 2
    // was confirmed with the single MP3 mask as the old or the new list.
    Fase2 t;
    ui::TFrmContenuti& f3 = t.m.procedura->FrmContenuti();
    auto* lista = Trova<QListWidget>(f3, "ChckLstBoxContenuto");
    QVERIFY(lista);
    const auto spuntati = [lista] {
        QStringList r;
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->checkState() == Qt::Checked) r << lista->item(i)->text();
        return r;
    };
    struct Passo {
        const char* maschere;
        int campi;
        bool ricostruita;
    };
    const Passo passi[] = {{"txt", 5, true}, {"doc", 5, false}, {"mp3", 10, true},
                           {"txt", 5, true},  {"mp3", 10, true}, {"mp3", 10, true}};
    for (const Passo& p : passi) {
        t.ext->setEditText(QString::fromLatin1(p.maschere));
        QVERIFY(Clicca(t.f, "BitBtnNext"));
        QVERIFY(f3.isVisible());
        QCOMPARE(lista->count(), p.campi);
        QCOMPARE(t.Chiave(chiavi::FASE2_CREAELENCO), QStringLiteral("FALSE"));
        if (p.ricostruita)
            QCOMPARE(spuntati(), QStringList{QStringLiteral("Nome file")});
        else
            QCOMPARE(spuntati(), (QStringList{QStringLiteral("Nome file"), QStringLiteral("Percorso")}));
        lista->item(3)->setCheckState(Qt::Checked);  // "Percorso"
        QVERIFY(Clicca(f3, "BitBtnPrevious"));
    }
}

void TestUTipoFile::blankBoxShowsMp3AgainAndSortOrder() {
    Fase2 t;
    t.ext->setEditText(QStringLiteral("  "));
    QVERIFY(Clicca(t.f, "BitBtnPrevious"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmPercorso")});
    QVERIFY(Clicca(t.m.procedura->FrmPercorso(), "BitBtnNext"));
    QCOMPARE(t.ext->currentText(), QStringLiteral("*.mp3"));
    Trova<QRadioButton>(t.f, "RdDirectory")->setChecked(true);
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE2_ORDINAMENTO), QStringLiteral("Provenienza"));
    QCOMPARE(t.Chiave(chiavi::FASE2_TIPOFILE), QStringLiteral("*.mp3;"));
    QVERIFY(Clicca(t.m.procedura->FrmContenuti(), "BitBtnCancel"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmMain")});
}

void TestUTipoFile::typingGivesExactlyWhatWasTyped() {
    // An accepted list in the drop-down is never put in place of what is
    // typed, whatever the case.
    Fase2 t;
    QVERIFY(t.Conferma(QStringLiteral("*.mp3;*.wav;")));
    QVERIFY(QTest::qWaitForWindowActive(&t.f));
    t.ext->setFocus();
    QTest::keyClick(t.ext, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t.ext, QStringLiteral("*.MP3"));
    QCOMPARE(t.ext->currentText(), QStringLiteral("*.MP3"));
    QTest::keyClick(t.ext, Qt::Key_Tab);  // leaving the box
    QCOMPARE(t.ext->currentText(), QStringLiteral("*.MP3"));
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE2_TIPOFILE), QStringLiteral("*.mp3;"));
    QCOMPARE(Trova<QListWidget>(t.m.procedura->FrmContenuti(), "ChckLstBoxContenuto")->count(), 10);
    QCOMPARE(t.Elenco(), (QStringList{QStringLiteral("*.mp3;*.wav;"), QStringLiteral("*.mp3;")}));
    // Typed in capitals, an entry of the list stays in capitals when the
    // box is left.
    QVERIFY(Clicca(t.m.procedura->FrmContenuti(), "BitBtnPrevious"));
    t.ext->setFocus();
    QTest::keyClick(t.ext, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t.ext, QStringLiteral("*.MP3;"));
    QTest::keyClick(t.ext, Qt::Key_Tab);
    QCOMPARE(t.ext->currentText(), QStringLiteral("*.MP3;"));
}

QTEST_MAIN(TestUTipoFile)
#include "test_UTipoFile.moc"
