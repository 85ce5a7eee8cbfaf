#include "core/passi.h"

#include "core/messaggi.h"
#include "support/finti.h"

#include <gtest/gtest.h>

namespace rubricanto {
namespace {

using passi::ControlloDirectory;
using passi::ControlloEstensioni;

// ---- Start -------------------------------------------------------------------------

TEST(Passi, StartWritesMarkerAndMomentWithTheLocaleSeparators) {
    test::MondoFinto mondo;
    mondo.orologio.adesso = 1054130587;  // 28/05/2003 14:03:07 UTC
    mondo.locale.data = "-";
    mondo.locale.ora = ".";
    Impostazioni imp;
    imp.Scrivi(chiavi::FASE1_DIRECTORY, "/resta/");
    passi::AvviaProcedura(imp, mondo.orologio, mondo.locale);
    EXPECT_EQ(imp.Leggi(chiavi::FASE0), "*");
    EXPECT_EQ(imp.Leggi(chiavi::FASE0_DATACREAZIONE), "28-05-2003 14.03.07");
    EXPECT_EQ(imp.Leggi(chiavi::FASE1_DIRECTORY), "/resta/");  // nothing else is reset
}

// ---- Step 1 -------------------------------------------------------------------------

struct CasoDirectory {
    const char* digitato;
    ControlloDirectory::Esito esito;
    const char* directory;
};

TEST(Passi, StartDirectoryIsCheckedAndTidied) {
    test::FileSystemFinto fs;
    fs.Directory("/musica/rock/");
    fs.Directory("/home/anna/dischi/");
    fs.AggiungiFile("/musica/brano.mp3");
    const CasoDirectory casi[] = {
        {"", ControlloDirectory::Esito::NonSpecificata, ""},
        {" \t ", ControlloDirectory::Esito::NonSpecificata, ""},
        {"/musica", ControlloDirectory::Esito::Valida, "/musica/"},
        {"/musica/", ControlloDirectory::Esito::Valida, "/musica/"},
        {"  /musica/  ", ControlloDirectory::Esito::Valida, "/musica/"},
        {"/", ControlloDirectory::Esito::Valida, "/"},
        {"~", ControlloDirectory::Esito::Valida, "/home/anna/"},
        {"~/dischi", ControlloDirectory::Esito::Valida, "/home/anna/dischi/"},
        {"rock", ControlloDirectory::Esito::Valida, "/musica/rock/"},  // relative to the working directory
        {"/Musica", ControlloDirectory::Esito::NonEsiste, ""},         // names are case-sensitive
        {"/musica/brano.mp3", ControlloDirectory::Esito::NonEsiste, ""},
        {"/non/esiste", ControlloDirectory::Esito::NonEsiste, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        const ControlloDirectory r = passi::ControllaDirectory(c.digitato, fs, "/home/anna", "/musica");
        EXPECT_EQ(r.esito, c.esito);
        EXPECT_EQ(r.directory, c.directory);
        switch (c.esito) {
            case ControlloDirectory::Esito::NonSpecificata: EXPECT_EQ(r.messaggio, testi::DIRECTORY_NON_SPECIFICATA); break;
            case ControlloDirectory::Esito::NonEsiste: EXPECT_EQ(r.messaggio, testi::DIRECTORY_NON_ESISTE); break;
            case ControlloDirectory::Esito::Valida: EXPECT_TRUE(r.messaggio.empty()); break;
        }
    }
}

TEST(Passi, ChooserTakesTheCapitalisedPathOnlyWhenItExists) {
    test::FileSystemFinto fs;
    fs.Directory("/Dati/Musica/");
    fs.Directory("/home/anna/");
    EXPECT_EQ(passi::DirectoryPerSceltaDir("/dati/MUSICA/", fs), "/Dati/Musica");
    EXPECT_EQ(passi::DirectoryPerSceltaDir("/home/anna/", fs), "/home/anna");
    EXPECT_EQ(passi::DirectoryPerSceltaDir("/", fs), "/");
    EXPECT_EQ(passi::SenzaBarraFinale("/a/b//"), "/a/b");
    EXPECT_EQ(passi::SenzaBarraFinale("/"), "/");
}

TEST(Passi, StepOneStoresItsFourKeysAndDropsAnEmptyVolume) {
    Impostazioni imp;
    passi::ScriviFase1(imp, "/musica/", "dati", true);
    EXPECT_EQ(imp.Leggi(chiavi::FASE1), "*");
    EXPECT_EQ(imp.Leggi(chiavi::FASE1_DIRECTORY), "/musica/");
    EXPECT_EQ(imp.Leggi(chiavi::FASE1_VOLUME), "dati");
    EXPECT_EQ(imp.Leggi(chiavi::FASE1_SOTTODIRECTORY), "TRUE");
    passi::ScriviFase1(imp, "/", "", false);
    EXPECT_FALSE(imp.Presente(chiavi::FASE1_VOLUME));
    EXPECT_EQ(imp.Leggi(chiavi::FASE1_SOTTODIRECTORY), "FALSE");
    ASSERT_EQ(imp.Righe().size(), 3u);
    EXPECT_EQ(imp.Righe()[0].first, "FASE1");  // the marker first
}

// ---- Step 2 -------------------------------------------------------------------------

struct CasoEstensioni {
    const char* digitato;
    ControlloEstensioni::Esito esito;
    const char* testo;
};

TEST(Passi, MaskTextsAreNormalisedOrRefused) {
    const CasoEstensioni casi[] = {
        {"MP3", ControlloEstensioni::Esito::Valida, "*.mp3;"},
        {"*.MP3;*.Wav", ControlloEstensioni::Esito::Valida, "*.mp3;*.wav;"},
        {"mp3 ; wav ; ", ControlloEstensioni::Esito::Valida, "*.mp3;*.wav;"},
        {"*", ControlloEstensioni::Esito::Valida, "*.*;"},
        {"  *  ", ControlloEstensioni::Esito::Valida, "*.*;"},
        {"*.*", ControlloEstensioni::Esito::Valida, "*.*;"},
        {".mp3", ControlloEstensioni::Esito::Valida, "*..mp3;"},
        {"*mp3", ControlloEstensioni::Esito::Valida, "*.*mp3;"},
        {"mp3;;wav", ControlloEstensioni::Esito::NonCorretta, "mp3;;wav"},
        {";", ControlloEstensioni::Esito::NonCorretta, ";"},
        {"*.", ControlloEstensioni::Esito::NonCorretta, "*."},
        {"   ", ControlloEstensioni::Esito::NonSpecificata, ""},
        {"", ControlloEstensioni::Esito::NonSpecificata, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        const ControlloEstensioni r = passi::ControllaEstensioni(c.digitato);
        EXPECT_EQ(r.esito, c.esito);
        if (c.esito != ControlloEstensioni::Esito::NonSpecificata) {
            EXPECT_EQ(r.testo, c.testo);
        }
        if (c.esito == ControlloEstensioni::Esito::NonCorretta) {
            EXPECT_EQ(r.messaggio, testi::ESTENSIONE_NON_CORRETTA);
        }
        if (c.esito == ControlloEstensioni::Esito::NonSpecificata) {
            EXPECT_EQ(r.messaggio, testi::ESTENSIONE_NON_SPECIFICATA);
        }
    }
}

TEST(Passi, MaskBoxShowsMp3InsteadOfBlanks) {
    EXPECT_EQ(passi::TestoEstensioniMostrato(""), "*.mp3");
    EXPECT_EQ(passi::TestoEstensioniMostrato(" \t"), "*.mp3");
    EXPECT_EQ(passi::TestoEstensioniMostrato(" *.txt"), " *.txt");
}

struct CasoRicostruzione {
    const char* prima;       // FASE2_TIPOFILE before ("" absent)
    const char* creaElenco;  // FASE2_CREAELENCO before ("" absent)
    const char* nuove;
    const char* dopo;        // FASE2_CREAELENCO after
};

TEST(Passi, StepTwoAsksStepThreeToRebuildOnlyAroundTheSingleMp3Mask) {
    const CasoRicostruzione casi[] = {
        {"", "", "*.txt;", "TRUE"},             // first pass: absent counts as not FALSE
        {"*.txt;", "FALSE", "*.doc;", "FALSE"},
        {"*.txt;", "FALSE", "*.mp3;", "TRUE"},
        {"*.mp3;", "FALSE", "*.txt;", "TRUE"},
        {"*.mp3;", "FALSE", "*.mp3;", "TRUE"},
        {"*.mp3;*.wav;", "FALSE", "*.wav;", "FALSE"},
        {" *.MP3; ", "FALSE", "*.txt;", "TRUE"},  // compared upper-cased and trimmed
        {"*.txt;", " FALSE ", "*.doc;", " FALSE "},  // trimmed "FALSE" is left as it is
        {"*.txt;", "TRUE", "*.doc;", "TRUE"},
        {"*.txt;", "no", "*.doc;", "TRUE"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.prima) + " -> " + c.nuove + " with " + c.creaElenco);
        Impostazioni imp;
        imp.Scrivi(chiavi::FASE2_TIPOFILE, c.prima);
        imp.Scrivi(chiavi::FASE2_CREAELENCO, c.creaElenco);
        passi::ScriviFase2(imp, c.nuove, true);
        EXPECT_EQ(imp.Leggi(chiavi::FASE2), "*");
        EXPECT_EQ(imp.Leggi(chiavi::FASE2_TIPOFILE), c.nuove);
        EXPECT_EQ(imp.Leggi(chiavi::FASE2_CREAELENCO), c.dopo);
    }
    Impostazioni imp;
    passi::ScriviFase2(imp, "*.mp3;", false);
    EXPECT_EQ(imp.Leggi(chiavi::FASE2_ORDINAMENTO), "Provenienza");
    passi::ScriviFase2(imp, "*.mp3;", true);
    EXPECT_EQ(imp.Leggi(chiavi::FASE2_ORDINAMENTO), "Alfabetico");
}

// ---- Step 3 -------------------------------------------------------------------------

TEST(Passi, StepThreeRebuildsOnlyOnAnExactTrueAndOffersTagFieldsOnlyForMp3) {
    Impostazioni imp;
    std::vector<passi::CampoSpuntato> campi = {{"Percorso", true}};
    imp.Scrivi(chiavi::FASE2_CREAELENCO, " TRUE");
    EXPECT_FALSE(passi::RicostruisciCampi(imp, campi));
    EXPECT_EQ(campi.size(), 1u);

    imp.Scrivi(chiavi::FASE2_CREAELENCO, "TRUE");
    imp.Scrivi(chiavi::FASE2_TIPOFILE, "*.mp3;");
    ASSERT_TRUE(passi::RicostruisciCampi(imp, campi));
    ASSERT_EQ(campi.size(), 10u);
    EXPECT_EQ(campi[5].nome, "Titolo");
    EXPECT_EQ(campi[9].nome, "Commento");
    EXPECT_FALSE(passi::CampiSelezionati(campi));
    EXPECT_EQ(imp.Leggi(chiavi::FASE2_CREAELENCO), "FALSE");

    for (const char* maschere : {"*.mp3;*.wav;", "*.MP3;", " *.mp3;", "*.txt;"}) {
        SCOPED_TRACE(maschere);
        imp.Scrivi(chiavi::FASE2_CREAELENCO, "TRUE");
        imp.Scrivi(chiavi::FASE2_TIPOFILE, maschere);
        ASSERT_TRUE(passi::RicostruisciCampi(imp, campi));
        ASSERT_EQ(campi.size(), 5u);
        EXPECT_EQ(campi[4].nome, "Volume");
    }
    passi::AlmenoUnCampo(campi);
    EXPECT_TRUE(campi[0].spuntato);
    campi[0].spuntato = false;
    campi[3].spuntato = true;
    passi::AlmenoUnCampo(campi);
    EXPECT_FALSE(campi[0].spuntato);
}

TEST(Passi, StepThreeStoresContentsAndWidths) {
    const std::vector<passi::CampoSpuntato> campi = {
        {"Dimensione", true}, {"Nome file", true}, {"Data creazione", false}, {"Percorso", true}};
    EXPECT_EQ(passi::Contenuti(campi), " Dimensione;Nome file;Percorso;");
    EXPECT_EQ(passi::Contenuti({{"Nome file", false}}), " ");
    EXPECT_EQ(passi::TitoloLunghezza(4), "Lunghezza in caratteri - campo [4]");
    EXPECT_EQ(passi::RichiestaLunghezza("Nome file"), "Numero caratteri massimi per \"Nome file\"");
    EXPECT_EQ(passi::VoceLunghezza("Nome file", "30"), "Nome file(30);");
    EXPECT_EQ(passi::VoceLunghezza("Anno", ""), "Anno();");

    Impostazioni imp;
    // A settings file of an older version named the choice FASE3_ID3V2: the step writes its new name only.
    imp.Scrivi(chiavi::FASE3_ID3V2, "TRUE");
    passi::ScriviFase3(imp, campi, false, "Nome file(30);", false);
    EXPECT_EQ(imp.Leggi(chiavi::FASE3), "*");
    EXPECT_EQ(imp.Leggi(chiavi::FASE3_CONTENUTI), " Dimensione;Nome file;Percorso;");
    EXPECT_EQ(imp.Leggi(chiavi::FASE3_LUNGHEZZA), "Variabile");
    EXPECT_EQ(imp.Leggi(chiavi::FASE3_TAG_COMPLETI), "FALSE");
    EXPECT_FALSE(imp.Presente(chiavi::FASE3_ID3V2));
    passi::ScriviFase3(imp, campi, true, "Nome file(30);", true);
    EXPECT_EQ(imp.Leggi(chiavi::FASE3_LUNGHEZZA), "Nome file(30);");
    EXPECT_EQ(imp.Leggi(chiavi::FASE3_TAG_COMPLETI), "TRUE");
    passi::ScriviFase3(imp, campi, true, "", false);
    EXPECT_FALSE(imp.Presente(chiavi::FASE3_LUNGHEZZA));
    EXPECT_EQ(imp.Leggi(chiavi::FASE3_TAG_COMPLETI), "FALSE");
    // The step's keys in their order, the choice of the full tags last.
    ASSERT_EQ(imp.Righe().size(), 3u);
    EXPECT_EQ(imp.Righe()[2].first, "FASE3_TAG_COMPLETI");
}

TEST(Passi, TagFieldsAreOfferedForMp3AndForOtherAudioWhileFullTagsAreChosen) {
    struct Caso {
        std::string tipoFile;
        bool scelta;      // offered at all
        bool conScelta;   // tag fields offered with the full tags chosen
        bool senza;       // ... and without
    };
    const std::vector<Caso> casi = {
        {"*.mp3;", true, true, true},      {"*.flac;", true, true, false}, {"*.m4a;", true, true, false},
        {"*.opus;", true, true, false},    {"*.wma;", true, true, false},  {"*.wav;", true, true, false},
        {"*.txt;", false, false, false},   {"*.mp3;*.flac;", false, false, false},
        {"*.flac;*.ogg;", false, false, false}, {"*.*;", false, false, false}, {"", false, false, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tipoFile);
        EXPECT_EQ(passi::TagCompletiOfferti(c.tipoFile), c.scelta);
        EXPECT_EQ(passi::CampiTagOfferti(c.tipoFile, true), c.conScelta);
        EXPECT_EQ(passi::CampiTagOfferti(c.tipoFile, false), c.senza);
    }

    // Offered: the missing tag fields come after the others, unticked; the rest keep order and ticks.
    std::vector<passi::CampoSpuntato> campi = {
        {"Percorso", true}, {"Nome file", false}, {"Dimensione", true}, {"Data creazione", false}, {"Volume", false}};
    passi::AdattaCampiTag(campi, true);
    const auto nomi = [&] {
        std::string r;
        for (const auto& c : campi) r += c.nome + (c.spuntato ? "+" : "") + ";";
        return r;
    };
    EXPECT_EQ(nomi(), "Percorso+;Nome file;Dimensione+;Data creazione;Volume;Titolo;Artista;Album;Anno;Commento;");
    passi::AdattaCampiTag(campi, true);
    EXPECT_EQ(campi.size(), 10u);
    // Ticked and put in another order, then no longer offered: every tag field goes.
    campi = passi::CampiDaOrdine({"Artista", "Nome file", "Anno"},
                                 {"Dimensione", "Titolo", "Data creazione", "Percorso", "Volume", "Album", "Commento"});
    passi::AdattaCampiTag(campi, false);
    EXPECT_EQ(nomi(), "Nome file+;Dimensione;Data creazione;Percorso;Volume;");
    passi::AdattaCampiTag(campi, false);
    EXPECT_EQ(campi.size(), 5u);
}

TEST(Passi, OrderDialogResultTicksTheDestinationThenListsTheSource) {
    const auto campi = passi::CampiDaOrdine({"Percorso", "Nome file"}, {"Data creazione", "Dimensione"});
    ASSERT_EQ(campi.size(), 4u);
    EXPECT_EQ(campi[0].nome, "Percorso");
    EXPECT_TRUE(campi[1].spuntato);
    EXPECT_EQ(campi[2].nome, "Data creazione");
    EXPECT_FALSE(campi[3].spuntato);
}

// ---- Step 4 -------------------------------------------------------------------------

struct CasoSeparatore {
    std::string_view tipo;
    const char* separatore;
    const char* lunghezza;
    std::string_view rifiuto;
    const char* assestato;  // the box's text after Next, when accepted
};

TEST(Passi, SeparatorIsCheckedThenSettledByTypeAndWidths) {
    const auto S = passi::LISTA_SEMPLICE;
    const auto F = passi::LISTA_FISSA;
    const auto P = passi::LISTA_PERSONALIZZATA;
    const auto MANCA = passi::SEPARATORE_MANCANTE;
    const auto LUNGO = passi::SEPARATORE_LUNGO;
    const CasoSeparatore casi[] = {
        {S, "#9", "Variabile", {}, "#9"},
        {S, ";", "Variabile", {}, "#9"},
        {S, "ab", "Variabile", LUNGO, ""},  // checked although hidden
        {S, "#9", "Nome file(10);", {}, ""},
        {F, "#9", "Variabile", {}, ""},
        {F, ";", "Variabile", {}, ""},
        {P, ";", "Variabile", {}, ";"},
        {P, "#9", "Variabile", {}, "#9"},
        {P, "#9  ", "Variabile", {}, "#9  "},  // stored trimmed
        {P, " ", "Variabile", MANCA, ""},
        {P, "", "Variabile", MANCA, ""},
        {P, " ;", "Variabile", LUNGO, ""},
        {P, ";;", "Variabile", LUNGO, ""},
        {P, "à", "Variabile", {}, "à"},  // one character, two bytes
        {P, ";", "Nome file(10);", {}, ""},
        {P, ";", "", {}, ""},  // fixed widths with an empty widths text
        {std::string_view(" Lista Personalizzata (separatore) "), ";", " Variabile ", {}, ";"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + " [" + c.separatore + "] " + c.lunghezza);
        EXPECT_EQ(passi::ControllaSeparatore(c.tipo, c.separatore), c.rifiuto);
        if (c.rifiuto.empty()) {
            EXPECT_EQ(passi::SeparatoreAssestato(c.tipo, c.separatore, c.lunghezza), c.assestato);
        }
    }
    EXPECT_TRUE(passi::MostraSeparatore(" Lista Personalizzata (separatore)"));
    EXPECT_FALSE(passi::MostraSeparatore(passi::LISTA_FISSA));
}

TEST(Passi, StepFourStoresTrimmedTypeAndSeparator) {
    Impostazioni imp;
    passi::ScriviFase4(imp, " Lista Semplice ", true, false, "#9 ");
    EXPECT_EQ(imp.Leggi(chiavi::FASE4), "*");
    EXPECT_EQ(imp.Leggi(chiavi::FASE4_TIPOLISTA), "Lista Semplice");
    EXPECT_EQ(imp.Leggi(chiavi::FASE4_CANCELLALISTA), "TRUE");
    EXPECT_EQ(imp.Leggi(chiavi::FASE4_INTESTAZIONE), "FALSE");
    EXPECT_EQ(imp.Leggi(chiavi::FASE4_SEPARATORE), "#9");
    passi::ScriviFase4(imp, "Lista Fissa (senza separatore)", false, true, "");
    EXPECT_FALSE(imp.Presente(chiavi::FASE4_SEPARATORE));
    EXPECT_EQ(imp.Leggi(chiavi::FASE4_CANCELLALISTA), "FALSE");
    EXPECT_EQ(imp.Leggi(chiavi::FASE4_INTESTAZIONE), "TRUE");
    passi::ScriviFase4(imp, "Lista Personalizzata (separatore)", true, true, "=");
    EXPECT_EQ(imp.Leggi(chiavi::FASE4_SEPARATORE), "=");
}

}  // namespace
}  // namespace rubricanto
