// Step 3: the fields, their order and their widths.

#include "support/prova.h"

#include <QScrollBar>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

// A wizard on step 3 after step 2 was confirmed with `maschere`.
struct Fase3 {
    Mago m;
    ui::TFrmContenuti& f = m.procedura->FrmContenuti();
    QListWidget* lista = Trova<QListWidget>(f, "ChckLstBoxContenuto");
    QToolButton* selezione = Trova<QToolButton>(f, "SpeedBtnSelezione");
    QToolButton* lunghezza = Trova<QToolButton>(f, "SpeedBtnLunghezza");
    QCheckBox* id3v2 = Trova<QCheckBox>(f, "ChkBoxID3v2");

    explicit Fase3(const char* maschere = "*.txt") {
        m.procedura->Avvia();
        Clicca(m.procedura->FrmMain(), "BitBtnCrea");
        Trova<QLineEdit>(m.procedura->FrmPercorso(), "EdtDirectory")->setText(QStringLiteral("/"));
        Clicca(m.procedura->FrmPercorso(), "BitBtnNext");
        Trova<QComboBox>(m.procedura->FrmTipoFile(), "ComboBoxExt")->setEditText(QString::fromLatin1(maschere));
        Clicca(m.procedura->FrmTipoFile(), "BitBtnNext");
    }
    QString Chiave(std::string_view k) const { return QString::fromStdString(m.imp().Leggi(k)); }
    QStringList Voci() const {
        QStringList r;
        for (int i = 0; i < lista->count(); ++i)
            r << (lista->item(i)->checkState() == Qt::Checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) +
                     lista->item(i)->text();
        return r;
    }
    void Spunta(std::initializer_list<int> posizioni) {
        for (int i = 0; i < lista->count(); ++i) lista->item(i)->setCheckState(Qt::Unchecked);
        for (int p : posizioni) lista->item(p)->setCheckState(Qt::Checked);
    }
};

}  // namespace

class TestUContenuti : public QObject {
    Q_OBJECT

private slots:
    void firstVisitOffersFieldsByMask();
    void returningKeepsTicksOrderAndWidths();
    void selectAllToggleFollowsItsHint();
    void fixedWidthsAskOneBoxPerTickedField();
    void noToTheQuestionKeepsWidthsVariable();
    void nothingTickedIsRefused();
    void orderDialogSetsOrderAndTicks();
    void orderDialogCancelOrEmptyDestination();
    void id3v2ChoiceOnlyWithTheTenFieldsAndStoredOnNext();
    void id3v2ChoiceIsRememberedAcrossRuns();
    void fullTagsOfOtherFormatsAddAndRemoveTheTagFields();
    void id3v2ChoiceCoversNoOtherControl();
    void threeColumnsFilledFromTheTopDown_data();
    void threeColumnsFilledFromTheTopDown();
};

void TestUContenuti::firstVisitOffersFieldsByMask() {
    {
        Fase3 t("MP3");
        QVERIFY(t.lista && t.selezione && t.lunghezza);
        QCOMPARE(t.f.windowTitle(), QStringLiteral("Scegli il contenuto della lista"));
        QCOMPARE(t.Voci(), (QStringList{QStringLiteral("[x] Nome file"), QStringLiteral("[ ] Dimensione"),
                                        QStringLiteral("[ ] Data creazione"), QStringLiteral("[ ] Percorso"),
                                        QStringLiteral("[ ] Volume"), QStringLiteral("[ ] Titolo"),
                                        QStringLiteral("[ ] Artista"), QStringLiteral("[ ] Album"),
                                        QStringLiteral("[ ] Anno"), QStringLiteral("[ ] Commento")}));
        QCOMPARE(t.selezione->toolTip(), QStringLiteral("Seleziona tutto"));
        QCOMPARE(t.lunghezza->toolTip(), QStringLiteral("Campi fissi"));
        QCOMPARE(Trova<QToolButton>(t.f, "SpeedBtnOrdine")->toolTip(), QStringLiteral("Scegli l'ordine dei dati da inserire"));
        QCOMPARE(t.lista->toolTip(), QStringLiteral("Seleziona i dati da inserire"));
        QCOMPARE(Trova<QLabel>(t.f, "LblContenuto")->text(), QStringLiteral("Informazioni &contenute nella lista"));
        QCOMPARE(t.Chiave(chiavi::FASE2_CREAELENCO), QStringLiteral("FALSE"));
        // Three columns: the tenth field stands right of the first.
        QVERIFY(t.lista->visualItemRect(t.lista->item(9)).x() > t.lista->visualItemRect(t.lista->item(0)).x());
    }
    {
        Fase3 t("mp3;wav");
        QCOMPARE(t.Voci(), (QStringList{QStringLiteral("[x] Nome file"), QStringLiteral("[ ] Dimensione"),
                                        QStringLiteral("[ ] Data creazione"), QStringLiteral("[ ] Percorso"),
                                        QStringLiteral("[ ] Volume")}));
    }
}

void TestUContenuti::returningKeepsTicksOrderAndWidths() {
    Fase3 t;
    t.Spunta({1, 3});
    QVERIFY(Clicca(t.f, "BitBtnPrevious"));
    QVERIFY(Clicca(t.m.procedura->FrmTipoFile(), "BitBtnNext"));  // *.txt; again: no rebuild
    QCOMPARE(t.Voci(), (QStringList{QStringLiteral("[ ] Nome file"), QStringLiteral("[x] Dimensione"),
                                    QStringLiteral("[ ] Data creazione"), QStringLiteral("[x] Percorso"),
                                    QStringLiteral("[ ] Volume")}));
    // With the marker set by hand the list is rebuilt and widths go off.
    t.m.dialoghi().RispondiSi();
    t.m.dialoghi().RispondiInput(QStringLiteral("5"));
    t.m.dialoghi().RispondiInput(QStringLiteral("6"));
    QVERIFY(Clicca(t.f, "SpeedBtnLunghezza"));
    QCOMPARE(t.lunghezza->toolTip(), QStringLiteral("Campi variabili"));
    QVERIFY(Clicca(t.f, "BitBtnCancel"));
    t.m.imp().Scrivi(chiavi::FASE2_CREAELENCO, "TRUE");
    QVERIFY(Clicca(t.m.procedura->FrmMain(), "BitBtnCrea"));
    QVERIFY(Clicca(t.m.procedura->FrmPercorso(), "BitBtnNext"));
    QVERIFY(Clicca(t.m.procedura->FrmTipoFile(), "BitBtnNext"));
    QCOMPARE(t.Voci().first(), QStringLiteral("[x] Nome file"));
    QCOMPARE(t.Voci().filter(QStringLiteral("[x]")).size(), 1);
    QCOMPARE(t.lunghezza->toolTip(), QStringLiteral("Campi fissi"));
    QVERIFY(!t.f.LunghezzaFissa());
    QCOMPARE(t.f.Lunghezze(), QStringLiteral("Dimensione(5);Percorso(6);"));  // kept, unused
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE3_LUNGHEZZA), QStringLiteral("Variabile"));
}

void TestUContenuti::selectAllToggleFollowsItsHint() {
    Fase3 t;
    QVERIFY(Clicca(t.f, "SpeedBtnSelezione"));
    QCOMPARE(t.Voci().filter(QStringLiteral("[x]")).size(), 5);
    QCOMPARE(t.selezione->toolTip(), QStringLiteral("Deseleziona tutto"));
    t.Spunta({});  // by hand: the hint stays
    QCOMPARE(t.selezione->toolTip(), QStringLiteral("Deseleziona tutto"));
    QVERIFY(Clicca(t.f, "SpeedBtnSelezione"));
    QCOMPARE(t.Voci().filter(QStringLiteral("[x]")).size(), 0);
    QCOMPARE(t.selezione->toolTip(), QStringLiteral("Seleziona tutto"));
}

void TestUContenuti::fixedWidthsAskOneBoxPerTickedField() {
    Fase3 t;
    t.Spunta({0, 2, 4});
    DialoghiScriptati& d = t.m.dialoghi();
    d.RispondiSi();
    d.RispondiInput(QStringLiteral("30"));
    d.RispondiInput(std::nullopt);  // cancelled: "10"
    d.RispondiInput(QString());     // empty, as typed
    QString suggerimentoDurante;
    d.durante = [&](const DialoghiScriptati::Mostrato& mo) {
        if (mo.tipo == DialoghiScriptati::Tipo::Domanda) suggerimentoDurante = t.lunghezza->toolTip();
    };
    QVERIFY(Clicca(t.f, "SpeedBtnLunghezza"));
    QCOMPARE(suggerimentoDurante, QStringLiteral("Campi variabili"));
    QVERIFY(d.imprevisti.isEmpty());
    QCOMPARE(d.RisposteAvanzate(), 0);
    QCOMPARE(static_cast<int>(d.mostrati.size()), 4);
    QCOMPARE(d.mostrati[0].testo,
             QStringLiteral("Specificare la lunghezza dei singoli campi in caratteri;\nsaranno visualizzati i campi "
                            "selezionati e per ognuno si\ndovrà inserire il numero di caratteri MASSIMO; "
                            "continuare?\n(premendo NO la lunghezza rimarrà variabile)"));
    const QStringList titoli{QStringLiteral("Lunghezza in caratteri - campo [0]"),
                             QStringLiteral("Lunghezza in caratteri - campo [2]"),
                             QStringLiteral("Lunghezza in caratteri - campo [4]")};
    const QStringList richieste{QStringLiteral("Numero caratteri massimi per \"Nome file\""),
                                QStringLiteral("Numero caratteri massimi per \"Data creazione\""),
                                QStringLiteral("Numero caratteri massimi per \"Volume\"")};
    for (int i = 0; i < 3; ++i) {
        const auto& mo = d.mostrati[static_cast<std::size_t>(i + 1)];
        QCOMPARE(mo.tipo, DialoghiScriptati::Tipo::Input);
        QCOMPARE(mo.titolo, titoli.at(i));
        QCOMPARE(mo.testo, richieste.at(i));
        QCOMPARE(mo.predefinito, QStringLiteral("10"));
    }
    QCOMPARE(t.lunghezza->toolTip(), QStringLiteral("Campi variabili"));
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE3), QStringLiteral("*"));
    QCOMPARE(t.Chiave(chiavi::FASE3_CONTENUTI), QStringLiteral(" Nome file;Data creazione;Volume;"));
    QCOMPARE(t.Chiave(chiavi::FASE3_LUNGHEZZA), QStringLiteral("Nome file(30);Data creazione(10);Volume();"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmTipoLista")});
    // Switching them off again.
    QVERIFY(Clicca(t.m.procedura->FrmTipoLista(), "BitBtnPrevious"));
    QVERIFY(Clicca(t.f, "SpeedBtnLunghezza"));
    QCOMPARE(t.lunghezza->toolTip(), QStringLiteral("Campi fissi"));
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE3_LUNGHEZZA), QStringLiteral("Variabile"));
    QCOMPARE(static_cast<int>(d.mostrati.size()), 4);  // no question the second time
}

void TestUContenuti::noToTheQuestionKeepsWidthsVariable() {
    Fase3 t;
    t.m.dialoghi().RispondiNo();
    QVERIFY(Clicca(t.f, "SpeedBtnLunghezza"));
    QCOMPARE(t.lunghezza->toolTip(), QStringLiteral("Campi fissi"));
    QVERIFY(!t.f.LunghezzaFissa());
    QCOMPARE(t.m.dialoghi().mostrati.size(), std::size_t{1});
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE3_LUNGHEZZA), QStringLiteral("Variabile"));
    QCOMPARE(t.Chiave(chiavi::FASE3_CONTENUTI), QStringLiteral(" Nome file;"));
}

void TestUContenuti::nothingTickedIsRefused() {
    Fase3 t;
    t.Spunta({});
    QVERIFY(Clicca(t.f, "SpeedBtnLunghezza"));
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    const QString msg = QStringLiteral("Attenzione, nessun dato selezionato!");
    QCOMPARE(t.m.dialoghi().Messaggi(), (QStringList{msg, msg}));
    QCOMPARE(t.lunghezza->toolTip(), QStringLiteral("Campi fissi"));
    QVERIFY(!t.m.imp().Presente(chiavi::FASE3));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmContenuti")});
}

void TestUContenuti::orderDialogSetsOrderAndTicks() {
    Fase3 t;
    t.Spunta({0, 1});
    t.m.dialoghi().RispondiSi();
    t.m.dialoghi().RispondiInput(QStringLiteral("20"));
    t.m.dialoghi().RispondiInput(QStringLiteral("8"));
    QVERIFY(Clicca(t.f, "SpeedBtnLunghezza"));
    ui::TDualListDlg& d = t.m.procedura->DualListDlg();
    t.f.move(55, 44);
    QStringList src;
    QStringList dst;
    QPoint posto;
    QuandoModale([&] {
        posto = d.pos();
        src = d.Sorgente();
        dst = d.Destinazione();
        Clicca(d, "ExAllBtn");
        auto* s = Trova<QListWidget>(d, "SrcList");
        s->clearSelection();
        s->findItems(QStringLiteral("Dimensione"), Qt::MatchExactly).front()->setSelected(true);
        Clicca(d, "IncludeBtn");
        s->clearSelection();
        s->findItems(QStringLiteral("Nome file"), Qt::MatchExactly).front()->setSelected(true);
        Clicca(d, "IncludeBtn");
        Clicca(d, "BitBtnOk");
    });
    QVERIFY(Clicca(t.f, "SpeedBtnOrdine"));
    QCOMPARE(posto, QPoint(55, 44));
    QCOMPARE(dst, (QStringList{QStringLiteral("Nome file"), QStringLiteral("Dimensione")}));
    QCOMPARE(src, (QStringList{QStringLiteral("Data creazione"), QStringLiteral("Percorso"), QStringLiteral("Volume")}));
    QCOMPARE(t.Voci(), (QStringList{QStringLiteral("[x] Dimensione"), QStringLiteral("[x] Nome file"),
                                    QStringLiteral("[ ] Data creazione"), QStringLiteral("[ ] Percorso"),
                                    QStringLiteral("[ ] Volume")}));
    QCOMPARE(t.selezione->toolTip(), QStringLiteral("Deseleziona tutto"));
    QVERIFY(t.f.LunghezzaFissa());  // reordering leaves the widths alone
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE3_CONTENUTI), QStringLiteral(" Dimensione;Nome file;"));
    QCOMPARE(t.Chiave(chiavi::FASE3_LUNGHEZZA), QStringLiteral("Nome file(20);Dimensione(8);"));
}

void TestUContenuti::orderDialogCancelOrEmptyDestination() {
    Fase3 t;
    t.Spunta({0, 3});
    ui::TDualListDlg& d = t.m.procedura->DualListDlg();
    const QStringList prima = t.Voci();
    QuandoModale([&] {
        Clicca(d, "ExAllBtn");
        Clicca(d, "BitBtnAnnulla");
    });
    QVERIFY(Clicca(t.f, "SpeedBtnOrdine"));
    QCOMPARE(t.Voci(), prima);
    QuandoModale([&] {
        Clicca(d, "IncAllBtn");
        d.close();  // the closing box
    });
    QVERIFY(Clicca(t.f, "SpeedBtnOrdine"));
    QCOMPARE(t.Voci(), prima);
    QuandoModale([&] {
        Clicca(d, "ExAllBtn");
        Clicca(d, "BitBtnOk");
    });
    QVERIFY(Clicca(t.f, "SpeedBtnOrdine"));
    QCOMPARE(t.Voci(), (QStringList{QStringLiteral("[ ] Data creazione"), QStringLiteral("[ ] Dimensione"),
                                    QStringLiteral("[ ] Nome file"), QStringLiteral("[ ] Percorso"),
                                    QStringLiteral("[ ] Volume")}));
    QCOMPARE(t.selezione->toolTip(), QStringLiteral("Seleziona tutto"));
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.m.dialoghi().Messaggi(), QStringList{QStringLiteral("Attenzione, nessun dato selezionato!")});
}

void TestUContenuti::id3v2ChoiceOnlyWithTheTenFieldsAndStoredOnNext() {
    Fase3 t("MP3");
    QVERIFY(t.id3v2);
    // The caption on two lines.
    QCOMPARE(t.id3v2->text(), QStringLiteral("Leggi i &tag completi\n(ID3v2, FLAC, Ogg, MP4…)"));
    QVERIFY(t.id3v2->isVisible());
    QVERIFY(!t.id3v2->isChecked());
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE3_TAG_COMPLETI), QStringLiteral("FALSE"));

    // Ticked, it is stored on Next, and kept through a new pass of the wizard.
    QVERIFY(Clicca(t.m.procedura->FrmTipoLista(), "BitBtnPrevious"));
    t.id3v2->setChecked(true);
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE3_TAG_COMPLETI), QStringLiteral("TRUE"));
    QVERIFY(Clicca(t.m.procedura->FrmTipoLista(), "BitBtnCancel"));
    QVERIFY(Clicca(t.m.procedura->FrmMain(), "BitBtnCrea"));
    QVERIFY(Clicca(t.m.procedura->FrmPercorso(), "BitBtnNext"));
    QVERIFY(Clicca(t.m.procedura->FrmTipoFile(), "BitBtnNext"));
    QVERIFY(t.f.isVisible() && t.id3v2->isVisible() && t.id3v2->isChecked());

    // Other masks offer five fields: the box goes, and no tag is asked for
    // even though it stays ticked for a later MP3 search.
    QVERIFY(Clicca(t.f, "BitBtnPrevious"));
    Trova<QComboBox>(t.m.procedura->FrmTipoFile(), "ComboBoxExt")->setEditText(QStringLiteral("mp3;wav"));
    QVERIFY(Clicca(t.m.procedura->FrmTipoFile(), "BitBtnNext"));
    QCOMPARE(t.lista->count(), 5);
    QVERIFY(!t.id3v2->isVisible());
    QVERIFY(Clicca(t.f, "BitBtnNext"));
    QCOMPARE(t.Chiave(chiavi::FASE3_TAG_COMPLETI), QStringLiteral("FALSE"));
    QVERIFY(Clicca(t.m.procedura->FrmTipoLista(), "BitBtnPrevious"));
    QVERIFY(Clicca(t.f, "BitBtnPrevious"));
    Trova<QComboBox>(t.m.procedura->FrmTipoFile(), "ComboBoxExt")->setEditText(QStringLiteral("mp3"));
    QVERIFY(Clicca(t.m.procedura->FrmTipoFile(), "BitBtnNext"));
    QVERIFY(t.id3v2->isVisible() && t.id3v2->isChecked());
    QVERIFY(t.m.dialoghi().imprevisti.isEmpty());
}

void TestUContenuti::id3v2ChoiceIsRememberedAcrossRuns() {
    Mago m;
    QSettings& preferenze = m.prova.preferenze;
    const auto casella = [&m] { return Trova<QCheckBox>(m.procedura->FrmContenuti(), "ChkBoxID3v2"); };
    QVERIFY(!casella()->isChecked());
    casella()->setChecked(true);
    preferenze.sync();
    // The configuration file itself holds the choice.
    QCOMPARE(QSettings(preferenze.fileName(), QSettings::IniFormat).value("FASE3_TAG_COMPLETI").toBool(), true);

    // The next run of the program finds it ticked, and the one after that unticked again.
    m.procedura = std::make_unique<ui::ProceduraGuidata>(*m.prova.contesto);
    QVERIFY(casella()->isChecked());
    casella()->setChecked(false);
    m.procedura = std::make_unique<ui::ProceduraGuidata>(*m.prova.contesto);
    QVERIFY(!casella()->isChecked());
    QCOMPARE(preferenze.value("FASE3_TAG_COMPLETI").toBool(), false);

    // A configuration of an older version, with the choice under its old
    // name, is taken over; the new name wins once written, and the old goes.
    preferenze.remove("FASE3_TAG_COMPLETI");
    preferenze.setValue("FASE3_ID3V2", true);
    m.procedura = std::make_unique<ui::ProceduraGuidata>(*m.prova.contesto);
    QVERIFY(casella()->isChecked());
    preferenze.setValue("FASE3_TAG_COMPLETI", false);
    m.procedura = std::make_unique<ui::ProceduraGuidata>(*m.prova.contesto);
    QVERIFY(!casella()->isChecked());
    preferenze.setValue("FASE3_ID3V2", true);
    casella()->setChecked(true);
    QVERIFY(!preferenze.contains("FASE3_ID3V2"));
    QCOMPARE(preferenze.value("FASE3_TAG_COMPLETI").toBool(), true);
}

void TestUContenuti::fullTagsOfOtherFormatsAddAndRemoveTheTagFields() {
    const QStringList cinque = {QStringLiteral("[x] Nome file"), QStringLiteral("[ ] Dimensione"),
                                QStringLiteral("[ ] Data creazione"), QStringLiteral("[ ] Percorso"),
                                QStringLiteral("[ ] Volume")};
    const QStringList dieci =
        cinque + QStringList{QStringLiteral("[ ] Titolo"), QStringLiteral("[ ] Artista"), QStringLiteral("[ ] Album"),
                             QStringLiteral("[ ] Anno"), QStringLiteral("[ ] Commento")};
    {
        // Unticked, a FLAC search offers the five file fields, and the box.
        Fase3 t("*.flac;");
        QVERIFY(t.id3v2->isVisible());
        QVERIFY(!t.id3v2->isChecked());
        QCOMPARE(t.Voci(), cinque);
        // Ticked: the five tag fields after them; the ticks stay.
        t.id3v2->setChecked(true);
        QCOMPARE(t.Voci(), dieci);
        t.Spunta({0, 5, 8});
        QVERIFY(Clicca(t.f, "BitBtnNext"));
        QCOMPARE(t.Chiave(chiavi::FASE3_CONTENUTI), QStringLiteral(" Nome file;Titolo;Anno;"));
        QCOMPARE(t.Chiave(chiavi::FASE3_TAG_COMPLETI), QStringLiteral("TRUE"));
        // Unticked: they go, chosen or not, and so does every mention of them.
        QVERIFY(Clicca(t.m.procedura->FrmTipoLista(), "BitBtnPrevious"));
        t.id3v2->setChecked(false);
        QCOMPARE(t.Voci(), cinque);
        QVERIFY(Clicca(t.f, "BitBtnNext"));
        QCOMPARE(t.Chiave(chiavi::FASE3_CONTENUTI), QStringLiteral(" Nome file;"));
        QCOMPARE(t.Chiave(chiavi::FASE3_TAG_COMPLETI), QStringLiteral("FALSE"));
        QVERIFY(t.m.dialoghi().imprevisti.isEmpty());
    }
    {
        // The only ticked field going leaves nothing ticked: Next refuses.
        Fase3 t("*.m4a;");
        t.id3v2->setChecked(true);
        QCOMPARE(t.Voci(), dieci);
        t.Spunta({6});
        t.id3v2->setChecked(false);
        QCOMPARE(t.Voci(), QStringList(cinque).replaceInStrings(QStringLiteral("[x]"), QStringLiteral("[ ]")));
        QVERIFY(Clicca(t.f, "BitBtnNext"));
        QCOMPARE(t.m.dialoghi().Messaggi(), QStringList{QStringLiteral("Attenzione, nessun dato selezionato!")});
        t.id3v2->setChecked(true);
        // To a mask list of two masks the tag fields and the box go.
        QVERIFY(Clicca(t.f, "BitBtnPrevious"));
        Trova<QComboBox>(t.m.procedura->FrmTipoFile(), "ComboBoxExt")->setEditText(QStringLiteral("m4a;flac"));
        QVERIFY(Clicca(t.m.procedura->FrmTipoFile(), "BitBtnNext"));
        QVERIFY(!t.id3v2->isVisible());
        QCOMPARE(t.Voci(), cinque);
        // For an MP3 search the box changes nothing of the ten fields.
        QVERIFY(Clicca(t.f, "BitBtnPrevious"));
        Trova<QComboBox>(t.m.procedura->FrmTipoFile(), "ComboBoxExt")->setEditText(QStringLiteral("mp3"));
        QVERIFY(Clicca(t.m.procedura->FrmTipoFile(), "BitBtnNext"));
        QCOMPARE(t.Voci(), dieci);
        t.id3v2->setChecked(false);
        QCOMPARE(t.Voci(), dieci);
    }
}

void TestUContenuti::id3v2ChoiceCoversNoOtherControl() {
    Fase3 t("mp3");
    QWidget* pannello = t.id3v2->parentWidget();
    QVERIFY(pannello->rect().contains(t.id3v2->geometry()));
    // Its text fits in the box it was given.
    QVERIFY(t.id3v2->sizeHint().width() <= t.id3v2->width());
    // The step's own controls keep their places, and none is covered.
    const QList<std::pair<const char*, QRect>> posti = {
        {"ChckLstBoxContenuto", QRect(8, 24, 268, 73)},
        {"SpeedBtnSelezione", QRect(282, 24, 23, 22)},
        {"SpeedBtnLunghezza", QRect(282, 49, 23, 22)},
        {"SpeedBtnOrdine", QRect(282, 74, 23, 22)},
    };
    for (const auto& [nome, posto] : posti) {
        QCOMPARE(Trova<QWidget>(t.f, nome)->geometry(), posto);
        QVERIFY2(!posto.intersects(t.id3v2->geometry()), nome);
    }
    auto* etichetta = Trova<QLabel>(t.f, "LblContenuto");
    QCOMPARE(etichetta->pos(), QPoint(8, 8));
    // The text as shown: the "&" of the mnemonic is an underline.
    const QRect testo(etichetta->pos(),
                      etichetta->fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, etichetta->text()).size());
    QVERIFY(!testo.intersects(t.id3v2->geometry()));
}

void TestUContenuti::threeColumnsFilledFromTheTopDown_data() {
    QTest::addColumn<QString>("maschere");
    QTest::addColumn<int>("altezza");  // of the list; 73 as laid out
    QTest::addColumn<int>("colonne");  // the columns the items take
    QTest::newRow("ten fields") << "*.mp3" << 73 << 2;
    QTest::newRow("five fields") << "*.txt" << 73 << 1;
    QTest::newRow("ten fields, a shorter list") << "*.mp3" << 50 << 5;
}

void TestUContenuti::threeColumnsFilledFromTheTopDown() {
    QFETCH(QString, maschere);
    QFETCH(int, altezza);
    QFETCH(int, colonne);
    Fase3 t(maschere.toLatin1().constData());
    QListWidget* l = t.lista;
    QCOMPARE(l->geometry(), QRect(8, 24, 268, 73));
    l->resize(268, altezza);
    QCoreApplication::processEvents();
    const QRect vista = l->viewport()->rect();
    const int larghezza = (l->width() - 2 * l->frameWidth()) / 3;
    QVERIFY(larghezza > 0);
    // Each item takes a third of the list's inner width and shows its
    // whole name; the first column is filled from the top down as far as
    // the height allows, then the next one.
    QPoint atteso(0, 0);
    int usate = 1;
    for (int i = 0; i < l->count(); ++i) {
        const QRect r = l->visualItemRect(l->item(i));
        QVERIFY2(l->sizeHintForIndex(l->model()->index(i, 0)).width() <= larghezza, qPrintable(l->item(i)->text()));
        QCOMPARE(r.width(), larghezza);
        if (atteso.y() + r.height() > vista.height()) {
            atteso = QPoint(atteso.x() + larghezza, 0);
            ++usate;
        }
        QCOMPARE(r.topLeft(), atteso);
        atteso.ry() += r.height();
    }
    QCOMPARE(usate, colonne);
    // Sideways scrolling only when the items need more than three columns.
    QCOMPARE(l->horizontalScrollBar()->isVisible(), colonne > 3);
    QVERIFY(!l->verticalScrollBar()->isVisible());
}

QTEST_MAIN(TestUContenuti)
#include "test_UContenuti.moc"
