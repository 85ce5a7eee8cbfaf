// The save window: its first visit, the link options, the navigation, and
// every writer's exchange with the user (dialogs, questions, outcomes).

#include "core/formattazione.h"
#include "core/scrittori.h"
#include "core/messaggi.h"
#include "platform/scrittura_file.h"
#include "support/prova.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

using Tipo = DialoghiScriptati::Tipo;


void CreaFile(const QString& percorso, const QByteArray& contenuto = {}) {
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

QByteArray Contenuto(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return "<assente>";
    return f.readAll();
}

// A wizard on its save window, the created list holding `righe`.
struct Salvataggio {
    explicit Salvataggio(const QStringList& righe = {QStringLiteral("a"), QStringLiteral("b")}) {
        for (const QString& r : righe) m.procedura->archivio().listaCreata.Aggiungi(r.toStdString());
        m.procedura->Avvia();
        ui::Consegna(&m.procedura->FrmMain(), &finestra());
    }
    ui::TFrmSalvaLista& finestra() const { return m.procedura->FrmSalvaLista(); }
    QComboBox* Output() const { return Trova<QComboBox>(finestra(), "CmbBoxOutput"); }
    QComboBox* Link() const { return Trova<QComboBox>(finestra(), "CmbBxLink"); }
    QToolButton* PulsanteLink() const { return Trova<QToolButton>(finestra(), "SpeedBtnLink"); }
    DialoghiScriptati& dialoghi() { return m.dialoghi(); }

    void Salva(int tipo) {
        Output()->setCurrentIndex(tipo);
        QVERIFY(Clicca(finestra(), "BitBtnSalva"));
    }

    Mago m;
};

// The step 5 "Fine" over a small tree, which fills the chosen fields the
// link combo offers.
void CreaLista(Mago& m, const QString& radice, const char* contenuti, const char* ordine = "Provenienza") {
    Impostazioni& imp = m.imp();
    imp.Scrivi(chiavi::FASE1_DIRECTORY, radice.toStdString());
    imp.Scrivi(chiavi::FASE1_SOTTODIRECTORY, "TRUE");
    imp.Scrivi(chiavi::FASE2_TIPOFILE, "*.mp3;");
    imp.Scrivi(chiavi::FASE2_ORDINAMENTO, ordine);
    imp.Scrivi(chiavi::FASE3_CONTENUTI, contenuti);
    imp.Scrivi(chiavi::FASE3_LUNGHEZZA, "Variabile");
    imp.Scrivi(chiavi::FASE4_TIPOLISTA, "Lista Semplice");
    imp.Scrivi(chiavi::FASE4_CANCELLALISTA, "TRUE");
    imp.Scrivi(chiavi::FASE4_INTESTAZIONE, "TRUE");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, "#9");
    ui::TFrmCreaLista& passo5 = m.procedura->FrmCreaLista();
    if (!passo5.isVisible()) {
        m.procedura->Avvia();
        ui::Consegna(&m.procedura->FrmMain(), &passo5);
    }
    QVERIFY(FineEAttendi(passo5));
    QVERIFY(m.procedura->FrmSalvaLista().isVisible());
}

// This system's files, but a file of the target's name appears (once)
// just before a new list takes the target's place.
class NasceDurante : public ServiziFile {
public:
    bool EsisteFile(const std::string& percorso) override { return m_vero.EsisteFile(percorso); }
    std::unique_ptr<FileAccodato> Accoda(const std::string& percorso) override { return m_vero.Accoda(percorso); }
    std::unique_ptr<FileDestinazione> Sostituisci(const std::string& percorso, bool sostituibile) override {
        sostituibili.push_back(sostituibile);
        return std::make_unique<Destinazione>(m_vero.Sostituisci(percorso, sostituibile), percorso, m_nato);
    }
    std::vector<bool> sostituibili;  // as each save asked

private:
    class Destinazione : public FileDestinazione {
    public:
        Destinazione(std::unique_ptr<FileDestinazione> vera, std::string percorso, bool& nato)
            : m_vera(std::move(vera)), m_percorso(std::move(percorso)), m_nato(nato) {}
        void Scrivi(std::string_view byte) override { m_vera->Scrivi(byte); }
        void Completa() override {
            if (!m_nato) CreaFile(QString::fromStdString(m_percorso), "di un altro");
            m_nato = true;
            m_vera->Completa();
        }
        std::string Abbandona() override { return m_vera->Abbandona(); }

    private:
        std::unique_ptr<FileDestinazione> m_vera;
        std::string m_percorso;
        bool& m_nato;
    };
    ServiziFilePosix m_vero;
    bool m_nato = false;
};

QStringList Voci(const QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
}

}  // namespace

class TestUSalvaLista : public QObject {
    Q_OBJECT

private slots:
    void firstVisitAndLinkChoices();
    void linkOptionsToggleByTheirHint();
    void navigationHelpAndExit();
    void previewOpensModallyInPlace();

    void textSave();
    void appendSave();
    void htmlSaveWithLinkOnAField();
    void xmlRefusedAfterAlphabeticalSearch();
    void catalogueSaveInAnyOrder();
    void sharedSaveDialogKeepsNameAndFilter();
    void creationFailures_data();
    void creationFailures();
    void fullDeviceGoesToTheErrorReport_data();
    void fullDeviceGoesToTheErrorReport();
    void aFailedSaveKeepsTheOldList_data();
    void aFailedSaveKeepsTheOldList();
    void theTextCountsTheFilesOfTheList();
    void theSuccessBoxOpensTheFileOrShowsItsFolder();
    void aFileThatAppearsDuringTheSaveIsAskedAbout_data();
    void aFileThatAppearsDuringTheSaveIsAskedAbout();
};

void TestUSalvaLista::firstVisitAndLinkChoices() {
    QTemporaryDir dir;
    const QString radice = dir.path() + QStringLiteral("/Musica/");
    CreaFile(radice + QStringLiteral("a.mp3"), "x");
    Mago m;
    CreaLista(m, radice, " Nome file;Titolo;Artista;");
    ui::TFrmSalvaLista& f = m.procedura->FrmSalvaLista();
    auto* output = Trova<QComboBox>(f, "CmbBoxOutput");
    auto* link = Trova<QComboBox>(f, "CmbBxLink");
    QCOMPARE(Voci(output),
             (QStringList{QStringLiteral("FILE di TESTO"), QStringLiteral("HTML in tabella"),
                          QStringLiteral("HTML con links"), QStringLiteral("Aggiungi ad un TXT"),
                          QStringLiteral("XML ad albero"), QStringLiteral("Catalogo HTML (con ricerca)")}));
    QCOMPARE(output->currentText(), QStringLiteral("FILE di TESTO"));
    QVERIFY(!link->isVisible());
    QVERIFY(!Trova<QLabel>(f, "LblLink")->isVisible());
    QCOMPARE(Voci(link), (QStringList{QStringLiteral("[APRI]"), QStringLiteral("Nome file"), QStringLiteral("Titolo"),
                                      QStringLiteral("Artista")}));
    QCOMPARE(link->currentText(), QStringLiteral("[APRI]"));
    QCOMPARE(f.CampoLink(), 0);
    QCOMPARE(f.focusWidget(), Trova<QWidget>(f, "BitBtnSalva"));
    QCOMPARE(Trova<QLabel>(f, "LblFileLista")->text(), QStringLiteral("File nella lista: 1"));
    // The first text keeps its own line break, and each of its lines fits
    // above the preview button.
    auto* info = Trova<QLabel>(f, "LblInfo");
    QCOMPARE(info->text(), QStringLiteral("La lista è stata creata con successo. Se si desidera avere una\n"
                                          "anteprima, scegliere \"Anteprima\"."));
    for (const QString& riga : info->text().split(QLatin1Char('\n')))
        QVERIFY2(QFontMetrics(info->font()).horizontalAdvance(riga) <= info->contentsRect().width(), qPrintable(riga));
    QVERIFY(info->y() + 2 * QFontMetrics(info->font()).lineSpacing() <= Trova<QWidget>(f, "BitBtnAnteprima")->y());

    // The user picks a field: its position among the chosen fields.
    QVERIFY(Clicca(f, "SpeedBtnLink"));
    QTest::keyClick(link, Qt::Key_Down);
    QTest::keyClick(link, Qt::Key_Down);
    QCOMPARE(link->currentText(), QStringLiteral("Titolo"));
    QCOMPARE(f.CampoLink(), 2);
    QTest::keyClick(link, Qt::Key_Home);
    QCOMPARE(link->currentText(), QStringLiteral("[APRI]"));
    QCOMPARE(f.CampoLink(), 0);
    QTest::keyClick(link, Qt::Key_End);
    QCOMPARE(f.CampoLink(), 3);
    // Hiding the options keeps the choice.
    QVERIFY(Clicca(f, "SpeedBtnLink"));
    QCOMPARE(f.CampoLink(), 3);
    output->setCurrentIndex(2);

    // Back to step 5 and a list with all ten fields: the kind stays, the
    // link goes back to "[APRI]".
    QVERIFY(Clicca(f, "BitBtnPrevious"));
    CreaLista(m, radice, " Nome file;Dimensione;Data creazione;Percorso;Volume;Titolo;Artista;Album;Anno;Commento;");
    QCOMPARE(output->currentText(), QStringLiteral("HTML con links"));
    QCOMPARE(link->count(), 11);
    QCOMPARE(link->itemText(10), QStringLiteral("Commento"));
    QCOMPARE(link->currentText(), QStringLiteral("[APRI]"));
    QCOMPARE(f.CampoLink(), 0);
}

void TestUSalvaLista::linkOptionsToggleByTheirHint() {
    Salvataggio s;
    auto* pulsante = s.PulsanteLink();
    QCOMPARE(pulsante->text(), QStringLiteral("<<"));
    QCOMPARE(pulsante->toolTip(), QStringLiteral("Mostra opzioni Link"));
    QCOMPARE(pulsante->focusPolicy(), Qt::TabFocus);
    for (int volta = 0; volta < 2; ++volta) {
        QVERIFY(Clicca(s.finestra(), "SpeedBtnLink"));
        QVERIFY(s.Link()->isVisible());
        QVERIFY(Trova<QLabel>(s.finestra(), "LblLink")->isVisible());
        QCOMPARE(pulsante->text(), QStringLiteral(">>"));
        QCOMPARE(pulsante->toolTip(), QStringLiteral("Nascondi opzioni Link"));
        QVERIFY(Clicca(s.finestra(), "SpeedBtnLink"));
        QVERIFY(!s.Link()->isVisible());
        QVERIFY(!Trova<QLabel>(s.finestra(), "LblLink")->isVisible());
        QCOMPARE(pulsante->text(), QStringLiteral("<<"));
        QCOMPARE(pulsante->toolTip(), QStringLiteral("Mostra opzioni Link"));
    }
    // Shown options stay shown from one visit to the next.
    QVERIFY(Clicca(s.finestra(), "SpeedBtnLink"));
    QVERIFY(Clicca(s.finestra(), "BitBtnCancel"));
    ui::Consegna(&s.m.procedura->FrmMain(), &s.finestra());
    QVERIFY(s.Link()->isVisible());
    QCOMPARE(pulsante->text(), QStringLiteral(">>"));
}

void TestUSalvaLista::navigationHelpAndExit() {
    Salvataggio s;
    ui::TFrmSalvaLista& f = s.finestra();
    f.move(150, 60);
    QVERIFY(Clicca(f, "BitBtnHelp"));
    QCOMPARE(s.dialoghi().Messaggi(),
             QStringList{QStringLiteral("La lista ora è pronta per essere salvata;\nscegli il tipo di file in cui "
                                        "memorizzare\nil risultato della tua ricerca e salva il\ntutto dove più ti fa "
                                        "comodo.")});

    s.dialoghi().RispondiNo();
    QVERIFY(Clicca(f, "BitBtnEsci"));
    QCOMPARE(s.dialoghi().mostrati.back().testo, QStringLiteral("Si desidera veramente uscire dal programma?"));
    QCOMPARE(s.m.fineRichiesta, 0);
    QVERIFY(f.isVisible());
    s.dialoghi().RispondiSi();
    QVERIFY(Clicca(f, "BitBtnEsci"));
    QCOMPARE(s.m.fineRichiesta, 1);

    QVERIFY(Clicca(f, "BitBtnCancel"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmMain")});
    QCOMPARE(s.m.procedura->FrmMain().pos(), QPoint(150, 60));
    ui::Consegna(&s.m.procedura->FrmMain(), &f);
    QVERIFY(Clicca(f, "BitBtnPrevious"));
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmCreaLista")});
    QCOMPARE(s.m.procedura->FrmCreaLista().pos(), QPoint(150, 60));
    // Nothing was cleared.
    QCOMPARE(s.m.procedura->archivio().listaCreata.Conta(), std::size_t{2});

    ui::Consegna(&s.m.procedura->FrmCreaLista(), &f);
    f.close();
    QCOMPARE(s.m.fineRichiesta, 2);
    QVERIFY(s.dialoghi().imprevisti.isEmpty());
}

void TestUSalvaLista::previewOpensModallyInPlace() {
    Salvataggio s;
    s.finestra().move(90, 70);
    ui::TFrmAnteprima& anteprima = s.m.procedura->FrmAnteprima();
    bool aperta = false;
    QPoint dove;
    QString titolo;
    QuandoModale([&] {
        aperta = anteprima.isVisible() && QApplication::activeModalWidget() == &anteprima;
        dove = anteprima.pos();
        titolo = anteprima.windowTitle();
        Clicca(anteprima, "BitBtnChiudi");
    });
    QVERIFY(Clicca(s.finestra(), "BitBtnAnteprima"));
    QVERIFY(aperta);
    QCOMPARE(dove, QPoint(90, 70));
    QCOMPARE(titolo, QStringLiteral("Anteprima (1/1)"));
    QVERIFY(!anteprima.isVisible());
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});
}

void TestUSalvaLista::textSave() {
    QTemporaryDir dir;
    const QString nome = dir.path() + QStringLiteral("/lista.txt");
    Salvataggio s;

    // Cancelled: nothing written, nothing shown.
    s.dialoghi().RispondiFile(std::nullopt);
    s.Salva(ui::TFrmSalvaLista::FileTesto);
    QCOMPARE(s.dialoghi().mostrati.size(), std::size_t{1});
    const auto& dialogo = s.dialoghi().mostrati.front();
    QCOMPARE(dialogo.tipo, Tipo::SalvaFile);
    QCOMPARE(dialogo.titolo, QStringLiteral("Salva nel file di testo"));
    QCOMPARE(dialogo.testo, QStringLiteral("File di Testo (*.txt)|*.txt|Tutti i File (*.*)|*.*"));
    QCOMPARE(dialogo.estensione, QStringLiteral("txt"));
    QCOMPARE(dialogo.indiceFiltro, 1);
    QCOMPARE(dialogo.padre, &s.finestra());
    QVERIFY(!QFile::exists(nome));

    // A new file: every line followed by CR LF.
    s.dialoghi().RispondiFile(nome);
    s.Salva(ui::TFrmSalvaLista::FileTesto);
    QCOMPARE(Contenuto(nome), QByteArray("a\r\nb\r\n"));
    QCOMPARE(s.dialoghi().Messaggi(), QStringList{QStringLiteral("Salvataggio effettuato.")});

    // No to the overwrite question leaves the file as it was; Yes replaces it.
    CreaFile(nome, "vecchio contenuto\r\n");
    s.dialoghi().RispondiFile(nome);
    s.dialoghi().RispondiNo();
    s.Salva(ui::TFrmSalvaLista::FileTesto);
    QCOMPARE(s.dialoghi().mostrati.back().tipo, Tipo::Domanda);
    QCOMPARE(s.dialoghi().mostrati.back().testo, QStringLiteral("Attenzione: il file esiste già! Sovrascriverlo?"));
    QCOMPARE(Contenuto(nome), QByteArray("vecchio contenuto\r\n"));
    s.dialoghi().RispondiFile(nome);
    s.dialoghi().RispondiSi();
    s.Salva(ui::TFrmSalvaLista::FileTesto);
    QCOMPARE(Contenuto(nome), QByteArray("a\r\nb\r\n"));
    QCOMPARE(s.dialoghi().Messaggi().size(), 2);

    // An empty list gives an empty file.
    s.m.procedura->archivio().listaCreata.Svuota();
    s.dialoghi().RispondiFile(nome);
    s.dialoghi().RispondiSi();
    s.Salva(ui::TFrmSalvaLista::FileTesto);
    QCOMPARE(Contenuto(nome), QByteArray());
    QVERIFY(s.finestra().isVisible());
    QVERIFY(s.dialoghi().imprevisti.isEmpty());
    QCOMPARE(s.dialoghi().RisposteAvanzate(), 0);
}

void TestUSalvaLista::appendSave() {
    QTemporaryDir dir;
    const QString nome = dir.path() + QStringLiteral("/musica.txt");
    Salvataggio s;

    // A name that does not exist: the message, no file made.
    s.dialoghi().RispondiFile(nome);
    s.Salva(ui::TFrmSalvaLista::AggiungiTxt);
    const auto& dialogo = s.dialoghi().mostrati.front();
    QCOMPARE(dialogo.tipo, Tipo::ApriFile);
    QCOMPARE(dialogo.titolo, QStringLiteral("Aggiungi ad un file di testo"));
    QCOMPARE(dialogo.testo, QStringLiteral("File di Testo (*.txt)|*.txt|Tutti i File (*.*)|*.*"));
    QCOMPARE(dialogo.estensione, QStringLiteral("txt"));
    QCOMPARE(s.dialoghi().Messaggi(), QStringList{QStringLiteral("Errore! File non trovato!")});
    QVERIFY(!QFile::exists(nome));

    // The question names the whole file; No leaves it alone.
    CreaFile(nome, "x\r\n");
    const QString domanda = QStringLiteral("Attenzione: si sta per aggiungere la lista a <") + nome +
                            QStringLiteral(">, procedere?");
    s.dialoghi().RispondiFile(nome);
    s.dialoghi().RispondiNo();
    s.Salva(ui::TFrmSalvaLista::AggiungiTxt);
    QCOMPARE(s.dialoghi().mostrati.back().testo, domanda);
    QCOMPARE(Contenuto(nome), QByteArray("x\r\n"));

    s.dialoghi().RispondiFile(nome);
    s.dialoghi().RispondiSi();
    s.Salva(ui::TFrmSalvaLista::AggiungiTxt);
    QCOMPARE(Contenuto(nome), QByteArray("x\r\na\r\nb\r\n\r\n"));
    QCOMPARE(s.dialoghi().Messaggi().last(), QStringLiteral("Salvataggio effettuato."));

    // The open dialog is its own: it offers the name it chose last, and the
    // save dialog does not.
    s.dialoghi().RispondiFile(std::nullopt);
    s.Salva(ui::TFrmSalvaLista::AggiungiTxt);
    QCOMPARE(s.dialoghi().mostrati.back().predefinito, nome);
    s.dialoghi().RispondiFile(std::nullopt);
    s.Salva(ui::TFrmSalvaLista::FileTesto);
    QCOMPARE(s.dialoghi().mostrati.back().predefinito, QString());

    // A file that cannot be opened for writing (a pipe) is refused with the reason.
    const QString tubo = dir.path() + QStringLiteral("/tubo");
    QCOMPARE(mkfifo(QFile::encodeName(tubo).constData(), 0666), 0);
    s.dialoghi().RispondiFile(tubo);
    s.dialoghi().RispondiSi();
    s.Salva(ui::TFrmSalvaLista::AggiungiTxt);
    const QString rifiuto = s.dialoghi().Messaggi().last();
    QVERIFY2(rifiuto.startsWith(QStringLiteral("Impossibile scrivere nel file specificato:\n")), qPrintable(rifiuto));
    QVERIFY2(rifiuto.contains(tubo), qPrintable(rifiuto));
    QVERIFY(s.dialoghi().Errori().isEmpty());
    QVERIFY(s.dialoghi().imprevisti.isEmpty());
}

void TestUSalvaLista::htmlSaveWithLinkOnAField() {
    QTemporaryDir dir;
    const QString radice = dir.path() + QStringLiteral("/Musica/");
    CreaFile(radice + QStringLiteral("a b.mp3"), "x");
    Mago m;
    CreaLista(m, radice, " Nome file;Dimensione;");
    ui::TFrmSalvaLista& f = m.procedura->FrmSalvaLista();
    auto* output = Trova<QComboBox>(f, "CmbBoxOutput");
    auto* link = Trova<QComboBox>(f, "CmbBxLink");
    const QString nome = dir.path() + QStringLiteral("/lista.htm");
    const QString destinazione = QStringLiteral("href=\"") + radice + QStringLiteral("a%20b.mp3\"");

    const auto salva = [&](int tipo) {
        m.dialoghi().RispondiFile(nome);
        if (QFile::exists(nome)) m.dialoghi().RispondiSi();
        output->setCurrentIndex(tipo);
        if (!Clicca(f, "BitBtnSalva")) return QStringLiteral("<no click>");
        return QString::fromUtf8(Contenuto(nome));
    };

    // "HTML in tabella": no link even with a field picked.
    QVERIFY(Clicca(f, "SpeedBtnLink"));
    QTest::keyClick(link, Qt::Key_Down);
    QCOMPARE(f.CampoLink(), 1);
    QString pagina = salva(ui::TFrmSalvaLista::HtmlTabella);
    QCOMPARE(m.dialoghi().mostrati.front().titolo, QStringLiteral("Salva nel file html"));
    QCOMPARE(m.dialoghi().mostrati.front().testo, QStringLiteral("File Html (*.htm)|*.htm|Tutti i File (*.*)|*.*"));
    QCOMPARE(m.dialoghi().mostrati.front().estensione, QStringLiteral("htm"));
    QVERIFY(pagina.startsWith(QStringLiteral("<head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"null\">")));
    QVERIFY(!pagina.contains(QStringLiteral("link_apri\" href")));
    QVERIFY(pagina.contains(QStringLiteral("<td><small>a b.mp3</small></td>")));

    // "HTML con links" on the field: the name carries the link.
    pagina = salva(ui::TFrmSalvaLista::HtmlLink);
    QVERIFY2(pagina.contains(QStringLiteral("<td><small><a CLASS=\"link_apri\" ") + destinazione +
                             QStringLiteral(">a b.mp3</a></small></td>")),
             qPrintable(pagina));
    QVERIFY(!pagina.contains(QStringLiteral("[APRI]")));

    // Back on "[APRI]": a link cell in front of the record's row only.
    QTest::keyClick(link, Qt::Key_Home);
    pagina = salva(ui::TFrmSalvaLista::HtmlLink);
    QCOMPARE(pagina.count(QStringLiteral(">[APRI]</a>")), 1);
    QVERIFY(pagina.contains(QStringLiteral("<td><small><a CLASS=\"link_apri\" ") + destinazione +
                            QStringLiteral(">[APRI]</a></small></td>")));
    QCOMPARE(m.dialoghi().Messaggi(), QStringList(3, QStringLiteral("Salvataggio effettuato.")));
}

void TestUSalvaLista::xmlRefusedAfterAlphabeticalSearch() {
    QTemporaryDir dir;
    const QString nome = dir.path() + QStringLiteral("/albero.xml");
    const QString radice = dir.path() + QStringLiteral("/Musica/");
    CreaFile(radice + QStringLiteral("a.mp3"), "x");
    Salvataggio s;
    // The order of the list as it was made, not as the settings say now.
    s.m.imp().Scrivi(chiavi::FASE2_ORDINAMENTO, "Alfabetico");
    CreaLista(s.m, radice, " Nome file;", "Alfabetico");
    s.m.imp().Scrivi(chiavi::FASE2_ORDINAMENTO, "Provenienza");
    s.Salva(ui::TFrmSalvaLista::XmlAlbero);
    QCOMPARE(s.dialoghi().mostrati.size(), std::size_t{1});
    QCOMPARE(s.dialoghi().Messaggi(),
             QStringList{QStringLiteral("Errore! Creare la lista con ordinamento PER DIRECTORY (fase 2)!")});

    // Any other value goes on: the tree of the raw records.
    QVERIFY(Clicca(s.finestra(), "BitBtnPrevious"));
    CreaLista(s.m, radice, " Nome file;", "alfabetico");
    s.dialoghi().RispondiFile(nome);
    s.Salva(ui::TFrmSalvaLista::XmlAlbero);
    const auto& dialogo = s.dialoghi().mostrati.at(1);
    QCOMPARE(dialogo.titolo, QStringLiteral("Salva nel file xml"));
    QCOMPARE(dialogo.testo, QStringLiteral("File Xml (*.xml)|*.xml|Tutti i File (*.*)|*.*"));
    QCOMPARE(dialogo.estensione, QStringLiteral("xml"));
    QCOMPARE(Contenuto(nome), "<rubricanto_filelist>\r\n\r\n<directory path=\"" + dir.path().toUtf8() +
                                  "/\">\r\n\r\n<box nome=\"Musica\">\r\n\r\n<item>a.mp3</item>\r\n\r\n</box>\r\n\r\n"
                                  "</directory>\r\n\r\n</rubricanto_filelist>\r\n");
    QCOMPARE(s.dialoghi().Messaggi().last(), QStringLiteral("Salvataggio effettuato."));
}

void TestUSalvaLista::catalogueSaveInAnyOrder() {
    QTemporaryDir dir;
    const QString radice = dir.path() + QStringLiteral("/Musica/");
    CreaFile(radice + QStringLiteral("Città.mp3"), "x");
    Mago m;
    CreaLista(m, radice, " Nome file;Dimensione;");
    // Unlike the XML tree, the page takes an alphabetical list too.
    m.imp().Scrivi(chiavi::FASE2_ORDINAMENTO, "Alfabetico");
    ui::TFrmSalvaLista& f = m.procedura->FrmSalvaLista();
    const QString nome = dir.path() + QStringLiteral("/catalogo.html");
    m.dialoghi().RispondiFile(nome);
    Trova<QComboBox>(f, "CmbBoxOutput")->setCurrentIndex(ui::TFrmSalvaLista::CatalogoHtml);
    QVERIFY(Clicca(f, "BitBtnSalva"));
    const auto& dialogo = m.dialoghi().mostrati.front();
    QCOMPARE(dialogo.titolo, QStringLiteral("Salva il catalogo html"));
    QCOMPARE(dialogo.testo, QStringLiteral("File Html (*.html)|*.html|Tutti i File (*.*)|*.*"));
    QCOMPARE(dialogo.estensione, QStringLiteral("html"));
    const QString pagina = QString::fromUtf8(Contenuto(nome));
    QVERIFY(pagina.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">")));
    QVERIFY2(pagina.contains(QStringLiteral("\"campi\":[[\"Nome file\",1],[\"Dimensione\",2]]")), qPrintable(pagina.left(300)));
    QVERIFY(pagina.contains(QStringLiteral("\"colonne\":{\"1\":\"Città.mp3\",\"2\":[1]}")));
    QCOMPARE(m.dialoghi().Messaggi(), QStringList{QStringLiteral("Salvataggio effettuato.")});
    QVERIFY(m.dialoghi().imprevisti.isEmpty());
}

void TestUSalvaLista::sharedSaveDialogKeepsNameAndFilter() {
    QTemporaryDir dir;
    const QString nome = dir.path() + QStringLiteral("/lista");
    Salvataggio s;
    // The user types a name without extension and picks "Tutti i File".
    s.dialoghi().RispondiFile(nome, 2);
    s.Salva(ui::TFrmSalvaLista::FileTesto);
    QVERIFY(QFile::exists(nome));
    // The HTML and XML writers offer that name and entry again.
    s.dialoghi().RispondiFile(std::nullopt);
    s.Salva(ui::TFrmSalvaLista::HtmlTabella);
    s.dialoghi().RispondiFile(std::nullopt);
    s.Salva(ui::TFrmSalvaLista::XmlAlbero);
    const auto& mostrati = s.dialoghi().mostrati;
    QCOMPARE(mostrati.size(), std::size_t{4});
    for (std::size_t i : {std::size_t{2}, std::size_t{3}}) {
        QCOMPARE(mostrati[i].predefinito, nome);
        QCOMPARE(mostrati[i].indiceFiltro, 2);
    }
    QCOMPARE(mostrati[3].estensione, QStringLiteral("xml"));
}

void TestUSalvaLista::creationFailures_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("nelRapporto");  // the general error report, else the writer's own message
    QTest::newRow("text") << int(ui::TFrmSalvaLista::FileTesto) << true;
    QTest::newRow("html") << int(ui::TFrmSalvaLista::HtmlTabella) << false;
    QTest::newRow("html with links") << int(ui::TFrmSalvaLista::HtmlLink) << false;
    QTest::newRow("xml") << int(ui::TFrmSalvaLista::XmlAlbero) << false;
    QTest::newRow("catalogue") << int(ui::TFrmSalvaLista::CatalogoHtml) << false;
}

void TestUSalvaLista::creationFailures() {
    QFETCH(int, tipo);
    QFETCH(bool, nelRapporto);
    QTemporaryDir dir;
    const QString nome = dir.path() + QStringLiteral("/manca/lista.out");
    Salvataggio s;
    s.dialoghi().RispondiFile(nome);
    s.Salva(tipo);
    QVERIFY(!QFile::exists(nome));
    const QStringList testi = nelRapporto ? s.dialoghi().Errori() : s.dialoghi().Messaggi();
    QCOMPARE(testi.size(), 1);
    QVERIFY2(testi.front().contains(nome), qPrintable(testi.front()));
    if (nelRapporto) {
        QVERIFY(s.dialoghi().Messaggi().isEmpty());
    } else {
        QVERIFY(testi.front().startsWith(QStringLiteral("Impossibile scrivere nel file specificato:\n")));
        QVERIFY(s.dialoghi().Errori().isEmpty());
    }
    QVERIFY(s.finestra().isVisible());
}

void TestUSalvaLista::fullDeviceGoesToTheErrorReport_data() {
    QTest::addColumn<int>("tipo");
    QTest::newRow("text") << int(ui::TFrmSalvaLista::FileTesto);
    QTest::newRow("html") << int(ui::TFrmSalvaLista::HtmlTabella);
    QTest::newRow("html with links") << int(ui::TFrmSalvaLista::HtmlLink);
    QTest::newRow("append") << int(ui::TFrmSalvaLista::AggiungiTxt);
    QTest::newRow("xml") << int(ui::TFrmSalvaLista::XmlAlbero);
    QTest::newRow("catalogue") << int(ui::TFrmSalvaLista::CatalogoHtml);
}

void TestUSalvaLista::fullDeviceGoesToTheErrorReport() {
    QFETCH(int, tipo);
    struct stat st {};
    if (stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) QSKIP("this system has no /dev/full");
    Salvataggio s;
    s.dialoghi().RispondiFile(QStringLiteral("/dev/full"));
    s.dialoghi().RispondiSi();  // it exists: overwrite, or append
    s.Salva(tipo);
    QCOMPARE(s.dialoghi().Errori().size(), 1);
    QVERIFY2(s.dialoghi().Errori().front().contains(QStringLiteral("/dev/full")), qPrintable(s.dialoghi().Errori().front()));
    QVERIFY(s.dialoghi().Messaggi().isEmpty());
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});
    QCOMPARE(s.dialoghi().RisposteAvanzate(), 0);
}

void TestUSalvaLista::aFailedSaveKeepsTheOldList_data() {
    QTest::addColumn<int>("tipo");
    QTest::newRow("text") << int(ui::TFrmSalvaLista::FileTesto);
    QTest::newRow("html") << int(ui::TFrmSalvaLista::HtmlTabella);
    QTest::newRow("xml") << int(ui::TFrmSalvaLista::XmlAlbero);
    QTest::newRow("catalogue") << int(ui::TFrmSalvaLista::CatalogoHtml);
}

// The window saves through the same road as the command line: a write cut
// short (here by a file size limit, as a full disk would) leaves the old
// list whole, reports the failure and says no word of a save.
void TestUSalvaLista::aFailedSaveKeepsTheOldList() {
    QFETCH(int, tipo);
    QTemporaryDir dir;
    const QString nome = dir.path() + QStringLiteral("/lista");
    const QByteArray vecchia("vecchia lista\r\n");
    CreaFile(nome, vecchia);
    QStringList righe;
    for (int i = 0; i < 2000; ++i) righe << QStringLiteral("riga %1 ").arg(i) + QString(100, QLatin1Char('x'));
    Salvataggio s(righe);
    VoceFile v;
    v.Campo(CampoNome) = std::string(100, 'a') + ".mp3";
    v.Campo(CampoPercorso) = "/dati/Musica/";
    for (int i = 0; i < 2000; ++i) s.m.procedura->archivio().elencoFile.Aggiungi(v);
    s.dialoghi().RispondiFile(nome);
    s.dialoghi().RispondiSi();

    // Writes past 64 KiB fail with EFBIG for this process, for this save only.
    rlimit libero{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &libero), 0);
    const rlimit stretto{64 * 1024, libero.rlim_max};
    const auto prima = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &stretto), 0);
    s.Salva(tipo);
    setrlimit(RLIMIT_FSIZE, &libero);
    std::signal(SIGXFSZ, prima);

    QCOMPARE(Contenuto(nome), vecchia);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("lista")});
    QCOMPARE(s.dialoghi().Errori().size(), 1);
    QVERIFY2(s.dialoghi().Errori().front().contains(nome), qPrintable(s.dialoghi().Errori().front()));
    QVERIFY2(s.dialoghi().Errori().front().contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
             qPrintable(s.dialoghi().Errori().front()));
    QVERIFY(s.dialoghi().Messaggi().isEmpty());
    QCOMPARE(Visibili(), QStringList{QStringLiteral("FrmSalvaLista")});
}

void TestUSalvaLista::theTextCountsTheFilesOfTheList() {
    Salvataggio s;
    Archivio& archivio = s.m.procedura->archivio();
    archivio.listaCreata.Svuota();
    for (int i = 0; i < 1234; ++i) {
        VoceFile v;
        v.Campo(CampoNome) = "brano " + std::to_string(i) + ".mp3";
        archivio.elencoFile.Aggiungi(v);
    }
    Impostazioni& imp = s.m.imp();
    imp.Scrivi(chiavi::FASE3_CONTENUTI, " Nome file;");
    imp.Scrivi(chiavi::FASE3_LUNGHEZZA, "Variabile");
    imp.Scrivi(chiavi::FASE4_INTESTAZIONE, "TRUE");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, ";");
    struct : Messaggi {
        void Mostra(const std::string&) override {}
    } nessuno;
    FormattaLista(archivio, LeggiPiano(imp).forma, nessuno);
    // A line of its own stands for no file; the header and footer neither.
    archivio.listaCreata.Aggiungi("una riga");
    ui::Consegna(&s.finestra(), &s.m.procedura->FrmMain());
    ui::Consegna(&s.m.procedura->FrmMain(), &s.finestra());
    // The locale's thousands separator (the test's is ".").
    QCOMPARE(Trova<QLabel>(s.finestra(), "LblFileLista")->text(), QStringLiteral("File nella lista: 1.234"));
}

void TestUSalvaLista::theSuccessBoxOpensTheFileOrShowsItsFolder() {
    QTemporaryDir dir;
    const QString nome = dir.path() + QStringLiteral("/la lista è.txt");
    Salvataggio s;
    DesktopFinto& desktop = s.m.prova.desktop;
    const auto salva = [&](std::optional<ui::SceltaSalvato> scelta) {
        s.dialoghi().RispondiFile(nome);
        if (QFile::exists(nome)) s.dialoghi().RispondiSi();
        if (scelta) s.dialoghi().RispondiSalvato(*scelta);
        s.Salva(ui::TFrmSalvaLista::FileTesto);
    };

    // The box names the file saved; OK (Enter) does nothing more.
    salva(std::nullopt);
    const auto& box = s.dialoghi().mostrati.back();
    QCOMPARE(box.tipo, Tipo::Salvato);
    QCOMPARE(box.testo, QStringLiteral("Salvataggio effettuato."));
    QCOMPARE(box.predefinito, nome);
    QCOMPARE(box.padre, &s.finestra());
    QVERIFY(desktop.aperti.isEmpty() && desktop.mostrati.isEmpty());

    // "Apri": the desktop's open action on the file.
    salva(ui::SceltaSalvato::Apri);
    QCOMPARE(desktop.aperti.size(), 1);
    QCOMPARE(desktop.aperti.back().toLocalFile(), nome);

    // "Mostra nella cartella": the file manager, asked for the file.
    salva(ui::SceltaSalvato::MostraNellaCartella);
    QCOMPARE(desktop.mostrati.size(), 1);
    QCOMPARE(desktop.mostrati.back().toLocalFile(), nome);
    QCOMPARE(desktop.aperti.size(), 1);

    // No file manager answers: the folder is opened instead.
    desktop.gestoreFile = false;
    salva(ui::SceltaSalvato::MostraNellaCartella);
    QCOMPARE(desktop.mostrati.size(), 2);
    QCOMPARE(desktop.aperti.size(), 2);
    QCOMPARE(desktop.aperti.back().toLocalFile(), dir.path() + QLatin1Char('/'));

    // Nothing works: the user is told.
    desktop.riesce = false;
    const int prima = static_cast<int>(s.dialoghi().Messaggi().size());
    salva(ui::SceltaSalvato::MostraNellaCartella);
    QCOMPARE(s.dialoghi().Messaggi().mid(prima),
             (QStringList{QStringLiteral("Salvataggio effettuato."),
                          QStringLiteral("Impossibile mostrare la cartella del file.")}));
    salva(ui::SceltaSalvato::Apri);
    QCOMPARE(s.dialoghi().Messaggi().last(), QStringLiteral("Impossibile eseguire l'applicazione associata."));
    QVERIFY(s.finestra().isVisible());
    QVERIFY(s.dialoghi().imprevisti.isEmpty());
    QCOMPARE(s.dialoghi().RisposteAvanzate(), 0);
}

void TestUSalvaLista::aFileThatAppearsDuringTheSaveIsAskedAbout_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("si");
    QTest::newRow("text, Yes") << int(ui::TFrmSalvaLista::FileTesto) << true;
    QTest::newRow("text, No") << int(ui::TFrmSalvaLista::FileTesto) << false;
    QTest::newRow("html, Yes") << int(ui::TFrmSalvaLista::HtmlTabella) << true;
    QTest::newRow("xml, No") << int(ui::TFrmSalvaLista::XmlAlbero) << false;
}

// The name was free when the user chose it (so no question was asked), and
// a file took it while the list was saved: it is not replaced unasked. The
// overwrite question comes as for a file that was there before; Yes saves
// again over it, No leaves it as it is.
void TestUSalvaLista::aFileThatAppearsDuringTheSaveIsAskedAbout() {
    QFETCH(int, tipo);
    QFETCH(bool, si);
    QTemporaryDir dir;
    const QString nome = dir.path() + QStringLiteral("/lista");
    Salvataggio s;
    NasceDurante file;
    s.m.prova.contesto->file = &file;
    s.dialoghi().RispondiFile(nome);
    si ? s.dialoghi().RispondiSi() : s.dialoghi().RispondiNo();
    s.Salva(tipo);

    std::vector<Tipo> mostrati;
    for (const auto& m : s.dialoghi().mostrati) mostrati.push_back(m.tipo);
    QCOMPARE(mostrati, si ? (std::vector<Tipo>{Tipo::SalvaFile, Tipo::Domanda, Tipo::Salvato})
                          : (std::vector<Tipo>{Tipo::SalvaFile, Tipo::Domanda}));
    QCOMPARE(s.dialoghi().mostrati[1].testo, QStringLiteral("Attenzione: il file esiste già! Sovrascriverlo?"));
    QCOMPARE(file.sostituibili, si ? (std::vector<bool>{false, true}) : std::vector<bool>{false});
    if (si) {
        QCOMPARE(s.dialoghi().Messaggi(), QStringList{QStringLiteral("Salvataggio effettuato.")});
        QVERIFY(Contenuto(nome) != "di un altro");
        if (tipo == ui::TFrmSalvaLista::FileTesto) QCOMPARE(Contenuto(nome), QByteArray("a\r\nb\r\n"));
    } else {
        QCOMPARE(Contenuto(nome), QByteArray("di un altro"));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("lista")});
    QVERIFY(s.dialoghi().Errori().isEmpty());
    QVERIFY(s.dialoghi().imprevisti.isEmpty());
    QCOMPARE(s.dialoghi().RisposteAvanzate(), 0);
}

QTEST_MAIN(TestUSalvaLista)
#include "test_USalvaLista.moc"
