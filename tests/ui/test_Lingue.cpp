// Every window in Italian and in English: a few of its captions, a message
// it shows and a name it gives assistive tools, in the language installed
// when it was made; the values it stores are the design's in both.

#include "support/prova.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

using namespace rubricanto;
using namespace rubricanto::test;

namespace {

// What a window shows: "Object|what" (what: text, title, tip, name, items)
// and the text, in Italian and in English.
struct Atteso {
    // An empty part before the bar stands for the window itself, as in "|title". "text" has no
    // test of its own in Valore(): a key not tested there falls through to the lookup by widget
    // type.
    const char* dove;
    QString italiano;
    QString inglese;
};

// A window of the wizard by its object name.
QWidget& Finestra(ui::ProceduraGuidata& p, const QString& nome) {
    // The element type is written out so that the pointers to the various window classes convert
    // to QWidget*. A window added to Righe() must be added here as well.
    for (QWidget* w : std::initializer_list<QWidget*>{
             &p.FrmMain(), &p.FrmPercorso(), &p.FrmTipoFile(), &p.FrmContenuti(), &p.FrmTipoLista(), &p.FrmCreaLista(),
             &p.FrmSalvaLista(), &p.FrmSceltaDir(), &p.DualListDlg(), &p.FrmAnteprima(), &p.AboutBox()})
        if (w->objectName() == nome) return *w;
    // qFatal ends the process, so no return value is needed, and a misspelt window name in the
    // table stops the whole run rather than failing one row.
    qFatal("no window %s", qPrintable(nome));
}

// The entries of a combo or list box joined by bars, "A|B|C", so that one comparison checks their
// number, order and wording. An object of another type gives an empty string.
QString Voci(QObject* o) {
    QStringList r;
    if (auto* c = qobject_cast<QComboBox*>(o))
        for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    if (auto* l = qobject_cast<QListWidget*>(o))
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r.join(u'|');
}

// The value `dove` names in window `f`.
QString Valore(QWidget& f, const QString& dove) {
    // "BitBtnCrea|tip" splits into "BitBtnCrea" and "tip"; "|title" into an empty name and
    // "title".
    const QString nome = dove.section(u'|', 0, 0);
    const QString cosa = dove.section(u'|', 1, 1);
    // findChild looks through the descendants of the window at any depth but not at the window
    // itself, hence the separate case for the empty name.
    QObject* o = nome.isEmpty() ? &f : f.findChild<QObject*>(nome);
    // The marker makes the comparison fail with the missing name in its output, and keeps a null
    // pointer from the code below.
    if (o == nullptr) return QStringLiteral("<no %1>").arg(nome);
    if (cosa == u"title") return f.windowTitle();
    if (cosa == u"items") return Voci(o);
    if (cosa == u"name") {
        // The interface belongs to Qt's accessibility cache and must not be deleted here. An
        // object without one gives an empty name, which fails against the names in the table.
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
        return i != nullptr ? i->text(QAccessible::Name) : QString();
    }
    if (cosa == u"tip") return qobject_cast<QWidget*>(o)->toolTip();
    // The type of the object decides how its text is read; QAbstractButton covers push buttons,
    // check boxes and radio buttons alike. The ampersands stay in the text, so "&Esci" against
    // "&Quit" checks the access key too.
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* a = qobject_cast<QAction*>(o)) return a->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(o)) return t->toPlainText();
    return QStringLiteral("<%1 has no text>").arg(nome);
}

// Brings up the window's message, answered No when it asks; what it said.
QString Messaggio(Mago& m, QWidget& f) {
    ui::ProceduraGuidata& p = *m.procedura;
    // The name picks the action that provokes a message: an input the step refuses, a question on
    // leaving, or, for windows without a branch of their own, the help button.
    const QString nome = f.objectName();
    if (nome == u"FrmPercorso") {
        Trova<QLineEdit>(f, "EdtDirectory")->clear();
        Clicca(f, "BitBtnNext");
    } else if (nome == u"FrmContenuti") {
        auto* lista = Trova<QListWidget>(f, "ChckLstBoxContenuto");
        // Every entry is unticked, including those ticked when the window was made, since a single
        // one left would count as a selection.
        for (int i = 0; i < lista->count(); ++i) lista->item(i)->setCheckState(Qt::Unchecked);
        Clicca(f, "BitBtnNext");
    } else if (nome == u"FrmTipoLista") {
        auto* tipo = Trova<QComboBox>(f, "CmbBoxTipo");
        tipo->setCurrentIndex(2);
        // Qt emits activated() for a choice made by the user, not for setCurrentIndex(), so the
        // signal is sent by hand. Index 2 is the custom list, the type that needs a separator.
        emit tipo->activated(2);
        Trova<QLineEdit>(f, "EdtSeparatore")->clear();
        Clicca(f, "BitBtnNext");
    } else if (nome == u"FrmSalvaLista") {
        // The answer is queued before the click because the question comes up while the click is
        // being handled.
        m.dialoghi().RispondiNo();
        Clicca(f, "BitBtnEsci");
    } else if (nome == u"FrmAnteprima") {
        // A line that stands for no file.
        p.FrmAnteprima().SGAnteprimaDblClick();
    } else if (!Clicca(f, "BitBtnHelp")) {
        // Ends here when the help button cannot be clicked. The empty text is what the rows with
        // no message expect.
        return {};
    }
    // Takes the last message shown, so the wizard must be a fresh one: with a reused Mago, a
    // message from an earlier window could pass for this one's.
    return m.dialoghi().mostrati.empty() ? QString() : m.dialoghi().mostrati.back().testo;
}

// One window of the table with all that is expected of it; each entry is run twice, once per
// language.
struct Riga {
    // Must equal the window's objectName(), which Finestra() compares; it also starts the name of
    // the test row.
    const char* finestra;
    std::vector<Atteso> testi;
    // The message, in Italian and in English; empty: the window shows none.
    QString messaggioIt;
    // Compared even when empty, so a window expected to stay silent fails if it shows something.
    QString messaggioEn;
};

// Built anew at each call. The data function and the test both call it and share just an index,
// which works because the order is the same each time.
std::vector<Riga> Righe() {
    // The literals hold characters beyond ASCII, such as "è" and "…", which take several bytes in
    // UTF-8; read as Latin-1, each would become several wrong characters.
    const auto T = [](const char* s) { return QString::fromUtf8(s); };
    return {
        {"FrmMain",
         {{"|title", T("Rubricanto"), T("Rubricanto")},
          {"BitBtnCrea|text", T("&Crea la lista!"), T("&Create the list!")},
          {"BitBtnCrea|tip", T("Inizia la creazione della lista"), T("Start creating the list")},
          {"Esci|text", T("&Esci"), T("&Quit")},
          {"ImgMain|name", T("Rubricanto, il catalogo dei tuoi file"), T("Rubricanto, the catalogue of your files")}},
         {},
         {}},
        {"FrmPercorso",
         {{"|title", T("Scegli il percorso per la ricerca"), T("Choose where to search")},
          {"LblDirectory|text", T("&Directory di partenza"), T("&Start folder")},
          {"ChkBoxSottodir|text", T("I&ncludi le sottodirectory"), T("Include s&ubfolders")},
          {"PnlFase|text", T("FASE 1"), T("STEP 1")},
          {"LblFase1|text", T("-> Impostazione dell'ambiente di ricerca"), T("-> Setting up the search")},
          {"BitBtnPrevious|text", T("&Precedente"), T("&Back")},
          {"SpeedBtnPath|name", T("Scegli drive e directory"), T("Choose drive and folder")}},
         T("Attenzione, la directory di partenza non è specificata!"),
         T("Warning: no start folder was given!")},
        {"FrmTipoFile",
         {{"LblDirectory|text", T("&Estensione dei file"), T("File &extension")},
          {"RdDirectory|text", T("Ordine per &directory"), T("Order by &folder")},
          {"ComboBoxExt|name", T("Estensione dei file"), T("File extension")}},
         T("Qui imposti che tipo di file ricercare\nspecificandone una estensione (es: *.mp3),\ne l'ordinamento della "
           "lista.\nSeparare le estensioni con \";\" per ricerche\nmultiple."),
         T("Here you set the kind of files to search for\nby giving an extension (e.g. *.mp3), and\nthe order of the "
           "list.\nSeparate the extensions with \";\" to search\nfor several kinds.")},
        {"FrmContenuti",
         {{"ChckLstBoxContenuto|items", T("Nome file|Dimensione|Data creazione|Percorso|Volume"),
           T("File name|Size|Creation date|Path|Volume")},
          {"ChkBoxID3v2|text", T("Leggi i &tag completi\n(ID3v2, FLAC, Ogg, MP4…)"),
           T("Read the full &tags\n(ID3v2, FLAC, Ogg, MP4…)")},
          {"SpeedBtnSelezione|name", T("Seleziona tutto"), T("Select all")}},
         T("Attenzione, nessun dato selezionato!"),
         T("Warning: no data selected!")},
        {"FrmTipoLista",
         {{"CmbBoxTipo|items", T("Lista Semplice|Lista Fissa (senza separatore)|Lista Personalizzata (separatore)"),
           T("Simple list|Fixed list (no separator)|Custom list (separator)")},
          {"ChckBoxCancella|text", T("&Cancella la lista precedente"), T("Clea&r the previous list")},
          {"LblDescrizione|text", T("(#9 = tabulazione)"), T("(#9 = tab)")},
          {"EdtSeparatore|name", T("Separatore"), T("Separator")}},
         T("Scegliere un tipo di separatore! (lo spazio non è ammesso)"),
         T("Choose a separator! (a space is not allowed)")},
        {"FrmCreaLista",
         {{"|title", T("Controlla il riepilogo e crea la lista! "), T("Check and create the list! ")},
          {"BitBtnFine|text", T("&Fine"), T("&Finish")},
          {"MmRiepilogo|name", T("Riepilogo delle scelte effettuate:"), T("Summary of your choices:")}},
         T("Una volta letto il riepilogo e deciso\nche le scelte sono corrette, non ti\nresta che creare la "
           "lista.\nAltrimenti puoi sempre tornare indietro\ne modificare quello che vuoi."),
         T("Once you have read the summary and found\nyour choices right, all that is left is\nto create the "
           "list.\nOtherwise you can always go back\nand change whatever you like.")},
        {"FrmSalvaLista",
         {{"CmbBoxOutput|items",
           T("FILE di TESTO|HTML in tabella|HTML con links|Aggiungi ad un TXT|XML ad albero|Catalogo HTML (con "
             "ricerca)"),
           T("TEXT file|HTML table|HTML with links|Add to a TXT|XML tree|HTML catalogue (searchable)")},
          {"BitBtnEsci|text", T("&Esci"), T("&Quit")},
          {"SpeedBtnLink|name", T("Mostra opzioni Link"), T("Show link options")}},
         T("Si desidera veramente uscire dal programma?"),
         T("Do you really want to quit the program?")},
        {"FrmSceltaDir",
         {{"|title", T("Seleziona la directory di partenza"), T("Select the start folder")},
          {"BitBtnCancel|text", T("&Annulla"), T("&Cancel")},
          {"DirListBox|name", T("Directory"), T("Folders")}},
         {},
         {}},
        {"DualListDlg",
         {{"SrcLabel|text", T("Lista &Sorgente:"), T("&Source list:")},
          {"BitBtnHelp|text", T("&Help"), T("&Help")},
          {"IncludeBtn|name", T("Sposta i selezionati nella destinazione"),
           T("Move the selected ones to the destination")}},
         T("Qui puoi selezionare gli elementi che\ncompariranno nella lista, e deciderne\nl'ordinamento."),
         T("Here you can choose the items that\nwill appear in the list, and decide\ntheir order.")},
        {"FrmAnteprima",
         {{"|title", T("Anteprima (1/1)"), T("Preview (1/1)")},
          {"LblTrova|text", T("&Trova:"), T("&Find:")},
          {"SGAnteprima|name", T("Lista creata"), T("Created list")}},
         T("Impossibile eseguire l'applicazione associata."),
         T("Cannot run the associated application.")},
        {"AboutBox",
         {{"|title", T("Informazioni su..."), T("About...")},
          {"LblNomeProdotto|text", T("Nome del prodotto"), T("Product name")},
          {"ImgIconaProgramma|name", T("Icona di Rubricanto"), T("Rubricanto icon")}},
         {},
         {}},
    };
}

}  // namespace

// Checks the two sides of a translation: what the windows say must follow the language, what the
// settings hold must not. Each row installs its language and makes its own wizard, so no choice or
// message carries over.
class TestLingue : public QObject {
    Q_OBJECT

private slots:
    void everyWindowSpeaksTheLanguageItWasMadeIn_data();
    void everyWindowSpeaksTheLanguageItWasMadeIn();
    // The rows come from the shared helper, which has to supply the "lingua" column fetched by the
    // test.
    void theStoredValuesAreTheDesignsInEveryLanguage_data() { RigheLingue(); }
    void theStoredValuesAreTheDesignsInEveryLanguage();
};

void TestLingue::everyWindowSpeaksTheLanguageItWasMadeIn_data() {
    QTest::addColumn<Lingua>("lingua");
    // The row carries an index rather than a Riga, which would have to be registered as a metatype
    // to be test data. Eleven windows in two languages give 22 rows, named like "FrmMain
    // italiano".
    QTest::addColumn<int>("riga");
    const std::vector<Riga> righe = Righe();
    for (int i = 0; i < static_cast<int>(righe.size()); ++i)
        for (const auto& [nome, lingua] :
             {std::pair{"italiano", Lingua::Italiano}, std::pair{"inglese", Lingua::Inglese}})
            QTest::addRow("%s %s", righe[static_cast<std::size_t>(i)].finestra, nome) << lingua << i;
}

void TestLingue::everyWindowSpeaksTheLanguageItWasMadeIn() {
    QFETCH(Lingua, lingua);
    QFETCH(int, riga);
    // Copies the entry, since the table returned by Righe() is a temporary gone at the end of this
    // statement.
    const Riga r = Righe()[static_cast<std::size_t>(riga)];
    const bool inglese = lingua == Lingua::Inglese;
    // Must come before the Mago, whose windows take their texts when they are made. Being declared
    // first, it is also destroyed last, after the wizard.
    const LinguaProva parla(lingua);
    // Stops with the real cause when the translation could not be installed, instead of with a
    // wrong caption further on.
    QVERIFY(parla.installata);
    Mago m;
    QWidget& f = Finestra(*m.procedura, QString::fromLatin1(r.finestra));
    // A window shown as the wizard shows it (the summary and the preview
    // are filled then); a dialog just made visible, not run.
    if (&f == &m.procedura->FrmCreaLista() || &f == &m.procedura->FrmSalvaLista() || &f == &m.procedura->FrmAnteprima())
        m.procedura->archivio().listaCreata.Aggiungi("Nome file\t");
    f.show();
    // QCOMPARE leaves the test function at the first difference, so later texts of the same window
    // go unchecked until that one matches.
    for (const Atteso& a : r.testi) QCOMPARE(Valore(f, QString::fromLatin1(a.dove)), inglese ? a.inglese : a.italiano);
    // Comes after the captions because Messaggio() alters the window: it clears boxes, unticks
    // entries or presses buttons.
    QCOMPARE(Messaggio(m, f), inglese ? r.messaggioEn : r.messaggioIt);
    f.hide();
}

// The step 3 list, step 4's type and step 5's summary: the labels in the
// user's language, the settings as the design has them.
void TestLingue::theStoredValuesAreTheDesignsInEveryLanguage() {
    QFETCH(Lingua, lingua);
    const LinguaProva parla(lingua);
    Mago m;
    ui::ProceduraGuidata& p = *m.procedura;
    p.Avvia();
    QVERIFY(Clicca(p.FrmMain(), "BitBtnCrea"));
    Trova<QLineEdit>(p.FrmPercorso(), "EdtDirectory")->setText(QStringLiteral("/"));
    QVERIFY(Clicca(p.FrmPercorso(), "BitBtnNext"));
    // Nothing is chosen in step 2, so the sort order checked below is the one the window starts
    // with.
    QVERIFY(Clicca(p.FrmTipoFile(), "BitBtnNext"));
    // Tick the size too (the list holds its label), then the widths.
    auto* lista = Trova<QListWidget>(p.FrmContenuti(), "ChckLstBoxContenuto");
    // Picked by position, since the label differs by language: row 1 is the size. The file name in
    // row 0 is already ticked, as the contents expected below show.
    lista->item(1)->setCheckState(Qt::Checked);
    // Yes to the question, then one width per ticked field in list order: 20 for the name and 8
    // for the size, stored as "Nome file(20);Dimensione(8);". All three must be queued before the
    // click.
    m.dialoghi().RispondiSi();
    m.dialoghi().RispondiInput(QStringLiteral("20"));
    m.dialoghi().RispondiInput(QStringLiteral("8"));
    QVERIFY(Clicca(p.FrmContenuti(), "SpeedBtnLunghezza"));
    // The last box shown is the one for the second field; the titles count from zero, hence "[1]"
    // for the size.
    const auto& input = m.dialoghi().mostrati.back();
    QCOMPARE(input.titolo, lingua == Lingua::Inglese ? QStringLiteral("Length in characters - field [1]")
                                                     : QStringLiteral("Lunghezza in caratteri - campo [1]"));
    QCOMPARE(input.testo, lingua == Lingua::Inglese ? QStringLiteral("Maximum number of characters for \"Size\"")
                                                    : QStringLiteral("Numero caratteri massimi per \"Dimensione\""));
    QVERIFY(Clicca(p.FrmContenuti(), "BitBtnNext"));
    auto* tipo = Trova<QComboBox>(p.FrmTipoLista(), "CmbBoxTipo");
    // Index 1 is the fixed list, stored below as "Lista Fissa (senza separatore)" in both
    // languages.
    tipo->setCurrentIndex(1);
    emit tipo->activated(1);
    QVERIFY(Clicca(p.FrmTipoLista(), "BitBtnNext"));
    QVERIFY(p.FrmCreaLista().isVisible());

    // These four comparisons do not depend on the language: a translated label reaching the
    // settings would fail the English row.
    QCOMPARE(m.imp().Leggi(chiavi::FASE2_ORDINAMENTO), std::string("Alfabetico"));
    // The leading space is part of the stored value, and shows up in the summary as two spaces
    // after the equals sign.
    QCOMPARE(m.imp().Leggi(chiavi::FASE3_CONTENUTI), std::string(" Nome file;Dimensione;"));
    QCOMPARE(m.imp().Leggi(chiavi::FASE3_LUNGHEZZA), std::string("Nome file(20);Dimensione(8);"));
    QCOMPARE(m.imp().Leggi(chiavi::FASE4_TIPOLISTA), std::string("Lista Fissa (senza separatore)"));
    // Skips the first eight lines of the summary and keeps nine, from the sort order of step 2 to
    // the separator of step 4. A line added or removed above them shifts this range.
    const QStringList riepilogo =
        Trova<QPlainTextEdit>(p.FrmCreaLista(), "MmRiepilogo")->toPlainText().split(u'\n').mid(8, 9);
    // The expected lists stand in parentheses because the preprocessor would otherwise take the
    // commas inside the braces as separating macro arguments.
    if (lingua == Lingua::Inglese)
        QCOMPARE(riepilogo, (QStringList{QStringLiteral("Sort order = Alphabetical"), QStringLiteral("STEP 3"),
                                         QStringLiteral("Contents =  File name;Size;"),
                                         QStringLiteral("Length = File name(20);Size(8);"), QStringLiteral("STEP 4"),
                                         QStringLiteral("List type = Fixed list (no separator)"),
                                         QStringLiteral("Clear list = YES"), QStringLiteral("Header and footer = NO"),
                                         QStringLiteral("Separator = NONE")}));
    else
        QCOMPARE(riepilogo,
                 (QStringList{QStringLiteral("Ordinamento = Alfabetico"), QStringLiteral("FASE 3"),
                              QStringLiteral("Contenuti =  Nome file;Dimensione;"),
                              QStringLiteral("Lunghezza = Nome file(20);Dimensione(8);"), QStringLiteral("FASE 4"),
                              QStringLiteral("Tipo lista = Lista Fissa (senza separatore)"),
                              QStringLiteral("Cancella lista = SI"), QStringLiteral("Intestazione e Piede = NO"),
                              QStringLiteral("Separatore = NESSUNO")}));
}

// Supplies main() with the application object the widgets need. The moc output is included after
// it because a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestLingue)
#include "test_Lingue.moc"
