/*
 * Runs the list formatter on a small archive and compares the lines it creates, header and footer
 * included. The fixture's Formatta stores four settings, resets the column table and the stop
 * flag, runs FormattaLista, then copies the created list and empties it. Lines therefore never
 * pass from one call to the next, while the file list and the recorded messages do. One test calls
 * FormattaLista directly to show what happens when the created list is not emptied.
 */
#include "core/formattazione.h"

#include "support/finti.h"

#include <gtest/gtest.h>

namespace rubricanto {
namespace {

// Date and path are fixed. The default size text is already padded to eight characters, which is
// why the expected lines hold blanks before 4.211.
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
    std::vector<std::string> Formatta(const std::string& contenuti, const std::string& lunghezza,
                                      const std::string& separatore, bool intestazione) {
        auto& imp = archivio.impostazioni;
        imp.Scrivi(chiavi::FASE3_CONTENUTI, contenuti);
        imp.Scrivi(chiavi::FASE3_LUNGHEZZA, lunghezza);
        imp.Scrivi(chiavi::FASE4_SEPARATORE, separatore);
        imp.Scrivi(chiavi::FASE4_INTESTAZIONE, intestazione ? "TRUE" : "FALSE");
        // The tests inspect the table and the flag after the run, so both start clean here and an
        // earlier call cannot show through.
        tabella.Azzera();
        interrotto = false;
        FormattaLista(archivio, tabella, SeparatoreLista(imp), messaggi, interrotto);
        std::vector<std::string> r;
        for (std::size_t i = 0; i < archivio.listaCreata.Conta(); ++i) r.emplace_back(archivio.listaCreata[i]);
        // FormattaLista appends, so without this the next call would return these lines again.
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
    // The separator follows each field, the last one too, and the footer carries one per column,
    // here two tabs.
    EXPECT_EQ(righe, (std::vector<std::string>{"Nome file\tDimensione\t", "a.mp3\t   4.211\t", "TOT = 1\t\t"}));
    EXPECT_FALSE(interrotto);
    // The first chosen field is at index 1, without the blank that opens the stored text.
    EXPECT_EQ(tabella.CampiScelti[1], "Nome file");
    EXPECT_EQ(tabella.NumeroScelti(), 2);
}

TEST_F(Formato, SeparatorsAndNone) {
    archivio.elencoFile.Aggiungi(Voce("a.mp3"));
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "Variabile", "%", false),
              std::vector<std::string>{"a.mp3%   4.211%"});
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "Variabile", "", false),
              std::vector<std::string>{"a.mp3   4.211"});
    // Blanks around the stored code do not count: this is still a tab.
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "Variabile", " #9 ", false),
              std::vector<std::string>{"a.mp3\t   4.211\t"});
}

TEST_F(Formato, FixedWidthsCutAndRightAlign) {
    archivio.elencoFile.Aggiungi(Voce("abcdefgh.mp3"));
    archivio.elencoFile.Aggiungi(Voce("ab"));
    // Width 5 cuts abcdefgh.mp3 to abcde and puts three blanks before ab. Width 4 keeps the start
    // of the size text, three blanks and the 4. Header and footer are neither cut nor padded.
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "Nome file(5);Dimensione(4);", "", true),
              (std::vector<std::string>{"Nome fileDimensione", "abcde   4", "   ab   4", "TOT = 2"}));
    // Chosen fields that are not the first field numbers; widths count characters.
    archivio.elencoFile.Svuota();
    archivio.elencoFile.Aggiungi(Voce("città.mp3", "       0", "Titolo"));
    // The name has nine characters but ten bytes: width 12 adds three blanks, where counting bytes
    // would add two.
    EXPECT_EQ(Formatta(" Nome file;Titolo;", "Nome file(12);Titolo(8);", "", false),
              std::vector<std::string>{"   città.mp3  Titolo"});
    EXPECT_EQ(Formatta(" Nome file;", "Nome file(3);", "", false), std::vector<std::string>{"cit"});
}

TEST_F(Formato, WidthTextsThatAreNotNumbers) {
    archivio.elencoFile.Aggiungi(Voce("a.mp3"));
    // Empty parentheses: width 10. Three entries for four fields: the fourth is left out.
    EXPECT_EQ(Formatta(" Nome file;", "Nome file();", "", false), std::vector<std::string>{"     a.mp3"});
    // Letters, and below a number of eleven digits, also fall back to width 10: five blanks before
    // the five characters of a.mp3.
    EXPECT_EQ(Formatta(" Nome file;", "Nome file(abc);", "", false), std::vector<std::string>{"     a.mp3"});
    EXPECT_EQ(Formatta(" Nome file;", "Nome file(99999999999);", "", false), std::vector<std::string>{"     a.mp3"});
    // Widths go by position, since a, b and c name no field: one character of the name, two blanks
    // of the size, three characters of the path.
    EXPECT_EQ(Formatta(" Nome file;Dimensione;Percorso;Titolo;", "a(1);b(2);c(3);", "", false),
              std::vector<std::string>{"a  /Mu"});
    // Width 0 makes the name vanish from the line.
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "a(0);b(8);", "", false), std::vector<std::string>{"   4.211"});
}

TEST_F(Formato, EmptyListGivesHeaderFooterAndTheMessage) {
    EXPECT_EQ(Formatta(" Nome file;Dimensione;", "Variabile", "#9", true),
              (std::vector<std::string>{"Nome file\tDimensione\t", "TOT = 0\t\t"}));
    // The flag and the message report the empty list, yet the header and a total of zero are
    // written all the same.
    EXPECT_TRUE(interrotto);
    EXPECT_EQ(messaggi.mostrati, std::vector<std::string>{"ATTENZIONE! Nessun elemento trovato!"});
}

TEST_F(Formato, ControlCharactersNeverBreakALine) {
    archivio.elencoFile.Aggiungi(Voce("a\nb\r\tc.mp3"));
    // Each of the three control characters becomes one blank, so the length is unchanged; the tab
    // at the end is the separator.
    EXPECT_EQ(Formatta(" Nome file;", "Variabile", "#9", false), std::vector<std::string>{"a b  c.mp3\t"});
    // The record keeps the true name.
    EXPECT_EQ(archivio.elencoFile[0].Campo(CampoNome), "a\nb\r\tc.mp3");
}

TEST_F(Formato, TwoRunsWithoutClearingAppendAWholeList) {
    archivio.elencoFile.Aggiungi(Voce("a.mp3"));
    auto& imp = archivio.impostazioni;
    imp.Scrivi(chiavi::FASE3_CONTENUTI, " Nome file;");
    imp.Scrivi(chiavi::FASE3_LUNGHEZZA, "Variabile");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, "#9");
    imp.Scrivi(chiavi::FASE4_INTESTAZIONE, "TRUE");
    tabella.Azzera();
    FormattaLista(archivio, tabella, "\t", messaggi, interrotto);
    archivio.elencoFile.Aggiungi(Voce("b.mp3"));
    FormattaLista(archivio, tabella, "\t", messaggi, interrotto);
    std::vector<std::string> r;
    for (std::size_t i = 0; i < archivio.listaCreata.Conta(); ++i) r.emplace_back(archivio.listaCreata[i]);
    // The second run adds its own header, both records now in the file list and its own total,
    // after the untouched lines of the first.
    EXPECT_EQ(r, (std::vector<std::string>{"Nome file\t", "a.mp3\t", "TOT = 1\t", "Nome file\t", "a.mp3\t",
                                           "b.mp3\t", "TOT = 2\t"}));
}

TEST(FormatoSeparatore, FromTheStoredValue) {
    Impostazioni imp;
    // A separator that was never stored reads as empty.
    EXPECT_EQ(SeparatoreLista(imp), "");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, "#9");
    EXPECT_EQ(SeparatoreLista(imp), "\t");
    imp.Scrivi(chiavi::FASE4_SEPARATORE, ";");
    EXPECT_EQ(SeparatoreLista(imp), ";");
}

}  // namespace
}  // namespace rubricanto
