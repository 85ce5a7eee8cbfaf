// The wizard as a whole: a full pass, the hand-over, cancel, help and close.

#include "support/prova.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

std::vector<std::pair<std::string, std::string>> Chiavi(const Impostazioni& imp) { return imp.Righe(); }

ui::FinestraFase* Fase(ui::ProceduraGuidata& p, int n) {
    switch (n) {
        case 1: return &p.FrmPercorso();
        case 2: return &p.FrmTipoFile();
        case 3: return &p.FrmContenuti();
        case 4: return &p.FrmTipoLista();
        default: return &p.FrmCreaLista();
    }
}

// The one window shown now.
QWidget* Mostrata() {
    QWidget* sola = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->objectName().isEmpty()) {
            if (sola != nullptr) return nullptr;
            sola = w;
        }
    return sola;
}

// What a key pressed now reaches: the focused control of the window shown,
// once the window has the keyboard.
QWidget* Fuoco() {
    QWidget* finestra = Mostrata();
    if (finestra == nullptr || !QTest::qWaitForWindowActive(finestra)) return nullptr;
    return QApplication::focusWidget();
}

QString NomeFuoco() {
    const QWidget* f = Fuoco();
    return f != nullptr ? f->objectName() : QString();
}

// Enter, or the keypad's Enter, on the focused control.
void Invio(bool tastierino) {
    QWidget* f = Fuoco();
    QVERIFY(f);
    if (tastierino)
        QTest::keyClick(f, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(f, Qt::Key_Return);
}

}  // namespace

class TestProcedura : public QObject {
    Q_OBJECT

private slots:
    void windowsAreCreatedOnceAndHidden();
    void wholePassStoresAllNineteenKeys();
    void everyHandOverKeepsTheTopLeftCorner();
    void cancelAndRestartKeepControlsAndKeys();
    void helpChangesNothingInAnyStep();
    void titleBarCloseEndsTheProgram();
    void eachStepMarksItsPhase();
    void uncaughtFailureIsReportedAndTheWindowStays();
    void enterAloneWalksTheWizard();
    void enterInAnEditBoxPressesNothing();
};

void TestProcedura::windowsAreCreatedOnceAndHidden() {
    Mago m;
    QStringList nomi;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->objectName().isEmpty() && w->objectName() != QLatin1String("FrmMain") && w->isVisible()) nomi << w->objectName();
    QVERIFY(nomi.isEmpty());
    // Eleven windows, each one object for the whole run.
    QStringList tutte;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith(QLatin1String("Frm")) || w->objectName() == QLatin1String("DualListDlg") ||
            w->objectName() == QLatin1String("AboutBox"))
            tutte << w->objectName();
    tutte.sort();
    QCOMPARE(tutte, (QStringList{
                        QStringLiteral("AboutBox"), QStringLiteral("DualListDlg"), QStringLiteral("FrmAnteprima"),
                        QStringLiteral("FrmContenuti"), QStringLiteral("FrmCreaLista"), QStringLiteral("FrmMain"),
                        QStringLiteral("FrmPercorso"), QStringLiteral("FrmSalvaLista"), QStringLiteral("FrmSceltaDir"),
                        QStringLiteral("FrmTipoFile"), QStringLiteral("FrmTipoLista")}));
    QCOMPARE(m.procedura->FrmCreaLista().windowTitle(), QStringLiteral("Controlla il riepilogo e crea la lista! "));
    QCOMPARE(m.procedura->FrmSalvaLista().windowTitle(), QStringLiteral("Salva la lista che hai creato"));
    QCOMPARE(m.procedura->FrmAnteprima().windowTitle(), QStringLiteral("Anteprima"));
}

void TestProcedura::wholePassStoresAllNineteenKeys() {
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath(QStringLiteral("musica"));
    const QString musica = tmp.path() + QStringLiteral("/musica");
    Mago m(QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("/"),
           {test::Vol(QStringLiteral("/"), QStringLiteral("Sistema"), {}, Volume::Tipo::Fisso, true),
            test::Vol(tmp.path(), QStringLiteral("Archivio"), {}, Volume::Tipo::Rimovibile, true)});
    ui::ProceduraGuidata& p = *m.procedura;
    p.Avvia();
    QVERIFY(Clicca(p.FrmMain(), "BitBtnCrea"));

    Trova<QLineEdit>(p.FrmPercorso(), "EdtDirectory")->setText(QStringLiteral(" ") + musica + QStringLiteral(" "));
    Trova<QCheckBox>(p.FrmPercorso(), "ChkBoxSottodir")->setChecked(false);
    QVERIFY(Clicca(p.FrmPercorso(), "BitBtnNext"));

    Trova<QComboBox>(p.FrmTipoFile(), "ComboBoxExt")->setEditText(QStringLiteral("MP3"));
    Trova<QRadioButton>(p.FrmTipoFile(), "RdDirectory")->setChecked(true);
    QVERIFY(Clicca(p.FrmTipoFile(), "BitBtnNext"));

    auto* lista = Trova<QListWidget>(p.FrmContenuti(), "ChckLstBoxContenuto");
    QCOMPARE(lista->count(), 10);
    lista->item(5)->setCheckState(Qt::Checked);  // "Titolo"
    lista->item(1)->setCheckState(Qt::Checked);  // "Dimensione"
    m.dialoghi().RispondiSi();
    for (const char* w : {"40", "12", "30"}) m.dialoghi().RispondiInput(QString::fromLatin1(w));
    QVERIFY(Clicca(p.FrmContenuti(), "SpeedBtnLunghezza"));
    QVERIFY(Clicca(p.FrmContenuti(), "BitBtnNext"));

    auto* tipo = Trova<QComboBox>(p.FrmTipoLista(), "CmbBoxTipo");
    tipo->setCurrentIndex(1);
    emit tipo->activated(1);
    Trova<QCheckBox>(p.FrmTipoLista(), "ChckBoxIntestazione")->setChecked(true);
    QVERIFY(Clicca(p.FrmTipoLista(), "BitBtnNext"));

    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});
    QVERIFY(m.dialoghi().imprevisti.isEmpty());
    QCOMPARE(m.dialoghi().Messaggi(), QStringList());
    const std::vector<std::pair<std::string, std::string>> attese = {
        {"FASE0", "*"},
        {"FASE0_DATACREAZIONE", "28/05/2003 14:03:07"},
        {"FASE1", "*"},
        {"FASE1_DIRECTORY", (musica + QStringLiteral("/")).toStdString()},
        {"FASE1_VOLUME", "archivio"},
        {"FASE1_SOTTODIRECTORY", "FALSE"},
        {"FASE2", "*"},
        {"FASE2_TIPOFILE", "*.mp3;"},
        {"FASE2_ORDINAMENTO", "Provenienza"},
        {"FASE2_CREAELENCO", "FALSE"},
        {"FASE3", "*"},
        {"FASE3_CONTENUTI", " Nome file;Dimensione;Titolo;"},
        {"FASE3_LUNGHEZZA", "Nome file(40);Dimensione(12);Titolo(30);"},
        {"FASE3_TAG_COMPLETI", "FALSE"},
        {"FASE4", "*"},
        {"FASE4_TIPOLISTA", "Lista Fissa (senza separatore)"},
        {"FASE4_CANCELLALISTA", "TRUE"},
        {"FASE4_INTESTAZIONE", "TRUE"},
    };
    // Eighteen lines: FASE4_SEPARATORE is absent for a list without
    // separator, and FASE3_ID3V2, the older name of FASE3_TAG_COMPLETI, is never written.
    QCOMPARE(Chiavi(m.imp()), attese);
    QVERIFY(!m.imp().Presente(chiavi::FASE4_SEPARATORE));
    for (const auto k : chiavi::tutte)
        QVERIFY(k == chiavi::FASE4_SEPARATORE || k == chiavi::FASE3_ID3V2 || m.imp().Presente(k));

    // Once more with a separator: all nineteen keys the wizard writes are there.
    QVERIFY(Clicca(p.FrmCreaLista(), "BitBtnPrevious"));
    QVERIFY(Clicca(p.FrmTipoLista(), "BitBtnPrevious"));
    QVERIFY(Clicca(p.FrmContenuti(), "SpeedBtnLunghezza"));  // widths off
    QVERIFY(Clicca(p.FrmContenuti(), "BitBtnNext"));
    tipo->setCurrentIndex(2);
    emit tipo->activated(2);
    Trova<QLineEdit>(p.FrmTipoLista(), "EdtSeparatore")->setText(QStringLiteral(";"));
    QVERIFY(Clicca(p.FrmTipoLista(), "BitBtnNext"));
    for (const auto k : chiavi::tutte) QVERIFY2(k == chiavi::FASE3_ID3V2 || m.imp().Presente(k), k.data());
    QCOMPARE(m.imp().Righe().size(), std::size_t{19});
    QCOMPARE(m.imp().Leggi(chiavi::FASE3_LUNGHEZZA), std::string("Variabile"));
    QCOMPARE(m.imp().Leggi(chiavi::FASE4_SEPARATORE), std::string(";"));
    QCOMPARE(m.imp().Leggi(chiavi::FASE4_TIPOLISTA), std::string("Lista Personalizzata (separatore)"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});
}

void TestProcedura::everyHandOverKeepsTheTopLeftCorner() {
    Mago m;
    ui::ProceduraGuidata& p = *m.procedura;
    p.Avvia();
    Trova<QLineEdit>(p.FrmPercorso(), "EdtDirectory")->setText(QStringLiteral("/"));
    QWidget* corrente = &p.FrmMain();
    const char* avanti[] = {"BitBtnCrea", "BitBtnNext", "BitBtnNext", "BitBtnNext", "BitBtnNext"};
    for (int i = 0; i < 5; ++i) {
        const QPoint posto(30 + 17 * i, 20 + 11 * i);
        corrente->move(posto);
        QVERIFY(Clicca(*corrente, avanti[i]));
        QWidget* prossima = Fase(p, i + 1);
        QCOMPARE(Visibili(), QStringList{prossima->objectName()});
        QCOMPARE(prossima->pos(), posto);
        corrente = prossima;
    }
    // And backwards, each "&Precedente" to the step before.
    for (int i = 5; i >= 2; --i) {
        const QPoint posto(200 - 9 * i, 150 - 7 * i);
        corrente->move(posto);
        QVERIFY(Clicca(*corrente, "BitBtnPrevious"));
        QWidget* prossima = Fase(p, i - 1);
        QCOMPARE(Visibili(), QStringList{prossima->objectName()});
        QCOMPARE(prossima->pos(), posto);
        corrente = prossima;
    }
    // "&Annulla" in step 3 shows the start window where step 3 was, not centred.
    QVERIFY(Clicca(p.FrmPercorso(), "BitBtnNext"));
    QVERIFY(Clicca(p.FrmTipoFile(), "BitBtnNext"));
    p.FrmContenuti().move(222, 111);
    QVERIFY(Clicca(p.FrmContenuti(), "BitBtnCancel"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmMain")});
    QCOMPARE(p.FrmMain().pos(), QPoint(222, 111));
    // Step 5's cancel, and the save window's back and cancel.
    QVERIFY(Clicca(p.FrmMain(), "BitBtnCrea"));
    for (int i = 1; i <= 4; ++i) QVERIFY(Clicca(*Fase(p, i), "BitBtnNext"));
    p.FrmCreaLista().move(13, 14);
    QVERIFY(Clicca(p.FrmCreaLista(), "BitBtnCancel"));
    QCOMPARE(p.FrmMain().pos(), QPoint(13, 14));
    QVERIFY(p.FrmCreaLista().Interrotto());
    Consegna(&p.FrmMain(), &p.FrmSalvaLista());
    p.FrmSalvaLista().move(15, 16);
    QVERIFY(Clicca(p.FrmSalvaLista(), "BitBtnPrevious"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});
    QCOMPARE(p.FrmCreaLista().pos(), QPoint(15, 16));
    Consegna(&p.FrmCreaLista(), &p.FrmSalvaLista());
    p.FrmSalvaLista().move(17, 18);
    QVERIFY(Clicca(p.FrmSalvaLista(), "BitBtnCancel"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmMain")});
    QCOMPARE(p.FrmMain().pos(), QPoint(17, 18));
}

void TestProcedura::cancelAndRestartKeepControlsAndKeys() {
    QTemporaryDir tmp;
    Mago m(tmp.path() + QStringLiteral("/"));
    ui::ProceduraGuidata& p = *m.procedura;
    p.Avvia();
    QVERIFY(Clicca(p.FrmMain(), "BitBtnCrea"));
    Trova<QCheckBox>(p.FrmPercorso(), "ChkBoxSottodir")->setChecked(false);
    for (int i = 1; i <= 3; ++i) QVERIFY(Clicca(*Fase(p, i), "BitBtnNext"));
    const auto prima = Chiavi(m.imp());
    QVERIFY(Clicca(p.FrmTipoLista(), "BitBtnCancel"));
    m.prova.orologio.adesso += 10;
    QVERIFY(Clicca(p.FrmMain(), "BitBtnCrea"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmPercorso")});
    QCOMPARE(Trova<QLineEdit>(p.FrmPercorso(), "EdtDirectory")->text(), tmp.path() + QStringLiteral("/"));
    QCOMPARE(Trova<QLineEdit>(p.FrmPercorso(), "EdtVolume")->text(), QStringLiteral("sistema"));
    QVERIFY(!Trova<QCheckBox>(p.FrmPercorso(), "ChkBoxSottodir")->isChecked());
    auto dopo = Chiavi(m.imp());
    QCOMPARE(dopo.size(), prima.size());
    for (std::size_t i = 0; i < dopo.size(); ++i) {
        QCOMPARE(dopo[i].first, prima[i].first);
        if (dopo[i].first == "FASE0_DATACREAZIONE")
            QCOMPARE(dopo[i].second, std::string("28/05/2003 14:03:17"));
        else
            QCOMPARE(dopo[i].second, prima[i].second);
    }
}

void TestProcedura::helpChangesNothingInAnyStep() {
    Mago m;
    ui::ProceduraGuidata& p = *m.procedura;
    p.Avvia();
    QVERIFY(Clicca(p.FrmMain(), "BitBtnCrea"));
    Trova<QLineEdit>(p.FrmPercorso(), "EdtDirectory")->setText(QStringLiteral("/"));
    for (int i = 1; i <= 5; ++i) {
        ui::FinestraFase& f = *Fase(p, i);
        const auto chiavi = Chiavi(m.imp());
        const int prima = static_cast<int>(m.dialoghi().mostrati.size());
        QVERIFY(Clicca(f, "BitBtnHelp"));
        QCOMPARE(static_cast<int>(m.dialoghi().mostrati.size()), prima + 1);
        const auto& box = m.dialoghi().mostrati.back();
        QCOMPARE(box.tipo, DialoghiScriptati::Tipo::Messaggio);
        QCOMPARE(box.titolo, QStringLiteral("Rubricanto"));
        QVERIFY(!box.testo.contains(QLatin1Char('\r')));
        QCOMPARE(Chiavi(m.imp()), chiavi);
        QCOMPARE(Visibili(), QStringList{f.objectName()});
        if (i < 5) QVERIFY(Clicca(f, "BitBtnNext"));
    }
    QCOMPARE(m.dialoghi().Messaggi().last(),
             QStringLiteral("Una volta letto il riepilogo e deciso\nche le scelte sono corrette, non ti\nresta che creare "
                            "la lista.\nAltrimenti puoi sempre tornare indietro\ne modificare quello che vuoi."));
    Consegna(&p.FrmCreaLista(), &p.FrmSalvaLista());
    QVERIFY(Clicca(p.FrmSalvaLista(), "BitBtnHelp"));
    QCOMPARE(m.dialoghi().Messaggi().last(),
             QStringLiteral("La lista ora è pronta per essere salvata;\nscegli il tipo di file in cui memorizzare\nil "
                            "risultato della tua ricerca e salva il\ntutto dove più ti fa comodo."));
}

void TestProcedura::titleBarCloseEndsTheProgram() {
    Mago m;
    ui::ProceduraGuidata& p = *m.procedura;
    p.Avvia();
    Trova<QLineEdit>(p.FrmPercorso(), "EdtDirectory")->setText(QStringLiteral("/"));
    QVERIFY(Clicca(p.FrmMain(), "BitBtnCrea"));
    QVERIFY(Clicca(p.FrmPercorso(), "BitBtnNext"));
    QVERIFY(p.FrmTipoFile().close());
    QCOMPARE(m.fineRichiesta, 1);
    QVERIFY(m.dialoghi().mostrati.empty());  // no question
    p.FrmSalvaLista().show();
    QVERIFY(p.FrmSalvaLista().close());
    QCOMPARE(m.fineRichiesta, 2);
    // The save window's "&Esci" asks first; only Yes ends.
    p.FrmSalvaLista().show();
    m.dialoghi().RispondiNo();
    QVERIFY(Clicca(p.FrmSalvaLista(), "BitBtnEsci"));
    QCOMPARE(m.fineRichiesta, 2);
    m.dialoghi().RispondiSi();
    QVERIFY(Clicca(p.FrmSalvaLista(), "BitBtnEsci"));
    QCOMPARE(m.fineRichiesta, 3);
    QCOMPARE(m.dialoghi().mostrati.back().testo, QStringLiteral("Si desidera veramente uscire dal programma?"));
}

void TestProcedura::eachStepMarksItsPhase() {
    Mago m;
    for (int n = 1; n <= 5; ++n) {
        ui::FinestraFase& f = *Fase(*m.procedura, n);
        QCOMPARE(f.size(), QSize(312, 213));
        QCOMPARE(Trova<QLabel>(f, "PnlFase")->text(), QStringLiteral("FASE %1").arg(n));
        for (int i = 1; i <= 5; ++i) {
            auto* l = Trova<QLabel>(f, QStringLiteral("LblFase%1").arg(i).toLatin1().constData());
            QVERIFY(l);
            QCOMPARE(l->font().bold(), i == n);
            QCOMPARE(l->text().startsWith(QStringLiteral("-> ")), i == n);
            QCOMPARE(l->text().startsWith(QStringLiteral("- ")), i != n);
        }
        const char* avanti = n < 5 ? "BitBtnNext" : "BitBtnFine";
        QCOMPARE(OrdineTab(f).value(0), QString::fromLatin1(avanti));
        QCOMPARE(Trova<QPushButton>(f, "BitBtnCancel")->toolTip(), QStringLiteral("Annulla la creazione della lista"));
        QCOMPARE(Trova<QPushButton>(f, "BitBtnPrevious")->toolTip(), QStringLiteral("Torna alla fase precedente"));
        QCOMPARE(Trova<QPushButton>(f, "BitBtnHelp")->toolTip(), QStringLiteral("Fornisce aiuto su questa fase"));
    }
    auto* fine = Trova<QPushButton>(m.procedura->FrmCreaLista(), "BitBtnFine");
    QCOMPARE(fine->text(), QStringLiteral("&Fine"));
    QCOMPARE(fine->toolTip(), QStringLiteral("Crea la lista!"));
}

void TestProcedura::uncaughtFailureIsReportedAndTheWindowStays() {
    Mago m;
    ui::ProceduraGuidata& p = *m.procedura;
    p.Avvia();
    QPushButton prova(QStringLiteral("prova"), &p.FrmMain());
    bool dopo = false;
    ui::Collega(m.dialoghi(), &p.FrmMain(), &prova, &QPushButton::clicked, [&] {
        throw ErroreFile("Impossibile scrivere nel file specificato:\r\n/dev/full: spazio esaurito");
        dopo = true;
    });
    prova.click();
    QVERIFY(!dopo);
    QCOMPARE(m.dialoghi().Errori(),
             QStringList{QStringLiteral("Impossibile scrivere nel file specificato:\n/dev/full: spazio esaurito")});
    QCOMPARE(m.dialoghi().mostrati.back().titolo, QStringLiteral("Rubricanto"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmMain")});
    // Not only std::exception: anything thrown stops there.
    ui::Collega(m.dialoghi(), &p.FrmMain(), &prova, &QPushButton::pressed, [] { throw 42; });
    prova.click();
    QCOMPARE(m.dialoghi().Errori().size(), 3);  // pressed reports, clicked reports again
    QCOMPARE(m.dialoghi().Errori().at(1), QStringLiteral("Errore sconosciuto."));
    QCOMPARE(m.fineRichiesta, 0);
}

void TestProcedura::enterAloneWalksTheWizard() {
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("cartella")));
    {
        QFile f(tmp.filePath(QStringLiteral("cartella/brano.mp3")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Step 1 starts on the program's folder.
    Mago m(tmp.filePath(QStringLiteral("cartella")) + QStringLiteral("/"));
    ui::ProceduraGuidata& p = *m.procedura;
    p.Avvia();
    // Each window shown has its forward button focused; Enter (or the
    // keypad's Enter) there leads on, all the way to the save window.
    const QStringList cammino{QStringLiteral("FrmMain:BitBtnCrea"),       QStringLiteral("FrmPercorso:BitBtnNext"),
                              QStringLiteral("FrmTipoFile:BitBtnNext"),   QStringLiteral("FrmContenuti:BitBtnNext"),
                              QStringLiteral("FrmTipoLista:BitBtnNext"),  QStringLiteral("FrmCreaLista:BitBtnFine"),
                              QStringLiteral("FrmSalvaLista:BitBtnSalva")};
    for (int i = 0; i < cammino.size(); ++i) {
        // The list is made on a thread of its own: the save window comes once it is.
        QTRY_COMPARE(Mostrata()->objectName() + QLatin1Char(':') + NomeFuoco(), cammino.at(i));
        if (i + 1 < cammino.size()) Invio(i % 2 == 1);
    }
    QVERIFY(m.dialoghi().mostrati.empty());
    QCOMPARE(m.imp().Leggi(chiavi::FASE2_TIPOFILE), std::string("*.*;"));
    QCOMPARE(m.imp().Leggi(chiavi::FASE3_CONTENUTI), std::string(" Nome file;"));
    QCOMPARE(m.imp().Leggi(chiavi::FASE4_TIPOLISTA), std::string("Lista Semplice"));
    // "&Salva" saves the text file.
    const QString lista = tmp.filePath(QStringLiteral("lista.txt"));
    m.dialoghi().RispondiFile(lista);
    Invio(true);
    QCOMPARE(m.dialoghi().Messaggi(), QStringList{QStringLiteral("Salvataggio effettuato.")});
    QFile salvata(lista);
    QVERIFY(salvata.open(QIODevice::ReadOnly));
    QCOMPARE(salvata.readAll(), QByteArray("brano.mp3\t\r\n"));

    // Back twice with Enter on "&Precedente", reached with Shift+Tab, then
    // on again with Enter alone: a window shown again has its forward
    // button focused, not the button last pressed in it.
    for (const char* finestra : {"FrmCreaLista", "FrmTipoLista"}) {
        for (int i = 0; i < 3 && NomeFuoco() != QStringLiteral("BitBtnPrevious"); ++i)
            QTest::keyClick(Fuoco(), Qt::Key_Backtab);
        QCOMPARE(NomeFuoco(), QStringLiteral("BitBtnPrevious"));
        Invio(false);
        QCOMPARE(Mostrata()->objectName(), QString::fromLatin1(finestra));
    }
    for (const char* passo : {"FrmTipoLista:BitBtnNext", "FrmCreaLista:BitBtnFine", "FrmSalvaLista:BitBtnSalva"}) {
        QTRY_COMPARE(Mostrata()->objectName() + QLatin1Char(':') + NomeFuoco(), QString::fromLatin1(passo));
        if (Mostrata() != &p.FrmSalvaLista()) Invio(false);
    }
    QCOMPARE(m.fineRichiesta, 0);
}

void TestProcedura::enterInAnEditBoxPressesNothing() {
    Mago m;
    ui::ProceduraGuidata& p = *m.procedura;
    p.Avvia();
    QVERIFY(Clicca(p.FrmMain(), "BitBtnCrea"));
    auto* directory = Trova<QLineEdit>(p.FrmPercorso(), "EdtDirectory");
    directory->setFocus();
    QTest::keyClick(directory, Qt::Key_Return);
    QTest::keyClick(directory, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Mostrata(), &p.FrmPercorso());
    QVERIFY(!m.imp().Presente(chiavi::FASE1));
    QVERIFY(Clicca(p.FrmPercorso(), "BitBtnNext"));

    auto* maschere = Trova<QComboBox>(p.FrmTipoFile(), "ComboBoxExt");
    maschere->setFocus();
    QTest::keyClick(maschere, Qt::Key_Return);
    QTest::keyClick(maschere, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Mostrata(), &p.FrmTipoFile());
    QVERIFY(!m.imp().Presente(chiavi::FASE2));
    QCOMPARE(maschere->currentText(), QStringLiteral("*.*"));
    QVERIFY(m.dialoghi().mostrati.empty());
}

QTEST_MAIN(TestProcedura)
#include "test_Procedura.moc"
