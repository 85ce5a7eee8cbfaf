// The whole wizard over a small real tree, clicked through from the start
// window to the save window, saving every output kind; each file must be
// byte for byte what rubricanto-batch writes for the same settings, whatever
// language each of them speaks (the wizard in Italian or English, the
// command line as LANGUAGE and LC_MESSAGES choose it, LC_NUMERIC, LC_TIME
// and LC_COLLATE the same for both).

#include "core/archivio.h"
#include "platform/ambiente_utente.h"
#include "platform/collazione_icu.h"
#include "support/prova.h"
#include "ui/Aspetto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <clocale>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

// The command-line program built beside this test (its path may also be
// given by RUBRICANTO_BATCH, at build time or in the environment).
QString ProgrammaBatch() {
    if (qEnvironmentVariableIsSet("RUBRICANTO_BATCH")) return qEnvironmentVariable("RUBRICANTO_BATCH");
#ifdef RUBRICANTO_BATCH
    return QStringLiteral(RUBRICANTO_BATCH);
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../../batch/rubricanto-batch");
#endif
}

// An ID3v1 block of 128 bytes.
QByteArray Tag(const QByteArray& titolo, const QByteArray& artista, const QByteArray& album, const QByteArray& anno,
               const QByteArray& commento) {
    const auto slot = [](const QByteArray& t, int n) { return t.left(n).leftJustified(n, '\0'); };
    return "TAG" + slot(titolo, 30) + slot(artista, 30) + slot(album, 30) + slot(anno, 4) + slot(commento, 30) +
           QByteArray(1, '\x11');
}

// A file named by its bytes, so names that are not UTF-8 can be made too.
void CreaFile(const QByteArray& percorso, const QByteArray& contenuto) {
    const int fd = ::open(percorso.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY2(fd >= 0, percorso.constData());
    QCOMPARE(::write(fd, contenuto.constData(), static_cast<size_t>(contenuto.size())), contenuto.size());
    ::close(fd);
}

QByteArray Contenuto(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return "<assente>";
    return f.readAll();
}

// The full texts mid3v2 writes into a.mp3's ID3v2 tag.
const QString kTitoloCompleto = QStringLiteral("Titolo A completo, più lungo dei trenta caratteri ☃");

// Musica/ with tagged and untagged MP3 files, odd names, a hidden file, a
// note, folders two levels deep, and siblings whose names begin with
// another's ("Rock", "Rock 2", "Rock.x"), which the walk visits in the order
// of their bracketed names. Two files also carry an ID3v2 tag written by
// mid3v2: one before its ID3v1 block, one alone, with two artists and a
// line break in its comment.
// A temporary folder removed whole at the end: QTemporaryDir cannot remove
// a name that is not valid in the locale's encoding (x\xFF.mp3 under
// C.UTF-8), so the tree goes by its bytes first.
struct CartellaProva {
    ~CartellaProva() {
        std::error_code errore;
        std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString(), errore);
    }
    QTemporaryDir dir;
};

QString Albero(const QTemporaryDir& dir) {
    const QByteArray radice = QFile::encodeName(dir.path()) + "/Musica/";
    for (const char* d : {"", "Rock", "Rock/Live", "Jazz", ".nascosta", "Rock 2", "Rock_old", "Rock-Live", "Rock.x"})
        QDir().mkpath(QFile::decodeName(radice + d));
    const QByteArray dati(300, 'm');
    CreaFile(radice + "a.mp3", dati + Tag("Titolo A", "Artista & Co", "Album <1>", "2003", "Live"));
    CreaFile(radice + "citt\xC3\xA0 & \"blu\".mp3", dati + Tag("Caff\xE9", "Anna;Bea", "", "1999", "commento"));
    CreaFile(radice + "b;c.mp3", "corto");
    CreaFile(radice + "B.MP3", dati + Tag("Maiuscolo", "", "", "", ""));
    CreaFile(radice + ".nascosto.mp3", dati);
    CreaFile(radice + "note.txt", "testo");
    CreaFile(radice + "Rock/x\xFF.mp3", dati + Tag("Byte", "Strano", "", "", ""));
    CreaFile(radice + "Rock/Live/z.mp3", dati);
    CreaFile(radice + "Jazz/y.mp3", dati + Tag("Y", "", "", "2020", ""));
    CreaFile(radice + ".nascosta/h.mp3", dati);
    for (const char* d : {"Rock 2", "Rock_old", "Rock-Live", "Rock.x"})
        CreaFile(radice + d + "/s.mp3", dati + Tag(d, "", "", "", ""));
    const auto mid3v2 = [](const QStringList& argomenti) {
        return QProcess::execute(QStringLiteral("mid3v2"), argomenti) == 0;
    };
    const bool scritti =
        mid3v2({QStringLiteral("-t"), kTitoloCompleto, QStringLiteral("-a"), QStringLiteral("Artista & Co, per esteso"),
                QStringLiteral("-A"), QStringLiteral("Album <1> in UTF-8 ✓"), QStringLiteral("-y"),
                QStringLiteral("2004-01-02"), QStringLiteral("-c"),
                QStringLiteral(":Commento lungo oltre i trenta caratteri:ita"), QFile::decodeName(radice + "a.mp3")}) &&
        mid3v2({QStringLiteral("-e"), QStringLiteral("-t"), QStringLiteral("Solo ID3v2"), QStringLiteral("--TPE1"),
                QStringLiteral("Uno"), QStringLiteral("--TPE1"), QStringLiteral("Due"), QStringLiteral("-c"),
                QStringLiteral(":Riga\\nseconda riga:ita"), QFile::decodeName(radice + "Rock/Live/z.mp3")});
    if (!scritti) qFatal("mid3v2 failed (scripts/dipendenze test installs python3-mutagen)");
    return QFile::decodeName(radice);
}

// Musica/ with three audio files of the format `estensione`, made by its
// own encoder and tagged by the tools users tag with: one with the texts
// crea_audio.py writes, one whose texts HTML and XML must escape, one with
// no tag.
QString AlberoAudio(const QTemporaryDir& dir, const QString& estensione) {
    const QString radice = dir.path() + QStringLiteral("/Musica/");
    QDir().mkpath(radice + QStringLiteral("Rock"));
    QDir().mkpath(radice + QStringLiteral("Jazz"));
    const auto crea = [&](const QString& nome, const QStringList& altri) {
        return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                 QStringList{QStringLiteral(RUBRICANTO_CREA_AUDIO), estensione, radice + nome} +
                                     altri) == 0;
    };
    const bool fatti =
        crea(QStringLiteral("uno.") + estensione, {}) &&
        crea(QStringLiteral("Rock/due.") + estensione,
             {QStringLiteral("--testi"),
              QStringLiteral("{\"titolo\": \"Rock & <roll> \\\"vivo\\\"\", \"artisti\": [\"Solo\"], "
                             "\"album\": \"Primo; secondo\", \"data\": \"1971\", "
                             "\"commento\": \"Riga lunga oltre i trenta caratteri, davvero\"}")}) &&
        crea(QStringLiteral("Jazz/vuoto.") + estensione, {QStringLiteral("--vuoto")});
    if (!fatti) qFatal("crea_audio.py failed (scripts/dipendenze test installs the encoders and mutagen)");
    return radice;
}

// A wizard whose outside world is the one rubricanto-batch uses: the real
// file system, the user's locale and time zone, ICU collation; only the
// dialogs, the desktop and the volumes are stand-ins.
struct Percorso {
    Percorso() {
        contesto = std::make_unique<ui::Contesto>(ui::Contesto{prova.dialoghi, prova.desktop, prova.volumi, fs, locale,
                                                               orologio, collazione, QStringLiteral("/"),
                                                               QStringLiteral("/"), QStringLiteral("/"),
                                                               prova.preferenze});
        procedura = std::make_unique<ui::ProceduraGuidata>(*contesto);
    }
    ~Percorso() { procedura.reset(); }

    template <typename T>
    T* In(QWidget& finestra, const char* nome) {
        T* w = Trova<T>(finestra, nome);
        if (w == nullptr) qFatal("%s not found", nome);
        return w;
    }
    DialoghiScriptati& dialoghi() { return prova.dialoghi; }
    Impostazioni& imp() const { return procedura->impostazioni(); }

    ContestoProva prova;
    PosixFileSystem fs;
    LocaleUtente locale;
    OrologioSistema orologio;
    CollazioneIcu collazione;
    std::unique_ptr<ui::Contesto> contesto;
    std::unique_ptr<ui::ProceduraGuidata> procedura;
};

struct Scelte {
    bool alfabetico = false;
    QStringList campi;       // ticked in step 3, in the list's order
    QStringList larghezze;   // answers to the width boxes; empty: variable widths
    int tipoLista = 0;       // position in step 4's list type combo
    QString separatore;      // typed when the type shows the box
    bool intestazione = false;
    bool id3v2 = false;      // "Leggi i tag completi (ID3v2, FLAC, Ogg, MP4…)"
    QString maschera = QStringLiteral("*.mp3");
};

// Clicks through steps 0 to 5, as a user does.
void Percorri(Percorso& p, const QString& radice, const Scelte& s) {
    ui::ProceduraGuidata& w = *p.procedura;
    QVERIFY(Clicca(w.FrmMain(), "BitBtnCrea"));

    p.In<QLineEdit>(w.FrmPercorso(), "EdtDirectory")->setText(radice);
    p.In<QCheckBox>(w.FrmPercorso(), "ChkBoxSottodir")->setChecked(true);
    QVERIFY(Clicca(w.FrmPercorso(), "BitBtnNext"));
    QVERIFY(w.FrmTipoFile().isVisible());

    p.In<QComboBox>(w.FrmTipoFile(), "ComboBoxExt")->setEditText(s.maschera);
    QVERIFY(Clicca(w.FrmTipoFile(), s.alfabetico ? "RdAlfabetico" : "RdDirectory"));
    QVERIFY(Clicca(w.FrmTipoFile(), "BitBtnNext"));
    QVERIFY(w.FrmContenuti().isVisible());

    // First the box: for a format other than MP3 it adds the tag fields.
    p.In<QCheckBox>(w.FrmContenuti(), "ChkBoxID3v2")->setChecked(s.id3v2);
    auto* lista = p.In<QListWidget>(w.FrmContenuti(), "ChckLstBoxContenuto");
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(s.campi.contains(ui::NomeCampo(lista->item(i))) ? Qt::Checked : Qt::Unchecked);
    if (!s.larghezze.isEmpty()) {
        p.dialoghi().RispondiSi();
        for (const QString& l : s.larghezze) p.dialoghi().RispondiInput(l);
        QVERIFY(Clicca(w.FrmContenuti(), "SpeedBtnLunghezza"));
    }
    QVERIFY(Clicca(w.FrmContenuti(), "BitBtnNext"));
    QVERIFY(w.FrmTipoLista().isVisible());

    auto* tipo = p.In<QComboBox>(w.FrmTipoLista(), "CmbBoxTipo");
    QTest::keyClick(tipo, Qt::Key_Home);
    for (int i = 0; i < s.tipoLista; ++i) QTest::keyClick(tipo, Qt::Key_Down);
    auto* separatore = p.In<QLineEdit>(w.FrmTipoLista(), "EdtSeparatore");
    if (separatore->isVisible() && !s.separatore.isEmpty()) {
        separatore->clear();
        QTest::keyClicks(separatore, s.separatore);
    }
    p.In<QCheckBox>(w.FrmTipoLista(), "ChckBoxIntestazione")->setChecked(s.intestazione);
    QVERIFY(Clicca(w.FrmTipoLista(), "BitBtnNext"));
    QVERIFY(w.FrmCreaLista().isVisible());

    QVERIFY(FineEAttendi(w.FrmCreaLista()));
    QVERIFY2(w.FrmSalvaLista().isVisible(), qPrintable(p.dialoghi().Messaggi().join(QStringLiteral(" | "))));
}

// The wizard's settings as a settings file of rubricanto-batch.
QString FileImpostazioni(const Impostazioni& imp, const QString& cartella) {
    QByteArray testo;
    for (const auto& [nome, valore] : imp.Righe())
        testo += QByteArray::fromStdString(nome) + '=' + QByteArray::fromStdString(valore) + '\n';
    const QString percorso = cartella + QStringLiteral("/impostazioni.txt");
    QFile f(percorso);
    if (f.open(QIODevice::WriteOnly)) f.write(testo);
    return percorso;
}

struct Esito {
    int codice = -1;
    QString errori;
};

// The command line with the locale of this process for numbers, dates and
// ordering, and the language of its messages from `lingua` (LANGUAGE,
// LC_MESSAGES).
Esito Batch(const QStringList& argomenti, const QStringList& lingua) {
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    const QString locale = QString::fromLatin1(setlocale(LC_NUMERIC, nullptr));
    for (const char* v : {"LC_ALL", "LANGUAGE", "LC_MESSAGES", "LANG"}) ambiente.remove(QLatin1String(v));
    ambiente.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const char* v : {"LC_NUMERIC", "LC_TIME", "LC_COLLATE"}) ambiente.insert(QLatin1String(v), locale);
    for (const QString& v : lingua) ambiente.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
    processo.setProcessEnvironment(ambiente);
    processo.start(ProgrammaBatch(), argomenti);
    Esito e;
    if (!processo.waitForFinished(60000)) {
        e.errori = processo.errorString();
        return e;
    }
    e.codice = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    e.errori = QString::fromUtf8(processo.readAllStandardError());
    return e;
}

// Saves through the save window, the dialog answering `nome`.
void SalvaDallaFinestra(Percorso& p, int tipo, const QString& nome, bool esiste = false) {
    ui::TFrmSalvaLista& f = p.procedura->FrmSalvaLista();
    p.dialoghi().RispondiFile(nome);
    if (esiste) p.dialoghi().RispondiSi();
    p.In<QComboBox>(f, "CmbBoxOutput")->setCurrentIndex(tipo);
    QVERIFY(Clicca(f, "BitBtnSalva"));
}

}  // namespace

class TestPercorsoCompleto : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyKindIsWhatTheBatchWrites_data();
    void everyKindIsWhatTheBatchWrites();
};

void TestPercorsoCompleto::initTestCase() {
    QVERIFY2(QFile::exists(ProgrammaBatch()),
             qPrintable(QStringLiteral("rubricanto-batch not found at ") + ProgrammaBatch() +
                        QStringLiteral(" (set RUBRICANTO_BATCH)")));
}

void TestPercorsoCompleto::everyKindIsWhatTheBatchWrites_data() {
    QTest::addColumn<bool>("alfabetico");
    QTest::addColumn<QStringList>("campi");
    QTest::addColumn<QStringList>("larghezze");
    QTest::addColumn<int>("tipoLista");
    QTest::addColumn<QString>("separatore");
    QTest::addColumn<bool>("intestazione");
    QTest::addColumn<QString>("campoLink");
    QTest::addColumn<bool>("id3v2");
    QTest::addColumn<QString>("maschera");
    // The wizard's language; the command line's LANGUAGE and LC_MESSAGES,
    // and whether they make it speak English.
    QTest::addColumn<Lingua>("lingua");
    QTest::addColumn<QStringList>("ambiente");
    QTest::addColumn<bool>("batchInglese");
    const Lingua it = Lingua::Italiano;
    const Lingua en = Lingua::Inglese;
    const auto A = [](const char* language, const char* messaggi) {
        QStringList r{QStringLiteral("LC_MESSAGES=") + QLatin1String(messaggi)};
        if (*language != 0) r << QStringLiteral("LANGUAGE=") + QLatin1String(language);
        return r;
    };
    const QStringList tutti = {QStringLiteral("Nome file"),      QStringLiteral("Dimensione"),
                               QStringLiteral("Data creazione"), QStringLiteral("Percorso"),
                               QStringLiteral("Volume"),         QStringLiteral("Titolo"),
                               QStringLiteral("Artista"),        QStringLiteral("Album"),
                               QStringLiteral("Anno"),           QStringLiteral("Commento")};

    QTest::newRow("walk order, ';' separator, header and footer")
        << false
        << QStringList{QStringLiteral("Nome file"), QStringLiteral("Dimensione"), QStringLiteral("Data creazione"),
                       QStringLiteral("Percorso"),  QStringLiteral("Titolo"),     QStringLiteral("Artista")}
        << QStringList{} << 2 << ";" << true << "Titolo" << false << "*.mp3" << it << A("it", "it_IT.UTF-8") << false;
    QTest::newRow("alphabetical, tab separator, every field")
        << true
        << QStringList{QStringLiteral("Nome file"), QStringLiteral("Dimensione"), QStringLiteral("Data creazione"),
                       QStringLiteral("Percorso"),  QStringLiteral("Volume"),     QStringLiteral("Titolo"),
                       QStringLiteral("Artista"),   QStringLiteral("Album"),      QStringLiteral("Anno"),
                       QStringLiteral("Commento")}
        << QStringList{} << 0 << "" << false << "Commento" << false << "*.mp3" << en << A("en_GB:it", "en_US.UTF-8")
        << true;
    QTest::newRow("walk order, fixed widths, header and footer")
        << false << QStringList{QStringLiteral("Nome file"), QStringLiteral("Dimensione"), QStringLiteral("Titolo")}
        << QStringList{QStringLiteral("14"), QStringLiteral("6"), QStringLiteral("abc")} << 1 << QStringLiteral("")
        << true << "Nome file" << false << "*.mp3" << en << A("de", "de_DE.UTF-8") << true;
    QTest::newRow("ID3v2 read: walk order, ';' separator, every field")
        << false << tutti << QStringList{} << 2 << ";" << true << "Titolo" << true << "*.mp3" << it << A("en", "C")
        << false;
    QTest::newRow("ID3v2 read: alphabetical, fixed widths cutting the full texts")
        << true
        << QStringList{QStringLiteral("Nome file"), QStringLiteral("Titolo"), QStringLiteral("Artista"),
                       QStringLiteral("Commento")}
        << QStringList{QStringLiteral("12"), QStringLiteral("20"), QStringLiteral("9"), QStringLiteral("25")} << 1 << ""
        << true << "Artista" << true << "*.mp3" << en << A("it", "en_US.UTF-8") << false;
    QTest::newRow("FLAC, full tags: walk order, ';' separator, every field")
        << false << tutti << QStringList{} << 2 << ";" << true << "Titolo" << true << "flac" << it
        << A("", "de_DE.UTF-8") << true;
    QTest::newRow("Opus, full tags: alphabetical, tab separator, every field")
        << true << tutti << QStringList{} << 0 << "" << false << "Album" << true << "opus" << en << A("", "it_IT.UTF-8")
        << false;
    QTest::newRow("M4A, full tags: walk order, fixed widths cutting the texts")
        << false
        << QStringList{QStringLiteral("Nome file"), QStringLiteral("Titolo"), QStringLiteral("Artista"),
                       QStringLiteral("Anno"), QStringLiteral("Commento")}
        << QStringList{QStringLiteral("12"), QStringLiteral("20"), QStringLiteral("9"), QStringLiteral("4"),
                       QStringLiteral("25")}
        << 1 << QStringLiteral("") << true << QStringLiteral("Commento") << true << QStringLiteral("m4a") << en
        << A("", "C") << false;
    QTest::newRow("FLAC, choice off: the five file fields")
        << false << tutti << QStringList{} << 2 << ";" << true << "Nome file" << false << "flac" << it
        << A("en", "en_US.UTF-8") << true;
}

void TestPercorsoCompleto::everyKindIsWhatTheBatchWrites() {
    QFETCH(bool, alfabetico);
    QFETCH(QStringList, campi);
    QFETCH(QStringList, larghezze);
    QFETCH(int, tipoLista);
    QFETCH(QString, separatore);
    QFETCH(bool, intestazione);
    QFETCH(QString, campoLink);
    QFETCH(bool, id3v2);
    QFETCH(QString, maschera);
    QFETCH(Lingua, lingua);
    QFETCH(QStringList, ambiente);
    QFETCH(bool, batchInglese);
    const bool mp3 = maschera == QStringLiteral("*.mp3");
    const LinguaProva parla(lingua);
    QVERIFY(parla.installata);

    const CartellaProva cartella;
    const QTemporaryDir& dir = cartella.dir;
    const QString radice = mp3 ? Albero(dir) : AlberoAudio(dir, maschera);
    Percorso p;
    p.procedura->Avvia();
    Percorri(p, radice, {alfabetico, campi, larghezze, tipoLista, separatore, intestazione, id3v2, maschera});
    QCOMPARE(p.imp().Leggi(chiavi::FASE3_TAG_COMPLETI), std::string(id3v2 ? "TRUE" : "FALSE"));
    QVERIFY(p.dialoghi().imprevisti.isEmpty());
    const ElencoFile& elenco = p.procedura->archivio().elencoFile;
    QCOMPARE(elenco.Conta(), std::size_t{mp3 ? 11u : 3u});
    if (!mp3) {
        // The tag fields only with the choice; the texts in every record.
        QCOMPARE(QString::fromStdString(p.imp().Leggi(chiavi::FASE3_CONTENUTI)).contains(QStringLiteral("Titolo")),
                 id3v2 && campi.contains(QStringLiteral("Titolo")));
        QStringList titoli;
        for (std::size_t i = 0; i < elenco.Conta(); ++i)
            titoli << QString::fromUtf8(elenco[i].Campo(CampoTitolo)) + QLatin1Char('|') +
                          QString::fromUtf8(elenco[i].Campo(CampoArtista)) + QLatin1Char('|') +
                          QString::fromUtf8(elenco[i].Campo(CampoAnno));
        titoli.sort();
        if (id3v2)
            QCOMPARE(titoli, (QStringList{QStringLiteral("Città di notte ☃ 𝄞|Anna / Bea|2003"),
                                          QStringLiteral("Rock & <roll> \"vivo\"|Solo|1971"), QStringLiteral("||")}));
        else
            QCOMPARE(titoli, (QStringList{QStringLiteral("||"), QStringLiteral("||"), QStringLiteral("||")}));
    }
    if (!alfabetico && mp3) {
        // Folders in the walk's order: each one's files, then its subfolders
        // as their bracketed names sort ("[Rock 2]" before "[Rock]").
        QStringList cartelle;
        for (std::size_t i = 0; i < elenco.Conta(); ++i) {
            const QString c = QString::fromUtf8(elenco[i].Campo(CampoPercorso)).mid(radice.size());
            if (cartelle.isEmpty() || cartelle.back() != c) cartelle << c;
        }
        QCOMPARE(cartelle,
                 (QStringList{QStringLiteral(""), QStringLiteral("Jazz/"), QStringLiteral("Rock 2/"),
                              QStringLiteral("Rock_old/"), QStringLiteral("Rock-Live/"), QStringLiteral("Rock.x/"),
                              QStringLiteral("Rock/"), QStringLiteral("Rock/Live/")}));
    }
    const QString impostazioni = FileImpostazioni(p.imp(), dir.path());

    const auto confronta = [&](const QString& nome, const QString& tipo, const QStringList& altro = {}) {
        const QString finestra = dir.path() + QStringLiteral("/finestra.") + nome;
        const QString batch = dir.path() + QStringLiteral("/batch.") + nome;
        const Esito e = Batch(QStringList{impostazioni, QStringLiteral("--save"), tipo, batch} + altro, ambiente);
        QVERIFY2(e.codice == 0, qPrintable(QStringLiteral("%1: exit %2: %3").arg(nome).arg(e.codice).arg(e.errori)));
        const QByteArray attesi = Contenuto(batch);
        QVERIFY(attesi.size() > 0);
        QCOMPARE(Contenuto(finestra), attesi);
    };

    // Plain text.
    SalvaDallaFinestra(p, ui::TFrmSalvaLista::FileTesto, dir.path() + QStringLiteral("/finestra.txt"));
    confronta(QStringLiteral("txt"), QStringLiteral("text"));
    // The title of a.mp3: whole from its ID3v2 tag, else cut at 30
    // characters in the ID3v1 block (mid3v2 rewrote that one too).
    if (mp3 && larghezze.isEmpty() && separatore == QStringLiteral(";")) {
        const QString testo = QString::fromUtf8(Contenuto(dir.path() + QStringLiteral("/finestra.txt")));
        QCOMPARE(testo.contains(QLatin1Char(';') + kTitoloCompleto + QLatin1Char(';')), id3v2);
        QCOMPARE(testo.contains(QLatin1Char(';') + kTitoloCompleto.left(30) + QLatin1Char(';')), !id3v2);
        QCOMPARE(testo.contains(QStringLiteral(";Riga seconda riga;")), id3v2);
    }
    // Append: to a file of another run, which ends without a line end.
    CreaFile(QFile::encodeName(dir.path() + QStringLiteral("/finestra.add")), "lista di ieri\r\nultima riga");
    QFile::copy(dir.path() + QStringLiteral("/finestra.add"), dir.path() + QStringLiteral("/batch.add"));
    SalvaDallaFinestra(p, ui::TFrmSalvaLista::AggiungiTxt, dir.path() + QStringLiteral("/finestra.add"), true);
    {
        const Esito e = Batch({impostazioni, QStringLiteral("--save"), QStringLiteral("append"),
                               dir.path() + QStringLiteral("/batch.add")},
                              ambiente);
        QCOMPARE(e.codice, 0);
        QCOMPARE(Contenuto(dir.path() + QStringLiteral("/finestra.add")),
                 Contenuto(dir.path() + QStringLiteral("/batch.add")));
    }
    // HTML, plain and with links on QStringLiteral("[APRI]").
    SalvaDallaFinestra(p, ui::TFrmSalvaLista::HtmlTabella, dir.path() + QStringLiteral("/finestra.htm"));
    confronta(QStringLiteral("htm"), QStringLiteral("html"));
    SalvaDallaFinestra(p, ui::TFrmSalvaLista::HtmlLink, dir.path() + QStringLiteral("/finestra.apri.htm"));
    confronta(QStringLiteral("apri.htm"), QStringLiteral("html-links"));
    // With links on a chosen field, picked in the link combo.
    ui::TFrmSalvaLista& f = p.procedura->FrmSalvaLista();
    QVERIFY(Clicca(f, "SpeedBtnLink"));
    auto* link = p.In<QComboBox>(f, "CmbBxLink");
    while (link->currentData().toString() != campoLink && link->currentIndex() < link->count() - 1)
        QTest::keyClick(link, Qt::Key_Down);
    QCOMPARE(link->currentData().toString(), campoLink);
    QCOMPARE(link->currentText(), ui::QTradotto(ui::S(campoLink)));
    SalvaDallaFinestra(p, ui::TFrmSalvaLista::HtmlLink, dir.path() + QStringLiteral("/finestra.campo.htm"));
    confronta(QStringLiteral("campo.htm"), QStringLiteral("html-links"), {QStringLiteral("--link"), campoLink});

    // The searchable catalogue, in any order.
    SalvaDallaFinestra(p, ui::TFrmSalvaLista::CatalogoHtml, dir.path() + QStringLiteral("/finestra.catalogo.html"));
    confronta(QStringLiteral("catalogo.html"), QStringLiteral("catalogo"));

    // XML: written in walk order, refused by both faces after an alphabetical search.
    if (!alfabetico) {
        SalvaDallaFinestra(p, ui::TFrmSalvaLista::XmlAlbero, dir.path() + QStringLiteral("/finestra.xml"));
        confronta(QStringLiteral("xml"), QStringLiteral("xml"));
    } else {
        const int mostrati = static_cast<int>(p.dialoghi().mostrati.size());
        p.In<QComboBox>(f, "CmbBoxOutput")->setCurrentIndex(ui::TFrmSalvaLista::XmlAlbero);
        QVERIFY(Clicca(f, "BitBtnSalva"));
        QCOMPARE(static_cast<int>(p.dialoghi().mostrati.size()), mostrati + 1);
        const QString rifiuto = QStringLiteral("Errore! Creare la lista con ordinamento PER DIRECTORY (fase 2)!");
        const QString inglese = QStringLiteral("Error! Create the list in order BY FOLDER (step 2)!");
        QCOMPARE(p.dialoghi().Messaggi().last(), lingua == Lingua::Inglese ? inglese : rifiuto);
        const Esito e = Batch(
            {impostazioni, QStringLiteral("--save"), QStringLiteral("xml"), dir.path() + QStringLiteral("/batch.xml")},
            ambiente);
        QCOMPARE(e.codice, 2);
        QCOMPARE(e.errori, (batchInglese ? inglese : rifiuto) + u'\n');
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/batch.xml")));
    }
    QVERIFY(p.dialoghi().Errori().isEmpty());
    QVERIFY(p.dialoghi().imprevisti.isEmpty());
    QCOMPARE(p.dialoghi().RisposteAvanzate(), 0);
}

QTEST_MAIN(TestPercorsoCompleto)
#include "test_Percorso_completo.moc"
