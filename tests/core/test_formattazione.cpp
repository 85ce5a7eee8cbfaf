/*
 * Checks how records become the lines of the created list, and how the stored settings become the
 * plan that drives this. The tests write settings as text, let LeggiPiano turn them into a plan,
 * pass its form to FormattaLista and read the lines back from the archive. The fixture's helper
 * does this in one call and empties the created list afterwards; tests that need the list itself,
 * for line types, records or cells, go through the steps on their own. The last tests read
 * settings without formatting anything.
 */
#include "core/formattazione.h"
#include "core/piano_giro.h"

#include "support/finti.h"

#include <gtest/gtest.h>

namespace rubricanto {
namespace {

// The default size is padded to eight characters, three spaces and "4.211"; the results of the
// fixed width tests depend on those spaces.
VoceFile Voce(std::string nome, std::string dimensione = "   4.211", std::string titolo = "") {
    VoceFile v;
    v.Campo(CampoNome) = std::move(nome);
    v.Campo(CampoDimensione) = std::move(dimensione);
    v.Campo(CampoData) = "28/05/2003 14:03:06";
    v.Campo(CampoPercorso) = "/Musica/";
    v.Campo(CampoTitolo) = std::move(titolo);
    return v;
}

class Formato : public ::testing::Test {
protected:
    // Runs one whole formatting pass and returns its lines. The records are kept between calls, so
    // a test can format the same ones with other settings.
    std::vector<std::string> Formatta(const std::string& contenuti, const std::string& lunghezza,
                                      const std::string& separatore, bool intestazione) {
        auto& imp = archivio.impostazioni;
        imp.Scrivi(chiavi::FASE3_CONTENUTI, contenuti);
        imp.Scrivi(chiavi::FASE3_LUNGHEZZA, lunghezza);
        imp.Scrivi(chiavi::FASE4_SEPARATORE, separatore);
        imp.Scrivi(chiavi::FASE4_INTESTAZIONE, intestazione ? "TRUE" : "FALSE");
        const PianoGiro piano = LeggiPiano(imp);
        tabella = piano.tabella;
        // FormattaLista returns false when there is nothing to list; the sign is turned here.
        interrotto = !FormattaLista(archivio, piano.forma, messaggi);
        std::vector<std::string> r;
        for (std::size_t i = 0; i < archivio.listaCreata.Conta(); ++i) r.emplace_back(archivio.listaCreata[i]);
        // Lines are added after those already in the list, so without this a second call would
        // also return the first call's lines.
        archivio.listaCreata.Svuota();
        return r;
    }

    Archivio archivio;
    TabellaColonne tabella;
    test::MessaggiRegistrati messaggi;
    bool interrotto = false;
};

TEST_F(Formato, VariableWidthsWithTabHeaderAndFooter) {
    archivio.elencoFile.Aggiungi(Voce("a.mp3"));
    const auto righe = Formatta(" Nome file;Dimensione;", "Variabile", "#9", true);
    // The separator follows every value, the last one too, so the lines end with a tab. "#9" is
    // the stored form of the tab.
    EXPECT_EQ(righe, (std::vector<std::string>{"Nome file\tDimensione\t", "a.mp3\t   4.211\t", "TOT = 1\t\t"}));
    EXPECT_FALSE(interrotto);
    // The chosen fields are numbered from 1.
    EXPECT_EQ(tabella.CampiScelti[1], "Nome file");
    EXPECT_EQ(tabella.NumeroScelti(), 2);
}

TEST_F(Formato, TheFooterHasOneSeparatorPerChosenFieldAndOneWhenNoneIs) {
    archivio.elencoFile.Aggiungi(Voce("a.mp3"));
    struct Caso {
        std::string contenuti;
        std::string piede;
    };
    // The number of separators is the number of fields, but at least one: none and one both give
    // "%", three give "%%%".
    for (const Caso& c : std::vector<Caso>{{"", "TOT = 1%"},
                                           {" Nome file;", "TOT = 1%"},
                                           {" Nome file;Dimensione;Titolo;", "TOT = 1%%%"}}) {
        const auto righe = Formatta(c.contenuti, "Variabile", "%", true);
        ASSERT_EQ(righe.size(), 3u) << c.contenuti;
        EXPECT_EQ(righe.back(), c.piede) << c.contenuti;
    }
}

TEST_F(Formato, SeparatorsAndNone) {
    archivio.elencoFile.Aggiungi(Voce("a.mp3"));
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "Variabile", "%", false),
              std::vector<std::string>{"a.mp3%   4.211%"});
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "Variabile", "", false),
              std::vector<std::string>{"a.mp3   4.211"});
    // Spaces around the stored separator are ignored.
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "Variabile", " #9 ", false),
              std::vector<std::string>{"a.mp3\t   4.211\t"});
}

TEST_F(Formato, FixedWidthsCutAndRightAlign) {
    archivio.elencoFile.Aggiungi(Voce("abcdefgh.mp3"));
    archivio.elencoFile.Aggiungi(Voce("ab"));
    // The header is neither cut nor padded, whatever the widths. A value that is too long keeps
    // its beginning: "abcdefgh.mp3" becomes "abcde", and the size "   4.211" becomes three spaces
    // and "4". A short one is filled on the left: "ab" becomes "   ab".
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "Nome file(5);Dimensione(4);", "", true),
              (std::vector<std::string>{"Nome fileDimensione", "abcde   4", "   ab   4", "TOT = 2"}));
    // Chosen fields that are not the first field numbers; widths count characters.
    archivio.elencoFile.Svuota();
    archivio.elencoFile.Aggiungi(Voce("città.mp3", "       0", "Titolo"));
    // The name has 9 characters but 10 bytes in UTF-8, so width 12 adds three spaces; counting
    // bytes would add two.
    EXPECT_EQ(Formatta(" Nome file;Titolo;", "Nome file(12);Titolo(8);", "", false),
              std::vector<std::string>{"   città.mp3  Titolo"});
    EXPECT_EQ(Formatta(" Nome file;", "Nome file(3);", "", false), std::vector<std::string>{"cit"});
}

TEST_F(Formato, WidthTextsThatAreNotNumbers) {
    archivio.elencoFile.Aggiungi(Voce("a.mp3"));
    // Empty parentheses: width 10. Three entries for four fields: the fourth is left out.
    EXPECT_EQ(Formatta(" Nome file;", "Nome file();", "", false), std::vector<std::string>{"     a.mp3"});
    // Text that is not a number also falls back to width 10, hence five spaces before the five
    // characters of "a.mp3". The next line shows the same for a number too large to hold.
    EXPECT_EQ(Formatta(" Nome file;", "Nome file(abc);", "", false), std::vector<std::string>{"     a.mp3"});
    EXPECT_EQ(Formatta(" Nome file;", "Nome file(99999999999);", "", false), std::vector<std::string>{"     a.mp3"});
    // Widths go by position and not by name: a(1) cuts the file name to "a", b(2) leaves two
    // spaces of the size, c(3) gives "/Mu".
    EXPECT_EQ(Formatta(" Nome file;Dimensione;Percorso;Titolo;", "a(1);b(2);c(3);", "", false),
              std::vector<std::string>{"a  /Mu"});
    // Width 0 removes the value from the line but keeps its place, so the second width still goes
    // to the size.
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "a(0);b(8);", "", false), std::vector<std::string>{"   4.211"});
}

TEST_F(Formato, EmptyListGivesHeaderFooterAndTheMessage) {
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "Variabile", "#9", true),
              (std::vector<std::string>{"Nome file\tDimensione\t", "TOT = 0\t\t"}));
    // The false result does not mean that no lines were made: the header and the footer are there
    // as well.
    EXPECT_TRUE(interrotto);
    EXPECT_EQ(messaggi.mostrati, std::vector<std::string>{"ATTENZIONE! Nessun elemento trovato!"});
}

TEST_F(Formato, ControlCharactersNeverBreakALine) {
    archivio.elencoFile.Aggiungi(Voce("a\nb\r\tc.mp3"));
    // Each control character becomes one space, so "\r\t" gives two; the only tab left is the
    // separator.
    EXPECT_EQ(Formatta(" Nome file;", "Variabile", "#9", false), std::vector<std::string>{"a b  c.mp3\t"});
    // The record keeps the true name.
    EXPECT_EQ(archivio.elencoFile[0].Campo(CampoNome), "a\nb\r\tc.mp3");
}

TEST_F(Formato, TwoRunsWithoutClearingAppendAWholeList) {
    archivio.elencoFile.Aggiungi(Voce("a.mp3"));
    // The steps are written out here because the helper empties the list, and this test needs the
    // lines of both runs.
    auto& imp = archivio.impostazioni;
    imp.Scrivi(chiavi::FASE3_CONTENUTI, " Nome file;");
    imp.Scrivi(chiavi::FASE3_LUNGHEZZA, "Variabile");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, "#9");
    imp.Scrivi(chiavi::FASE4_INTESTAZIONE, "TRUE");
    const PianoGiro piano = LeggiPiano(imp);
    FormattaLista(archivio, piano.forma, messaggi);
    archivio.elencoFile.Aggiungi(Voce("b.mp3"));
    FormattaLista(archivio, piano.forma, messaggi);
    std::vector<std::string> r;
    for (std::size_t i = 0; i < archivio.listaCreata.Conta(); ++i) r.emplace_back(archivio.listaCreata[i]);
    EXPECT_EQ(r, (std::vector<std::string>{"Nome file\t", "a.mp3\t", "TOT = 1\t", "Nome file\t", "a.mp3\t",
                                           "b.mp3\t", "TOT = 2\t"}));
    // Each line knows what it stands for, the second run's header and
    // footer too, and each record line its own record.
    const ListaCreata& lista = archivio.listaCreata;
    const std::vector<TipoRiga> tipi = {TipoRiga::Intestazione, TipoRiga::Voce, TipoRiga::Piede,
                                        TipoRiga::Intestazione, TipoRiga::Voce, TipoRiga::Voce, TipoRiga::Piede};
    for (std::size_t i = 0; i < tipi.size(); ++i) EXPECT_EQ(lista.Tipo(i), tipi[i]) << i;
    VistaVoce voce;
    ASSERT_TRUE(lista.Voce(5, voce));
    EXPECT_EQ(voce.Campo(CampoNome), "b.mp3");
    EXPECT_FALSE(lista.Voce(3, voce));
}

// The cells of a line come from what it stands for, never from its text
// taken apart again: a value that holds the separator stays one cell.
TEST_F(Formato, CellsOfEveryLineWithTheSeparatorInsideAValue) {
    // The name and the title both contain the separator used below, and the title a tab as well,
    // which is shown as a space.
    archivio.elencoFile.Aggiungi(Voce("a;b.mp3", "   4.211", "Ti;\ttolo"));
    auto& imp = archivio.impostazioni;
    imp.Scrivi(chiavi::FASE3_CONTENUTI, " Nome file;Titolo;Dimensione;");
    imp.Scrivi(chiavi::FASE3_LUNGHEZZA, "Variabile");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, ";");
    imp.Scrivi(chiavi::FASE4_INTESTAZIONE, "TRUE");
    const PianoGiro piano = LeggiPiano(imp);
    ASSERT_TRUE(FormattaLista(archivio, piano.forma, messaggi));
    const ListaCreata& lista = archivio.listaCreata;
    // The text lines are as they always were...
    EXPECT_EQ(lista[1], "a;b.mp3;Ti; tolo;   4.211;");
    // ...and the cells are the values as the line shows them.
    std::vector<std::string> celle;
    lista.Celle(0, celle);
    EXPECT_EQ(celle, (std::vector<std::string>{"Nome file", "Titolo", "Dimensione"}));
    lista.Celle(1, celle);
    EXPECT_EQ(celle, (std::vector<std::string>{"a;b.mp3", "Ti; tolo", "   4.211"}));
    lista.Celle(2, celle);
    // The footer is filled with empty cells up to the number of fields, so its row is as wide as
    // the others.
    EXPECT_EQ(celle, (std::vector<std::string>{"TOT = 1", "", ""}));
    EXPECT_EQ(lista.MassimoCelle(), 3u);
    std::vector<std::size_t> lunghezze(3, 0);
    lista.LunghezzeCelle(lunghezze);
    // Longest cell per column, header and footer included: "Nome file" has 9 characters, "Ti;
    // tolo" 8 and "Dimensione" 10.
    EXPECT_EQ(lunghezze, (std::vector<std::size_t>{9, 8, 10}));

    // Without a separator, or with fixed widths, a line is one cell.
    archivio.listaCreata.Svuota();
    imp.Scrivi(chiavi::FASE4_SEPARATORE, "");
    FormattaLista(archivio, LeggiPiano(imp).forma, messaggi);
    lista.Celle(1, celle);
    // The values follow each other directly, so the cell is the whole line.
    EXPECT_EQ(celle, std::vector<std::string>{"a;b.mp3Ti; tolo   4.211"});
    EXPECT_EQ(lista.MassimoCelle(), 1u);
}

TEST(FormatoSeparatore, FromTheStoredValue) {
    Impostazioni imp;
    EXPECT_EQ(SeparatoreLista(imp), "");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, "#9");
    EXPECT_EQ(SeparatoreLista(imp), "\t");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, ";");
    EXPECT_EQ(SeparatoreLista(imp), ";");
}

// The plan reads every key once, with the rules of the design: flags and
// the order compared exactly on the untrimmed value, the header flag and
// the widths' mode trimmed.
TEST(Piano, EveryKeyIsReadWithItsOwnRule) {
    Impostazioni imp;
    // With nothing stored, the flags are false and the texts empty; the widths count as fixed.
    PianoGiro p = LeggiPiano(imp);
    EXPECT_EQ(p.partenza, "");
    EXPECT_FALSE(p.sottodirectory || p.alfabetico || p.cancella || p.forma.conIntestazione || p.forma.separata);
    EXPECT_TRUE(p.forma.fissa);  // absent widths are not "Variabile"
    EXPECT_EQ(p.formato, FormatoAudio::Nessuno);

    imp.Scrivi(chiavi::FASE1_DIRECTORY, "/m/");
    imp.Scrivi(chiavi::FASE1_VOLUME, "DATI");
    imp.Scrivi(chiavi::FASE1_SOTTODIRECTORY, "TRUE");
    imp.Scrivi(chiavi::FASE2_TIPOFILE, "*.mp3;");
    imp.Scrivi(chiavi::FASE2_ORDINAMENTO, "Alfabetico");
    imp.Scrivi(chiavi::FASE4_CANCELLALISTA, "TRUE");
    // "Titolo" is found despite the spaces around it. "Pippo" keeps its column, so the columns
    // after an unknown name would not move; the catalogue's input drops such names instead.
    imp.Scrivi(chiavi::FASE3_CONTENUTI, " Nome file; Titolo ;Pippo;");
    imp.Scrivi(chiavi::FASE3_LUNGHEZZA, " Variabile ");
    imp.Scrivi(chiavi::FASE4_INTESTAZIONE, " TRUE ");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, "#9");
    p = LeggiPiano(imp);
    EXPECT_EQ(p.partenza, "/m/");
    EXPECT_EQ(p.volume, "DATI");
    EXPECT_TRUE(p.sottodirectory && p.alfabetico && p.cancella);
    EXPECT_EQ(p.formato, FormatoAudio::Mp3);
    EXPECT_EQ(p.richiesta.coda, 128u);
    EXPECT_FALSE(p.forma.fissa);
    EXPECT_TRUE(p.forma.conIntestazione);
    EXPECT_TRUE(p.forma.separata);
    EXPECT_EQ(p.forma.separatore, "\t");
    ASSERT_EQ(p.forma.colonne.size(), 3u);
    EXPECT_EQ(p.forma.colonne[1].nome, "Titolo");
    EXPECT_EQ(p.forma.colonne[1].campo, CampoTitolo);
    EXPECT_EQ(p.forma.colonne[2].campo, 0);  // not a field: an empty value
    // The result is the column's place among the chosen ones, counted from 1, and not the field's
    // number; 0 means that no column has that name.
    EXPECT_EQ(CampoLink(p.forma, "Titolo"), 2);
    EXPECT_EQ(CampoLink(p.forma, "[APRI]"), 0);

    // Not exactly "TRUE" or "Alfabetico": false.
    for (const char* v : {"true", " TRUE", "TRUE "}) {
        // The header flag above accepted " TRUE " with its spaces; these two flags refuse the same
        // kind of value.
        imp.Scrivi(chiavi::FASE1_SOTTODIRECTORY, v);
        imp.Scrivi(chiavi::FASE4_CANCELLALISTA, v);
        EXPECT_FALSE(LeggiPiano(imp).sottodirectory) << v;
        EXPECT_FALSE(LeggiPiano(imp).cancella) << v;
    }
    imp.Scrivi(chiavi::FASE2_ORDINAMENTO, "alfabetico");
    EXPECT_FALSE(LeggiPiano(imp).alfabetico);
    // Fixed widths: one cell a line, whatever the separator.
    imp.Scrivi(chiavi::FASE3_LUNGHEZZA, "Nome file(5);");
    // The tab is still stored as separator at this point, so it is the fixed widths alone that
    // turn the cells off.
    EXPECT_FALSE(LeggiPiano(imp).forma.separata);
    EXPECT_EQ(LeggiPiano(imp).forma.colonne[0].larghezza, 5);
}

}  // namespace
}  // namespace rubricanto
