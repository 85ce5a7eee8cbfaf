#include "core/scrittori.h"

#include "core/catalogo.h"
#include "core/piano_giro.h"
#include "core/testo.h"
#include "core/testo_html.h"
#include "support/finti.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace rubricanto {
namespace {

void Riempi(ListaCreata& lista, std::initializer_list<std::string_view> righe) {
    lista.Svuota();
    for (auto r : righe) lista.Aggiungi(r);
}

// ---- Text and append -------------------------------------------------------------

TEST(Testo, EveryLineEndsWithCrLf) {
    ListaCreata lista;
    UscitaStringa u;
    ScriviTesto(lista, u);
    EXPECT_EQ(u.testo, "");
    Riempi(lista, {"a", "b"});
    ScriviTesto(lista, u);
    EXPECT_EQ(u.testo, "a\r\nb\r\n");
}

class FileInMemoria : public FileEsistente {
public:
    explicit FileInMemoria(std::string c) : contenuto(std::move(c)) {}
    std::uint64_t Dimensione() override { return contenuto.size(); }
    std::string Leggi(std::uint64_t p, std::size_t n) override { return contenuto.substr(p, n); }
    void ScriviA(std::uint64_t p, std::string_view b) override {
        if (contenuto.size() < p) contenuto.resize(p, '\0');
        for (char c : b) {
            if (spazio == 0) throw ErroreFile("Errore di scrittura: spazio esaurito", 28);
            --spazio;
            if (p < contenuto.size())
                contenuto[p] = c;
            else
                contenuto += c;
            ++p;
        }
    }
    void Tronca(std::uint64_t d) override { contenuto.resize(d, '\0'); }
    void Completa() override {
        if (completaFallisce) throw ErroreFile("Impossibile completare la scrittura", 5);
        completato = contenuto;
    }
    std::string contenuto;
    std::size_t spazio = SIZE_MAX;
    bool completaFallisce = false;
    std::string completato;  // the bytes when Completa last ran
};

TEST(Aggiunta, AppendsTheListAndAnEmptyLine) {
    struct Caso {
        std::string prima;
        std::string dopo;
    };
    const Caso casi[] = {
        {"x\r\n", "x\r\na\r\nb\r\n\r\n"},
        {"x", "xa\r\nb\r\n\r\n"},                                  // no line end: the first line continues it
        {"x\r\n\x1a", "x\r\na\r\nb\r\n\r\n"},                     // end-of-file mark removed
        {"x\r\n\x1a" "junk", "x\r\na\r\nb\r\n\r\n"},              // ... with what follows it
        {"\x1a" + std::string(200, 'y'), "\x1a" + std::string(200, 'y') + "a\r\nb\r\n\r\n"},  // too early: kept
        {"", "a\r\nb\r\n\r\n"},
    };
    ListaCreata lista;
    Riempi(lista, {"a", "b"});
    for (const auto& c : casi) {
        FileInMemoria f(c.prima);
        AggiungiLista(lista, f);
        EXPECT_EQ(f.contenuto, c.dopo);
    }
    ListaCreata vuota;
    FileInMemoria f("x\r\n");
    AggiungiLista(vuota, f);
    EXPECT_EQ(f.contenuto, "x\r\n\r\n");
}

TEST(Aggiunta, AFailedAppendPutsTheFileBack) {
    ListaCreata lista;
    Riempi(lista, {std::string(100, 'a'), "b"});
    for (const std::string& prima : {std::string("old\r\n\x1a" "tail"), std::string("old\r\n")}) {
        FileInMemoria f(prima);
        f.spazio = 20;
        EXPECT_THROW(AggiungiLista(lista, f), ErroreFile);
        EXPECT_EQ(f.contenuto, prima);
    }
}

TEST(Aggiunta, TheAppendedBytesAreFlushedAndAFailedFlushPutsTheFileBack) {
    ListaCreata lista;
    Riempi(lista, {"a", "b"});
    for (const std::string& prima : {std::string("old\r\n\x1a" "tail"), std::string("old\r\n")}) {
        FileInMemoria f(prima);
        AggiungiLista(lista, f);
        EXPECT_EQ(f.completato, f.contenuto) << "success before the bytes were flushed";
        FileInMemoria g(prima);
        g.completaFallisce = true;
        EXPECT_THROW(AggiungiLista(lista, g), ErroreFile);
        EXPECT_EQ(g.contenuto, prima);
    }
}

// ---- One road for every save ---------------------------------------------------------

class DestinazioneFinta : public FileDestinazione {
public:
    void Scrivi(std::string_view byte) override {
        if (byte.size() > spazio) throw ErroreFile("Errore di scrittura nel file \"t\": spazio esaurito", 28);
        spazio -= byte.size();
        scritto.append(byte);
    }
    void Completa() override {
        if (completaFallisce) throw ErroreFile("Impossibile completare la scrittura del file \"t\"", 5);
        completata = true;
    }
    std::string Abbandona() override {
        abbandonata = true;
        return nota;
    }
    std::string scritto;
    std::size_t spazio = SIZE_MAX;
    bool completaFallisce = false;
    bool completata = false;
    bool abbandonata = false;
    std::string nota;
};

class ServiziFinti : public ServiziFile {
public:
    bool EsisteFile(const std::string&) override { return true; }
    std::unique_ptr<FileDestinazione> Sostituisci(const std::string& percorso, bool) override {
        chiesto = percorso;
        if (apertura) throw ErroreApertura("Impossibile creare il file \"" + percorso + "\": vietato", 13);
        return std::make_unique<DestinazioneFinta>(modello);
    }
    std::unique_ptr<FileAccodato> Accoda(const std::string&) override {
        throw ErroreApertura("Impossibile aprire il file", 13);
    }
    DestinazioneFinta modello;
    std::string chiesto;
    bool apertura = false;
};

void RiempiArchivio(Archivio& a, std::size_t righe) {
    for (std::size_t i = 0; i < righe; ++i) {
        a.listaCreata.Aggiungi("riga " + std::to_string(i) + std::string(200, 'x'));
        VoceFile v;
        v.Campo(CampoNome) = "f" + std::to_string(i) + ".mp3";
        v.Campo(CampoPercorso) = "/dati/Musica/";
        a.elencoFile.Aggiungi(v);
    }
}

// What the destination saw, kept after SalvaLista has let it go.
struct Esito {
    std::string scritto;
    bool completata = false;
    bool abbandonata = false;
    std::string errore;  // "" when no failure
};

class DestinazioneOsservata : public DestinazioneFinta {
public:
    explicit DestinazioneOsservata(const DestinazioneFinta& m, Esito& e) : DestinazioneFinta(m), m_esito(e) {}
    ~DestinazioneOsservata() override {
        m_esito.scritto = scritto;
        m_esito.completata = completata;
        m_esito.abbandonata = abbandonata;
    }

private:
    Esito& m_esito;
};

class ServiziOsservati : public ServiziFinti {
public:
    std::unique_ptr<FileDestinazione> Sostituisci(const std::string& percorso, bool) override {
        chiesto = percorso;
        return std::make_unique<DestinazioneOsservata>(modello, esito);
    }
    Esito esito;
};

Esito Salva(const Archivio& a, TipoLista tipo, ServiziOsservati& servizi, std::function<bool()> fermo = {}) {
    RichiestaSalvataggio r;
    r.tipo = tipo;
    r.percorso = "/liste/t";
    r.abbandonato = std::move(fermo);
    try {
        SalvaLista(a, r, servizi);
    } catch (const ErroreFile& e) {
        servizi.esito.errore = e.what();
    } catch (const SalvataggioAbbandonato&) {
        servizi.esito.errore = "interrotto";
    }
    EXPECT_EQ(servizi.chiesto, "/liste/t");
    return servizi.esito;
}

TEST(Salvataggio, EveryKindWritesTodaysBytesAndCompletesOnlyWhenWhole) {
    Archivio a;
    RiempiArchivio(a, 1000);
    OpzioniHtml html;
    UscitaStringa testo, tabella, link, xml, catalogo;
    ScriviTesto(a.listaCreata, testo);
    ScriviHtml(a.listaCreata, html, tabella);
    html.conLink = true;
    ScriviHtml(a.listaCreata, html, link);
    ScriviXml(a.elencoFile, xml);
    ScriviCatalogo(IngressoDaImpostazioni(a.impostazioni, a.elencoFile), catalogo);
    const std::pair<TipoLista, std::string> casi[] = {
        {TipoLista::Testo, testo.testo}, {TipoLista::Html, tabella.testo},
        {TipoLista::HtmlLink, link.testo}, {TipoLista::Xml, xml.testo}, {TipoLista::Catalogo, catalogo.testo}};
    for (const auto& [tipo, atteso] : casi) {
        SCOPED_TRACE(static_cast<int>(tipo));
        ServiziOsservati servizi;
        const Esito e = Salva(a, tipo, servizi);
        EXPECT_EQ(e.errore, "");
        EXPECT_EQ(e.scritto, atteso);
        EXPECT_TRUE(e.completata);
        EXPECT_FALSE(e.abbandonata);
    }
}

TEST(Salvataggio, AFailureOrAStopAbandonsTheNewFileAndSaysWhatWasLost) {
    Archivio a;
    RiempiArchivio(a, 1000);  // about 200 KiB, several blocks
    struct Caso {
        const char* nome;
        std::size_t spazio;
        bool completaFallisce;
        std::string nota;
        int fermaDopo;  // the stop flag's first "true", counting its questions from 0; -1: never
        std::string errore;
    };
    const Caso casi[] = {
        {"full", 100000, false, "", -1, "Errore di scrittura nel file \"t\": spazio esaurito"},
        {"full, written in place", 100000, false, "Il file \"t\" è stato scritto solo in parte.", -1,
         "Errore di scrittura nel file \"t\": spazio esaurito\r\nIl file \"t\" è stato scritto solo in parte."},
        {"flush", SIZE_MAX, true, "", -1, "Impossibile completare la scrittura del file \"t\""},
        {"stopped at the first block", SIZE_MAX, false, "", 1, "interrotto"},
        {"stopped part way", SIZE_MAX, false, "", 3, "interrotto"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ServiziOsservati servizi;
        servizi.modello.spazio = c.spazio;
        servizi.modello.completaFallisce = c.completaFallisce;
        servizi.modello.nota = c.nota;
        int chiamate = 0;
        std::function<bool()> fermo;
        if (c.fermaDopo >= 0) fermo = [&] { return chiamate++ >= c.fermaDopo; };
        const Esito e = Salva(a, TipoLista::Testo, servizi, fermo);
        EXPECT_EQ(e.errore, c.errore);
        EXPECT_FALSE(e.completata);
        EXPECT_TRUE(e.abbandonata);
    }
    // A target that cannot be opened: the opening's own failure, nothing else.
    ServiziFinti chiusi;
    chiusi.apertura = true;
    RichiestaSalvataggio r;
    r.percorso = "/liste/t";
    EXPECT_THROW(SalvaLista(a, r, chiusi), ErroreApertura);
}

// ---- HTML ----------------------------------------------------------------------------

// A list made as the wizard makes it: records, then the formatter.
struct CasoHtml {
    Archivio archivio;
    test::MessaggiRegistrati messaggi;
    void Prepara(bool intestazione, const std::string& separatore, const std::string& contenuti = " Nome file;Dimensione;") {
        Impostazioni& imp = archivio.impostazioni;
        imp.Scrivi(chiavi::FASE3_CONTENUTI, contenuti);
        imp.Scrivi(chiavi::FASE3_LUNGHEZZA, "Variabile");
        imp.Scrivi(chiavi::FASE4_INTESTAZIONE, intestazione ? "TRUE" : "FALSE");
        imp.Scrivi(chiavi::FASE4_SEPARATORE, separatore);
    }
    void Voce(const std::string& nome, const std::string& percorso = "/Musica/") {
        VoceFile v;
        v.Campo(CampoNome) = nome;
        v.Campo(CampoDimensione) = "   4.211";
        v.Campo(CampoPercorso) = percorso;
        archivio.elencoFile.Aggiungi(v);
    }
    void Formatta() { FormattaLista(archivio, LeggiPiano(archivio.impostazioni).forma, messaggi); }
    std::string Corpo(const OpzioniHtml& o) {
        UscitaStringa u;
        ScriviHtml(archivio.listaCreata, o, u);
        const std::string inizio = "<table border=\"0\" width=\"75%\">";
        const auto a = u.testo.find(inizio) + inizio.size();
        const auto b = u.testo.find("</table>");
        return u.testo.substr(a, b - a);
    }
};

TEST(Html, FixedTextsAndFrame) {
    CasoHtml c;
    c.Prepara(false, "#9");
    UscitaStringa u;
    ScriviHtml(c.archivio.listaCreata, OpzioniHtml{}, u);
    const std::string atteso = TestaHtml() + "\r\n" + InizioCorpoHtml() + "\r\n" +
                               "<div align=\"center\"><center><table border=\"0\" width=\"75%\">" +
                               "</table></center></div>\r\n" + FineHtml() + "\r\n";
    EXPECT_EQ(u.testo, atteso);
    // The fixed texts, byte for byte.
    EXPECT_EQ(TestaHtml(),
              "<head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"null\"><style TYPE=\"text/css\">\r\n"
              "<!--BODY { background: #000040; }\r\n"
              ".para1 { margin-top: -42px; margin-left: 145px; margin-right: 10px; font-family: \"font2, Arial\"; "
              "font-size: 30px; line-height: 35px; text-align: left; color: #E1E1E1; }\r\n"
              ".para2 { margin-top: 15px; margin-left: 15px; margin-right: 50px; font-family: \"font1, Arial "
              "Black\"; font-size: 50px; line-height: 40px; text-align: left; color: #004080; }\r\n"
              ".link_apri { color: #FFBF00 }\r\n"
              "--></style><title>Rubricanto Generated FileList</title></head>");
    EXPECT_EQ(FineHtml(),
              "</font>\r\n</blockquote>\r\n<hr align=\"left\" width=\"90%\" noshade size=\"1\" "
              "color=\"#FFBF00\">\r\n</body></html>");
    EXPECT_EQ(InizioCorpoHtml().rfind("\r\n<font face=\"Arial\" color=\"#FFFFFF\">\r\n"),
              InizioCorpoHtml().size() - 39);
}

TEST(Html, TheWorkedExample) {
    // "Lista Semplice" of name and size with header and footer.
    CasoHtml c;
    c.Prepara(true, "#9");
    c.Voce("a.mp3");
    c.Formatta();
    OpzioniHtml o;
    o.conLink = true;
    EXPECT_EQ(c.Corpo(o),
              "<tr>\r\n<td><small>Nome file</small></td>\r\n<td><small>Dimensione</small></td>\r\n</tr>\r\n"
              "<tr>\r\n<td><small><a CLASS=\"link_apri\" href=\"/Musica/a.mp3\">[APRI]</a></small></td>\r\n"
              "<td><small>a.mp3</small></td>\r\n<td><small>   4.211</small></td>\r\n</tr>\r\n"
              "<tr>\r\n<td><small>TOT = 1</small></td>\r\n<td><small></small></td>\r\n</tr>\r\n");
    // Link on the first field instead.
    o.linkApri = false;
    o.campoLink = 1;
    EXPECT_EQ(c.Corpo(o),
              "<tr>\r\n<td><small>Nome file</small></td>\r\n<td><small>Dimensione</small></td>\r\n</tr>\r\n"
              "<tr>\r\n<td><small><a CLASS=\"link_apri\" href=\"/Musica/a.mp3\">a.mp3</a></small></td>\r\n"
              "<td><small>   4.211</small></td>\r\n</tr>\r\n"
              "<tr>\r\n<td><small>TOT = 1</small></td>\r\n<td><small></small></td>\r\n</tr>\r\n");
    // Plain table: no links at all.
    o.conLink = false;
    EXPECT_EQ(c.Corpo(o).find("href"), std::string::npos);
}

TEST(Html, ListWithoutSeparatorAlwaysGetsTheLinkColumn) {
    CasoHtml c;
    c.Prepara(true, "", " Nome file;");
    c.Voce("a.mp3");
    c.Formatta();
    OpzioniHtml o;
    o.conLink = true;
    o.linkApri = false;
    o.campoLink = 1;
    EXPECT_EQ(c.Corpo(o),
              "<tr>\r\n<td>&nbsp;</td>\r\n<td><small>Nome file</small></td>\r\n</tr>\r\n"
              "<tr>\r\n<td><small><a CLASS=\"link_apri\" href=\"/Musica/a.mp3\">[APRI]</a></small></td>\r\n"
              "<td><small>a.mp3</small></td>\r\n</tr>\r\n"
              "<tr>\r\n<td>&nbsp;</td>\r\n<td><small>TOT = 1</small></td>\r\n</tr>\r\n");
}

// A name that holds the separator is one cell, and the link goes on the
// field chosen, not on a piece of the name.
TEST(Html, ANameHoldingTheSeparatorStaysOneCell) {
    CasoHtml c;
    c.Prepara(false, ";");
    c.Voce("a;b.mp3", "/M;x/");
    c.Formatta();
    OpzioniHtml o;
    EXPECT_EQ(c.Corpo(o), "<tr>\r\n<td><small>a;b.mp3</small></td>\r\n<td><small>   4.211</small></td>\r\n</tr>\r\n");
    o.conLink = true;
    o.linkApri = false;
    o.campoLink = 2;
    EXPECT_EQ(c.Corpo(o),
              "<tr>\r\n<td><small>a;b.mp3</small></td>\r\n"
              "<td><small><a CLASS=\"link_apri\" href=\"/M;x/a;b.mp3\">   4.211</a></small></td>\r\n</tr>\r\n");
}

// A list that kept an earlier run's lines: every record line links to its
// own file, and the headers and footers of both runs to none.
TEST(Html, TwoRunsLinkEveryLineToItsOwnRecord) {
    CasoHtml c;
    c.Prepara(true, "#9", " Nome file;");
    c.Voce("a.mp3");
    c.Formatta();
    c.Voce("b.mp3", "/Altro/");
    c.Formatta();
    OpzioniHtml o;
    o.conLink = true;
    const std::string corpo = c.Corpo(o);
    const auto link = [](const std::string& d) {
        return "<tr>\r\n<td><small><a CLASS=\"link_apri\" href=\"" + d + "\">[APRI]</a></small></td>\r\n";
    };
    const std::string intestazione = "<tr>\r\n<td><small>Nome file</small></td>\r\n</tr>\r\n";
    EXPECT_EQ(corpo, intestazione + link("/Musica/a.mp3") + "<td><small>a.mp3</small></td>\r\n</tr>\r\n" +
                         "<tr>\r\n<td><small>TOT = 1</small></td>\r\n</tr>\r\n" + intestazione +
                         link("/Musica/a.mp3") + "<td><small>a.mp3</small></td>\r\n</tr>\r\n" +
                         link("/Altro/b.mp3") + "<td><small>b.mp3</small></td>\r\n</tr>\r\n" +
                         "<tr>\r\n<td><small>TOT = 2</small></td>\r\n</tr>\r\n");
}

TEST(Html, TextIsEscapedAndTargetsAreLinksThatWork) {
    EXPECT_EQ(TestoHtml("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c'");
    EXPECT_EQ(TestoHtml("Citt\xe0"), "Città");  // not UTF-8: read as Windows-1252
    EXPECT_EQ(DestinazioneHtml("/Musica/Rock & Roll/#1 100%.mp3"), "/Musica/Rock%20%26%20Roll/%231%20100%25.mp3");
    EXPECT_EQ(DestinazioneHtml("/a/città?\"<\xff"), "/a/citt%C3%A0%3F%22%3C%FF");
    EXPECT_EQ(DestinazioneHtml("//srv/x"), "/srv/x");
    EXPECT_EQ(DestinazioneHtml("/a;b=c(d)'e.mp3"), "/a;b=c(d)'e.mp3");
}

// ---- XML -----------------------------------------------------------------------------

TEST(Xml, FolderNamesAndParents) {
    struct Caso {
        const char* percorso;
        const char* nome;
        const char* madre;
    };
    const Caso casi[] = {{"/Musica/Rock/", "Rock", "/Musica/"}, {"/Musica/", "Musica", "/"}, {"/", ".", "/"}};
    for (const auto& c : casi) {
        EXPECT_EQ(NomeCartella(c.percorso), c.nome);
        EXPECT_EQ(CartellaMadre(c.percorso), c.madre);
    }
}

TEST(Xml, PulisciXml) {
    EXPECT_EQ(PulisciXml("perché l'è così"), "perche l'e' cosi'");
    EXPECT_EQ(PulisciXml("Rock & Roll"), "Rock   Roll");
    EXPECT_EQ(PulisciXml("<«a»>\"°½¼¾´"), "  a        ");
    EXPECT_EQ(PulisciXml("ÀÈÌÒÙ áéíóú ÄËÏÖÜ çñ"), "A'E'I'O'U' aeiou AEIOU çñ");
    EXPECT_EQ(PulisciXml("a\tb\nc\x01"), "a b c ");
    EXPECT_EQ(PulisciXml("Citt\xe0 \xe7"), "Citta' ç");  // not UTF-8: read as Windows-1252
    EXPECT_EQ(PulisciXml(""), "");
}

TEST(Xml, TheWorkedExampleOfFourRecords) {
    ElencoFile elenco;
    for (auto [nome, percorso] : {std::pair{"a.mp3", "/Musica/"}, std::pair{"b.mp3", "/Musica/Blues/"},
                                  std::pair{"c.mp3", "/Musica/Blues/Live/"}, std::pair{"d.mp3", "/Musica/Rock/"}}) {
        VoceFile v;
        v.Campo(CampoNome) = nome;
        v.Campo(CampoPercorso) = percorso;
        elenco.Aggiungi(v);
    }
    UscitaStringa u;
    ScriviXml(elenco, u);
    const std::string E = "\r\n\r\n";
    EXPECT_EQ(u.testo, "<rubricanto_filelist>" + E +
                           "<directory path=\"/\">" + E + "<box nome=\"Musica\">" + E + "<item>a.mp3</item>" + E +
                           "</box>" + E + "</directory>" + E +
                           "<directory path=\"/Musica/\">" + E + "<box nome=\"Blues\">" + E + "<item>b.mp3</item>" +
                           E + "</box>" + E + "</directory>" + E +
                           "<directory path=\"/Musica/Blues/\">" + E + "<box nome=\"Live\">" + E +
                           "<item>c.mp3</item>" + E + "</box>" + E + "</directory>" + E +
                           "<directory path=\"/Musica/\">" + E + "<box nome=\"Rock\">" + E + "<item>d.mp3</item>" +
                           E + "</box>" + E + "</directory>" + E + "</rubricanto_filelist>\r\n");
}

TEST(Xml, EmptyListAndSameFolderNameUnderTwoParents) {
    ElencoFile elenco;
    UscitaStringa u;
    ScriviXml(elenco, u);
    EXPECT_EQ(u.testo, "<rubricanto_filelist>\r\n\r\n</rubricanto_filelist>\r\n");
    for (auto percorso : {"/A/CD1/", "/A/CD1/", "/B/CD1/", "/"}) {
        VoceFile v;
        v.Campo(CampoNome) = "x";
        v.Campo(CampoPercorso) = percorso;
        elenco.Aggiungi(v);
    }
    u.testo.clear();
    ScriviXml(elenco, u);
    const auto conta = [&](const std::string& s) {
        std::size_t n = 0;
        for (auto p = u.testo.find(s); p != std::string::npos; p = u.testo.find(s, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(conta("<directory "), 3u);
    EXPECT_EQ(conta("<box nome=\"CD1\">"), 2u);
    EXPECT_EQ(conta("<item>"), 4u);
    EXPECT_NE(u.testo.find("<directory path=\"/\">\r\n\r\n<box nome=\".\">"), std::string::npos);
}

}  // namespace
}  // namespace rubricanto
