/*
 * Builds small lists of records in memory, writes them as a catalogue into a string and checks the
 * text that comes out. Most tests look at the data alone, through Dati; one writes the whole page
 * and checks that the same data sits inside it. The form of the data is pinned by a reference file
 * and by short expected fragments. The last test has node parse the data, to show that odd names
 * survive the trip through JSON.
 */
#include "core/catalogo.h"

#include "core/scrittori.h"
#include "core/testo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace rubricanto {
namespace {

struct Voce {
    std::string nome, dimensione, data, percorso, titolo, artista;
};

// Volume and year are the same for all records, so those columns hold a single value. The comment
// field is left unset, though the fixture chooses it among the fields.
void Aggiungi(ElencoFile& elenco, const Voce& v) {
    VoceFile f;
    f.Campo(CampoNome) = v.nome;
    f.Campo(CampoDimensione) = v.dimensione;
    f.Campo(CampoData) = v.data;
    f.Campo(CampoPercorso) = v.percorso;
    f.Campo(CampoVolume) = "DATI";
    f.Campo(CampoTitolo) = v.titolo;
    f.Campo(CampoArtista) = v.artista;
    f.Campo(CampoAnno) = "1975";
    elenco.Aggiungi(f);
}

std::string Dati(const IngressoCatalogo& ingresso) {
    UscitaStringa u;
    ScriviDatiCatalogo(ingresso, u);
    return u.testo;
}

// A file that cannot be opened gives an empty string, which the caller has to check for.
std::string Leggi(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A small tree in the list's order: a folder met again after another one,
// a folder with no file of its own, sizes and dates that read back and two
// that do not, names and tags that must be escaped or are not UTF-8.
class Catalogo : public ::testing::Test {
protected:
    void SetUp() override {
        // 29/02/2004 is a real leap day, while 30/02/2004 has the right shape but names no day;
        // "circa 3" and "ieri" do not even have the shape. The byte \xe0 alone is not valid UTF-8.
        // The folder Vuota appears only as the parent of Dentro.
        const Voce voci[] = {
            {"b.mp3", "   4.211", "28/05/2003 14:03:06", "/dati/Musica/Rock/", "</script><b>", "Queen"},
            {"a.mp3", "       0", "01/01/1980 00:00:00", "/dati/Musica/", "", "Queen"},
            {"Citt\xe0.mp3", "12.345.678", "29/02/2004 23:59:58", "/dati/Musica/Rock/Live/", "Live", "Queen"},
            {"tab\there \"q\" \\.mp3", "   1.000", "30/02/2004 10:00:00", "/dati/Musica/Rock/", "", "Muse"},
            {"n.mp3", "circa 3", "ieri", "/dati/Musica/Vuota/Dentro/", "", "Muse"},
        };
        for (const Voce& v : voci) Aggiungi(elenco, v);
        impostazioni.Scrivi(chiavi::FASE1_DIRECTORY, "/dati/Musica/");
        impostazioni.Scrivi(chiavi::FASE3_CONTENUTI,
                            " Titolo;Nome file;Dimensione;Data creazione;Percorso;Volume;Artista;Anno;Commento;");
    }
    ElencoFile elenco;
    Impostazioni impostazioni;
};

TEST_F(Catalogo, TheChosenFieldsInTheirOrderAndTheStartFolder) {
    // "Sconosciuto" is not a known field and is dropped without leaving a gap, so Dimensione,
    // fourth in the setting, becomes the third field.
    impostazioni.Scrivi(chiavi::FASE3_CONTENUTI, " Artista;Nome file;Sconosciuto;Dimensione;");
    const IngressoCatalogo i = IngressoDaImpostazioni(impostazioni, elenco);
    ASSERT_EQ(i.campi.size(), 3u);
    EXPECT_EQ(i.campi[0].posizione, CampoArtista);
    EXPECT_EQ(i.campi[0].nome, "Artista");
    EXPECT_EQ(i.campi[1].posizione, CampoNome);
    EXPECT_EQ(i.campi[2].posizione, CampoDimensione);
    EXPECT_EQ(i.cartellaIniziale, "/dati/Musica/");
    // The input points at the list and does not copy it, so the list must outlive it.
    EXPECT_EQ(i.elenco, &elenco);
}

// After a deliberate change of the data's form, RUBRICANTO_NUOVI_RIFERIMENTI=1
// writes the reference anew (to be read through before it is committed).
TEST_F(Catalogo, TheDataOfASmallTreeByteForByte) {
    const std::string dati = Dati(IngressoDaImpostazioni(impostazioni, elenco));
    const std::string percorso = RUBRICANTO_DATI_PROVA "/catalogo_piccolo.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Leggi opens it. In such a run the test compares the data with what it has just
    // written.
    if (std::getenv("RUBRICANTO_NUOVI_RIFERIMENTI")) std::ofstream(percorso, std::ios::binary) << dati << "\n";
    const std::string riferimento = Leggi(percorso);
    // Stops on a missing or empty reference, so that it is not mistaken for a difference in the
    // data.
    ASSERT_FALSE(riferimento.empty());
    EXPECT_EQ(dati + "\n", riferimento);
}

TEST_F(Catalogo, ThePageHoldsTheDataOnceWithItsEncodingAndNothingThatEndsTheElement) {
    const IngressoCatalogo ingresso = IngressoDaImpostazioni(impostazioni, elenco);
    UscitaStringa pagina;
    ScriviCatalogo(ingresso, pagina);
    const std::string& p = pagina.testo;
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test.
    EXPECT_EQ(p.rfind("<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n", 0), 0u);
    EXPECT_NE(p.find("<title>/dati/Musica/</title>"), std::string::npos);
    const std::string apertura = "<script type=\"application/json\" id=\"dati\">";
    const auto inizio = p.find(apertura);
    ASSERT_NE(inizio, std::string::npos);
    // The data is cut at the first closing tag, as a browser would do. If the title "</script><b>"
    // were written unescaped, the cut would fall inside the data and the comparison below would
    // fail.
    const auto fine = p.find("</script>", inizio);
    const std::string dati = p.substr(inizio + apertura.size(), fine - inizio - apertura.size());
    EXPECT_EQ(dati, Dati(ingresso));
    // No "<" at all may appear in the data, which also rules out comment openings and nested
    // script tags.
    EXPECT_EQ(dati.find('<'), std::string::npos);
    EXPECT_EQ(p.find(apertura, inizio + 1), std::string::npos);
    EXPECT_EQ(p.substr(p.size() - 8), "</html>\n");
    // Nothing the page needs comes from outside it.
    for (const char* fuori : {"src=", "href=\"http", "@import", "url("}) EXPECT_EQ(p.find(fuori), std::string::npos) << fuori;
}

TEST_F(Catalogo, TheRootIsTheFolderAboveEveryRecord) {
    struct Caso {
        const char* iniziale;
        const char* altro;  // one more record's folder
        const char* radice;
    };
    // The expected root is the deepest folder that holds the starting folder and both records.
    // With "/dati/Altro/" the common part of the paths is "/dati/"; with "/altrove/" only "/" is
    // left. The root can also rise above a starting folder that is too deep, as with Live and
    // Rock. An empty starting folder gives an empty root, whatever the records hold.
    const Caso casi[] = {
        {"/dati/Musica/", "/dati/Musica/Jazz/", "\"radice\":\"/dati/Musica/\""},
        {"/dati/Musica/", "/dati/Altro/", "\"radice\":\"/dati/\""},
        {"/dati/Musica/", "/altrove/", "\"radice\":\"/\""},
        {"/dati/Musica/Rock/Live/", "/dati/Musica/Rock/", "\"radice\":\"/dati/Musica/Rock/\""},
        {"", "/dati/Musica/", "\"radice\":\"\""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.altro);
        ElencoFile e;
        Aggiungi(e, {"a.mp3", "1", "", "/dati/Musica/Rock/", "", ""});
        Aggiungi(e, {"b.mp3", "1", "", c.altro, "", ""});
        IngressoCatalogo i{&e, {{CampoNome, "Nome file"}}, c.iniziale};
        EXPECT_NE(Dati(i).find(c.radice), std::string::npos) << Dati(i);
    }
    // With no records the starting folder itself is the root, and the folder table still has one
    // entry, with parent -1 and an empty name.
    ElencoFile vuoto;
    const IngressoCatalogo i{&vuoto, {{CampoNome, "Nome file"}}, "/dati/"};
    EXPECT_EQ(Dati(i), "{\"versione\":1,\"radice\":\"/dati/\",\"campi\":[[\"Nome file\",1]],\"cartelle\":{\"madri\":[-1],"
                       "\"nomi\":\"\"},\"file\":[0],\"colonne\":{\"1\":\"\"},\"grezzi\":{\"radice\":null,\"cartelle\":{},"
                       "\"file\":{}},\"migliaia\":\"\",\"separatoreData\":\"/\"}");
}

TEST_F(Catalogo, ATextFieldWithFewValuesIsWrittenOnceAndPointedAt) {
    ElencoFile e;
    // The artist is "B" when i is a multiple of 3, so "B" is met first and gets index 0, and "A"
    // gets 1: the indices run 0,1,1 four times. The title has one value for all twelve records, so
    // it needs no indices.
    for (int i = 0; i < 12; ++i) Aggiungi(e, {"f" + std::to_string(i), "1", "", "/d/", "unico titolo", i % 3 ? "A" : "B"});
    IngressoCatalogo ingresso{&e, {{CampoTitolo, "Titolo"}, {CampoArtista, "Artista"}}, "/d/"};
    const std::string d = Dati(ingresso);
    EXPECT_NE(d.find("\"6\":{\"valori\":\"unico titolo\"}"), std::string::npos) << d;
    EXPECT_NE(d.find("\"7\":{\"valori\":\"B\\tA\",\"indici\":[0,1,1,0,1,1,0,1,1,0,1,1]}"), std::string::npos) << d;
}

// ---- The names' round trip through the browser's JSON.parse --------------------------

// The path of node on PATH, or "".
std::string Node() {
    const char* path = std::getenv("PATH");
    std::stringstream cartelle(path ? path : "");
    // Takes the first executable match in the order of PATH and skips empty entries.
    for (std::string c; std::getline(cartelle, c, ':');)
        if (!c.empty() && access((c + "/node").c_str(), X_OK) == 0) return c + "/node";
    return "";
}

std::string Esadecimale(std::string_view byte) {
    static constexpr char kCifre[] = "0123456789abcdef";
    std::string r;
    for (const char c : byte) {
        // Without the cast, a byte such as \xe0 could be a negative char and index outside the
        // table; with it, the digits are "e" and "0".
        r += kCifre[static_cast<unsigned char>(c) >> 4];
        r += kCifre[static_cast<unsigned char>(c) & 0x0F];
    }
    return r;
}

TEST(CatalogoJson, OddNamesComeBackAsTheListShowsThemAndTheirLinksAsTheirBytes) {
    const std::string node = Node();
    if (node.empty()) GTEST_SKIP() << "node non trovato: serve per JSON.parse";
    // The last name is a literal backslash followed by u003c: it must come back as those six
    // characters and not as "<". Names with a tab matter because the columns are joined with tabs,
    // so a raw tab would shift the names after it.
    const std::string nomi[] = {
        "semplice.mp3", "a<b>&c\".mp3", "</script><!--<script>.mp3", "tab\tqui.mp3", "ritorno\r\na capo",
        "barra\\inversa", "Citt\xe0 caf\xe9", "C1 \xc2\x85 e \x81 e DEL \x7f", "riga \xe2\x80\xa8 paragrafo",
        "emoji \xf0\x9f\x8e\xb5", "sequenza rotta \xf0\x9f\x8e", "surrogato \xed\xa0\x80", "\xff\xfe", "\\u003c",
    };
    ElencoFile elenco;
    // Each name is also the title, to cover both column forms: plain text for names, a table of
    // values for titles. The names differ from one another, so the table has one value per record
    // and the script can index it by record.
    for (const std::string& n : nomi) Aggiungi(elenco, {n, "1", "", "/d/", n, ""});
    const IngressoCatalogo ingresso{&elenco, {{CampoNome, "Nome file"}, {CampoTitolo, "Titolo"}}, "/d/"};
    // mkstemp replaces the X characters in place, so this must be a writable array.
    char modello[] = "/tmp/rubricanto-catalogo-XXXXXX";
    const int fd = mkstemp(modello);
    ASSERT_GE(fd, 0);
    const std::string dati = Dati(ingresso);
    ASSERT_EQ(write(fd, dati.data(), dati.size()), static_cast<ssize_t>(dati.size()));
    close(fd);
    // Each name, title and link byte string as hexadecimal, one per line.
    const std::string script =
        "const d = JSON.parse(require('fs').readFileSync(process.argv[2], 'utf8'));"
        "const hex = s => Buffer.from(s, 'utf8').toString('hex');"
        "const byte = s => Buffer.from(s.replace(/%([0-9A-F]{2})/g, (m, h) => String.fromCharCode(parseInt(h, 16))),"
        "  'latin1').toString('hex');"
        "const nomi = d.colonne['1'].split('\\t');"
        "const titoli = d.colonne['6'].valori.split('\\t');"
        "nomi.forEach((n, i) => console.log(hex(n) + ' ' + hex(titoli[i]) + ' ' +"
        "  (d.grezzi.file[i] === undefined ? '-' : byte(d.grezzi.file[i]))));";
    const std::string programma = std::string(modello) + ".js";
    std::ofstream(programma) << script;
    FILE* p = popen((node + " " + programma + " " + modello).c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string uscita;
    char buffer[4096];
    for (std::size_t letti; (letti = fread(buffer, 1, sizeof buffer, p)) > 0;) uscita.append(buffer, letti);
    // Status 0 also shows that JSON.parse accepted the data, since an uncaught exception makes
    // node exit with an error.
    EXPECT_EQ(pclose(p), 0);
    std::remove(modello);
    std::remove(programma.c_str());
    std::istringstream righe(uscita);
    for (const std::string& n : nomi) {
        SCOPED_TRACE(Esadecimale(n));
        std::string nome, titolo, grezzo;
        // Reading by words stays in step because none of the three is ever empty: the names are
        // not, and "-" stands in for absent raw bytes.
        ASSERT_TRUE(righe >> nome >> titolo >> grezzo) << uscita;
        const std::string mostrato = Utf8Sicuro(SenzaControlli(n));
        EXPECT_EQ(nome, Esadecimale(mostrato));
        EXPECT_EQ(titolo, Esadecimale(mostrato));
        // Raw bytes are stored only where the shown name differs from the true one: "a<b>&c\".mp3"
        // gives "-", while "tab\tqui.mp3" gives its own bytes with 09 in the middle.
        EXPECT_EQ(grezzo, mostrato == n ? "-" : Esadecimale(n));
    }
}

}  // namespace
}  // namespace rubricanto
