// The engine over the hostile tree, on the real file system: the walk, the
// list lines, and the bytes of the text, HTML and XML writers.

#include "albero_ostile.h"
#include "controlli.h"
#include "batch_prova.h"
#include "scansione_prova.h"

#include "core/archivio.h"
#include "core/formattazione.h"
#include "core/piano_giro.h"
#include "core/scansione.h"
#include "core/scrittori.h"
#include "platform/file_system_posix.h"
#include "support/finti.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace rubricanto {
namespace {

using test::AlberoOstile;
using test::EsitoScansione;
using test::FileAtteso;
using test::Scandisci;

constexpr std::string_view kTuttiICampi =
    " Nome file;Dimensione;Data creazione;Percorso;Volume;Titolo;Artista;Album;Anno;Commento;";

std::multiset<std::pair<std::string, std::string>> Chiavi(const std::vector<VoceFile>& voci) {
    std::multiset<std::pair<std::string, std::string>> r;
    for (const auto& v : voci) r.emplace(v.Campo(CampoPercorso), v.Campo(CampoNome));
    return r;
}

std::multiset<std::pair<std::string, std::string>> Chiavi(const std::vector<FileAtteso>& file) {
    std::multiset<std::pair<std::string, std::string>> r;
    for (const auto& f : file) r.emplace(f.directory, f.nome);
    return r;
}

const VoceFile* Voce(const EsitoScansione& e, const std::string& percorso) {
    for (const auto& v : e.voci)
        if (v.Campo(CampoPercorso) + v.Campo(CampoNome) == percorso) return &v;
    return nullptr;
}

class MotoreOstile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_cartella = new test::CartellaTemporanea;
        s_albero = new AlberoOstile(test::CreaAlberoOstile(s_cartella->Percorso(), {}));
        for (const auto& n : s_albero->note) std::printf("[ note    ] %s\n", n.c_str());
    }
    static void TearDownTestSuite() {
        delete s_albero;
        delete s_cartella;
    }

    // Walks the tree with the MP3 mask and formats every field.
    void Crea(std::string_view separatore, std::string_view lunghezza = VARIABILE) {
        esito = Scandisci(posix, s_albero->radice, "*.mp3;", archivio);
        ASSERT_FALSE(esito.fermata) << esito.errore;
        Impostazioni& imp = archivio.impostazioni;
        imp.Scrivi(chiavi::FASE3_CONTENUTI, kTuttiICampi);
        imp.Scrivi(chiavi::FASE3_LUNGHEZZA, lunghezza);
        imp.Scrivi(chiavi::FASE4_INTESTAZIONE, VERO);
        imp.Scrivi(chiavi::FASE4_SEPARATORE, separatore);
        test::MessaggiRegistrati messaggi;
        ASSERT_TRUE(FormattaLista(archivio, LeggiPiano(imp).forma, messaggi));
        ASSERT_EQ(archivio.listaCreata.Conta(), archivio.elencoFile.Conta() + 2);
    }

    static test::CartellaTemporanea* s_cartella;
    static AlberoOstile* s_albero;
    PosixFileSystem posix;
    Archivio archivio;
    EsitoScansione esito;
};

test::CartellaTemporanea* MotoreOstile::s_cartella = nullptr;
AlberoOstile* MotoreOstile::s_albero = nullptr;

TEST_F(MotoreOstile, TheWalkRecordsEveryFileOnceAndNothingElse) {
    for (const bool soloMp3 : {true, false}) {
        SCOPED_TRACE(soloMp3 ? "*.mp3;" : "*.*;");
        Archivio a;
        const EsitoScansione e = Scandisci(posix, s_albero->radice, soloMp3 ? "*.mp3;" : "*.*;", a);
        EXPECT_FALSE(e.fermata) << e.errore;
        EXPECT_EQ(Chiavi(e.voci), Chiavi(s_albero->Attesi(soloMp3)));
        EXPECT_TRUE(e.messaggi.empty()) << e.messaggi.front();
    }
}

TEST_F(MotoreOstile, SizesDatesAndTagsAreTheFilesOwn) {
    Archivio a;
    const EsitoScansione e = Scandisci(posix, s_albero->radice, "*.mp3;", a);
    const std::string& r = s_albero->radice;
    struct Caso {
        std::string percorso;
        std::string dimensione;
        std::string data;
    };
    std::vector<Caso> casi = {
        {r + "vuoto.mp3", "       0", ""},
        {r + "1970.mp3", "       1", "01/01/1970 00:00:00"},
        {r + "2200.mp3", "       1", "01/01/2200 00:00:00"},
        {r + "1969.mp3", "       1", "31/12/1969 23:59:58"},
        {r + "collegato.mp3", "       1", ""},  // the linked file's facts
        {s_albero->profonda + s_albero->file.back().nome, "       1", ""},
    };
    ASSERT_EQ(s_albero->file.back().directory, s_albero->profonda);
    if (!s_albero->enorme.empty()) casi.push_back({s_albero->enorme, "5.368.709.120", ""});
    for (const auto& c : casi) {
        const VoceFile* v = Voce(e, c.percorso);
        ASSERT_NE(v, nullptr) << c.percorso;
        EXPECT_EQ(v->Campo(CampoDimensione), c.dimensione) << c.percorso;
        if (!c.data.empty()) { EXPECT_EQ(v->Campo(CampoData), c.data) << c.percorso; }
    }

    // Fields that hold ';', markup and line breaks are kept whole, as read.
    const VoceFile* tag = Voce(e, r + "tag ostile.mp3");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Campo(CampoTitolo), "Rock & <Roll> \"live\" #1 100%  ");
    EXPECT_EQ(tag->Campo(CampoArtista), "A;B;C");
    EXPECT_EQ(tag->Campo(CampoAlbum), "Perch\xc3\xa9 \xc2\xabno\xc2\xbb" + std::string(19, ' '));
    EXPECT_EQ(tag->Campo(CampoAnno), "2003");
    EXPECT_EQ(tag->Campo(CampoCommento), "riga\r\nnuova\tx");
    ASSERT_NE(Voce(e, r + "enorme.mp3"), nullptr);
    EXPECT_EQ(Voce(e, r + "enorme.mp3")->Campo(CampoTitolo), "Enorme");

    // Every byte value of a tag block reaches the record as UTF-8.
    for (const char* nome : {"tutti-1.mp3", "tutti-2.mp3", "tutti-3.mp3", "controllo.mp3"}) {
        const VoceFile* v = Voce(e, r + nome);
        ASSERT_NE(v, nullptr) << nome;
        for (int k = CampoTitolo; k <= CampoCommento; ++k) EXPECT_TRUE(test::Utf8Corretto(v->Campo(k))) << nome;
    }
    EXPECT_EQ(Voce(e, r + "tutti-3.mp3")->Campo(CampoTitolo), "\xc3\xbb\xc3\xbc\xc3\xbd\xc3\xbe\xc3\xbf");
}

TEST_F(MotoreOstile, FilesThatVanishOrTurnIntoFifosStillGetTheirRecord) {
    test::FileSystemSvanente svanente(posix);
    const std::string& r = s_albero->radice;
    // Copies, so the shared tree keeps its files.
    test::CartellaTemporanea propria;
    const auto copia = [&](const std::string& sotto) {
        const std::string d = propria.Percorso() + sotto;
        std::filesystem::create_directories(d);
        std::filesystem::copy_file(r + "tag ostile.mp3", d + "va.mp3");
        std::filesystem::copy_file(r + "tag ostile.mp3", d + "resta.mp3");
        return d;
    };
    const std::string radice = copia("");
    const std::string sotto = copia("giu/");
    svanente.FaiSvanire(radice + "va.mp3");
    svanente.FaiSvanire(sotto + "va.mp3");
    svanente.SostituisciConFifo(sotto + "resta.mp3");

    Archivio a;
    const EsitoScansione e = Scandisci(svanente, radice, "*.mp3;", a);
    EXPECT_FALSE(e.fermata) << e.errore;
    EXPECT_EQ(svanente.svaniti.size(), 3u);
    ASSERT_EQ(e.voci.size(), 4u);
    for (const std::string& p : {radice + "va.mp3", sotto + "va.mp3"}) {
        const VoceFile* v = Voce(e, p);
        ASSERT_NE(v, nullptr) << p;
        EXPECT_EQ(v->Campo(CampoDimensione), "       0");
        EXPECT_EQ(v->Campo(CampoData), test::kAdesso);
        EXPECT_EQ(v->Campo(CampoTitolo), "");
    }
    // Its tag could not be read: one message for each vanished file.
    ASSERT_EQ(e.messaggi.size(), 2u);
    EXPECT_EQ(e.messaggi[0].rfind("Impossibile leggere l'ID3 del file: \r\n", 0), 0u) << e.messaggi[0];
    EXPECT_NE(e.messaggi[0].find(radice + "va.mp3"), std::string::npos) << e.messaggi[0];
    // The fifo neither hangs the walk nor gives a tag.
    const VoceFile* fifo = Voce(e, sotto + "resta.mp3");
    ASSERT_NE(fifo, nullptr);
    EXPECT_EQ(fifo->Campo(CampoDimensione), "       0");
    EXPECT_EQ(fifo->Campo(CampoTitolo), "");
    EXPECT_EQ(Voce(e, radice + "resta.mp3")->Campo(CampoArtista), "A;B;C");
}

TEST_F(MotoreOstile, EveryListLineStaysOneLineAndTheTextFileHoldsEveryRecord) {
    for (const char* separatore : {"#9", ";", ""}) {
        SCOPED_TRACE(std::string("separator \"") + separatore + "\"");
        archivio.elencoFile.Svuota();
        archivio.listaCreata.Svuota();
        Crea(separatore, *separatore == '\0' ? "Nome file(300);Dimensione(14);Percorso(5000);" : VARIABILE);
        const ListaCreata& lista = archivio.listaCreata;
        for (std::size_t i = 0; i < lista.Conta(); ++i) {
            const std::string_view riga = lista[i];
            for (char c : riga) {
                const auto b = static_cast<unsigned char>(c);
                ASSERT_FALSE((b < 0x20 && c != '\t') || b == 0x7F) << "line " << i << " holds byte " << int(b);
            }
            EXPECT_EQ(riga.find("\xe2\x80\xa8"), std::string_view::npos) << i;
            EXPECT_EQ(riga.find("\xc2\x85"), std::string_view::npos) << i;
            if (std::string_view(separatore) == "#9" && i > 0 && i + 1 < lista.Conta()) {
                // Ten fields, ten tabs: nothing inside a value adds one.
                EXPECT_EQ(std::count(riga.begin(), riga.end(), '\t'), 10) << riga;
                const VistaVoce v = archivio.elencoFile[i - 1];
                const FileAtteso* f =
                    s_albero->Trova(std::string(v.Campo(CampoPercorso)), std::string(v.Campo(CampoNome)));
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(riga.substr(0, riga.find('\t')), f->mostrato);
            }
        }

        UscitaStringa testo;
        ScriviTesto(lista, testo);
        bool completo = false;
        const auto righe = test::RigheCrLf(testo.testo, completo);
        EXPECT_TRUE(completo);
        ASSERT_EQ(righe.size(), lista.Conta());
        for (std::size_t i = 0; i < righe.size(); ++i) EXPECT_EQ(righe[i], lista[i]);
        EXPECT_EQ(righe.back(), "TOT = " + std::to_string(s_albero->Attesi(true).size()) +
                                    (*separatore == '\0' ? std::string() : std::string(10, separatore[0] == '#' ? '\t' : ';')));
    }
}

TEST_F(MotoreOstile, TheXmlDocumentIsWellFormedAndHoldsEveryRecord) {
    Crea("#9");
    UscitaStringa xml;
    ScriviXml(archivio.elencoFile, xml);
    const test::DocumentoXml d = test::LeggiXml(xml.testo);
    ASSERT_TRUE(d.letto);
    EXPECT_TRUE(d.errori.empty()) << d.errori.front();
    EXPECT_EQ(d.radice, "rubricanto_filelist");
    ASSERT_EQ(d.item.size(), archivio.elencoFile.Conta());
    for (std::size_t i = 0; i < d.item.size(); ++i) {
        const VistaVoce v = archivio.elencoFile[i];
        const std::string nome(v.Campo(CampoNome));
        const std::string percorso(v.Campo(CampoPercorso));
        // Plain names and folders read back exactly; the rest is cleaned.
        const auto semplice = [](const std::string& t) {
            return std::all_of(t.begin(), t.end(), [](char c) {
                return c >= 0x20 && c < 0x7F && c != '<' && c != '>' && c != '&' && c != '"';
            });
        };
        if (semplice(nome)) { EXPECT_EQ(d.item[i].testo, nome); }
        if (semplice(percorso) && d.item[i].box != ".") {
            EXPECT_EQ(d.item[i].directory + d.item[i].box + "/", percorso);
        }
    }
}

TEST_F(MotoreOstile, TheHtmlPageIsValidUtf8AndEveryLinkOpensItsFile) {
    struct Caso {
        const char* nome;
        const char* separatore;
        bool conLink;
        int campoLink;  // 0: the "[APRI]" column
    };
    const Caso casi[] = {
        {"table", "#9", false, 0},
        {"[APRI] column", "#9", true, 0},
        {"link on the name", "#9", true, 1},
        {"link on the path", ";", true, 4},
        {"no separator", "", true, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        archivio.elencoFile.Svuota();
        archivio.listaCreata.Svuota();
        Crea(c.separatore, *c.separatore == '\0' ? "Nome file(40);Dimensione(14);" : VARIABILE);
        OpzioniHtml opzioni;
        opzioni.conLink = c.conLink;
        opzioni.campoLink = c.campoLink;
        opzioni.linkApri = c.campoLink == 0;
        UscitaStringa html;
        ScriviHtml(archivio.listaCreata, opzioni, html);

        EXPECT_TRUE(test::Utf8Corretto(html.testo));
        const test::PaginaHtml p = test::LeggiHtml(html.testo);
        ASSERT_TRUE(p.letta);
        EXPECT_TRUE(p.errori.empty()) << p.errori.front();
        EXPECT_EQ(p.righeTabella, static_cast<int>(archivio.listaCreata.Conta()));
        if (!c.conLink) {
            EXPECT_TRUE(p.link.empty());
            continue;
        }
        ASSERT_EQ(p.link.size(), archivio.elencoFile.Conta());
        for (std::size_t i = 0; i < p.link.size(); ++i) {
            const std::string destinazione = test::DecodificaPercento(p.link[i].href);
            EXPECT_EQ(destinazione, PercorsoCompletoFile(archivio.elencoFile, static_cast<std::int64_t>(i)))
                << p.link[i].href;
            EXPECT_TRUE(test::FileRegolare(destinazione)) << destinazione;
            EXPECT_EQ(p.link[i].riga, static_cast<int>(i) + 1);  // the header row has no link
            const VistaVoce v = archivio.elencoFile[i];
            const FileAtteso* f = s_albero->Trova(std::string(v.Campo(CampoPercorso)), std::string(v.Campo(CampoNome)));
            ASSERT_NE(f, nullptr);
            if (c.campoLink == 1) { EXPECT_EQ(p.link[i].testo, test::ComeHtml(f->mostrato)); }
            if (c.campoLink == 0 || *c.separatore == '\0') { EXPECT_EQ(p.link[i].testo, "[APRI]"); }
        }
    }
}

}  // namespace
}  // namespace rubricanto

namespace rubricanto {
namespace {

// A lost+found folder is a system entry only at the root of a mounted
// volume; anywhere else it is walked like any folder.
TEST(VolumeOstile, LostAndFoundIsLeftOutOnlyAtTheRootOfAVolume) {
    test::CartellaTemporanea cartella;
    const std::string radice = cartella.Percorso();
    const std::string volume = radice + "volume/";
    std::filesystem::create_directories(volume);
    std::filesystem::create_directories(radice + "cartella/lost+found");
    test::ScriviFile(radice + "cartella/lost+found/tenuto.mp3", "x");
    std::string motivo;
    const auto r = test::SuTmpfsPiccolo(
        volume, 1 << 20,
        [&] {
            std::filesystem::create_directories(volume + "lost+found");
            test::ScriviFile(volume + "lost+found/perso.mp3", "x");
            test::ScriviFile(volume + "a.mp3", "x");
            PosixFileSystem posix;
            Archivio dallAlto;
            Archivio dalVolume;
            return test::Impacchetta({Scandisci(posix, radice, "*.mp3;", dallAlto).Serializza(),
                                      Scandisci(posix, volume, "*.mp3;", dalVolume).Serializza()});
        },
        motivo);
    if (!r) GTEST_SKIP() << motivo;
    const auto esiti = test::Spacchetta(*r);
    ASSERT_EQ(esiti.size(), 2u);
    for (const auto& testo : esiti) {
        const EsitoScansione e = EsitoScansione::Da(testo);
        EXPECT_FALSE(e.fermata) << e.errore;
        std::set<std::string> trovati;
        for (const auto& v : e.voci) trovati.insert(v.Campo(CampoPercorso) + v.Campo(CampoNome));
        EXPECT_TRUE(trovati.count(volume + "a.mp3"));
        EXPECT_FALSE(trovati.count(volume + "lost+found/perso.mp3"));
        if (&testo == &esiti[0]) {
            EXPECT_EQ(trovati, (std::set<std::string>{volume + "a.mp3", radice + "cartella/lost+found/tenuto.mp3"}));
        }
    }
}

}  // namespace
}  // namespace rubricanto
