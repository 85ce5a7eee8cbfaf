#pragma once

// What the wizard's steps decide, apart from any window: the checks of the
// typed texts, how they are tidied, and the keys each step stores. The
// texts here are the Italian sources: the faces show them through Traduci,
// and store the settings' values as they are.

#include "core/traduzione.h"
#include "core/file_system.h"
#include "core/orologio_locale.h"
#include "core/impostazioni.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rubricanto::passi {

// ---- Start ("Crea la lista!") ---------------------------------------------------

// Writes FASE0 and FASE0_DATACREAZIONE (the present moment).
void AvviaProcedura(Impostazioni& impostazioni, const Orologio& orologio, const Locale& locale);

// ---- Step 1: start directory ------------------------------------------------------

inline constexpr std::string_view AIUTO_FASE1 =
    DA_TRADURRE("Motore", "Qui imposti dove iniziare la ricerca dei\r\ntuoi file di cui vuoi creare la lista.");

struct ControlloDirectory {
    enum class Esito { Valida, NonSpecificata, NonEsiste };
    Esito esito = Esito::NonSpecificata;
    // When valid: the tidied directory, absolute and ending with '/'.
    std::string directory;
    // When not valid: the message to show.
    std::string_view messaggio;
};

// Checks and tidies the typed start directory: blanks around it go, "~"
// is the home folder, a relative path is taken from `corrente`, one '/' is
// added unless the text already ends with one.
ControlloDirectory ControllaDirectory(std::string_view testo, FileSystem& fs, std::string_view home,
                                      std::string_view corrente);

// A directory as the chooser holds it: no trailing '/' except for "/".
std::string SenzaBarraFinale(std::string_view directory);

// Where the chooser is placed for a tidied start directory: its
// capitalised form (NormalizzaPercorso) when that names a directory, else
// the directory as typed; in the chooser's form.
std::string DirectoryPerSceltaDir(std::string_view directory, FileSystem& fs);

// FASE1, FASE1_DIRECTORY, FASE1_VOLUME (absent when empty), FASE1_SOTTODIRECTORY.
void ScriviFase1(Impostazioni& impostazioni, std::string_view directory, std::string_view volume,
                 bool sottodirectory);

// ---- Step 2: file masks and sort order --------------------------------------------------

inline constexpr std::string_view AIUTO_FASE2 =
    DA_TRADURRE("Motore",
                "Qui imposti che tipo di file ricercare\r\nspecificandone una estensione (es: *.mp3),\r\ne "
                "l'ordinamento della lista.\r\nSeparare le estensioni con \";\" per ricerche\r\nmultiple.");
inline constexpr std::string_view ESTENSIONE_INIZIALE = "*.mp3";

// The text the mask box shows when the step is shown: "*.mp3" instead of
// a blank text.
std::string TestoEstensioniMostrato(std::string_view testo);

struct ControlloEstensioni {
    enum class Esito { Valida, NonSpecificata, NonCorretta };
    Esito esito = Esito::NonSpecificata;
    // The box's new text: the mask list when valid; when refused, the text
    // with a lone "*" turned into "*.*". Unused when not specified.
    std::string testo;
    std::string_view messaggio;
};

ControlloEstensioni ControllaEstensioni(std::string_view testo);

// FASE2, FASE2_TIPOFILE, FASE2_ORDINAMENTO and, when step 3 must rebuild
// its list, FASE2_CREAELENCO = "TRUE".
void ScriviFase2(Impostazioni& impostazioni, std::string_view maschere, bool alfabetico);

// ---- Step 3: fields and widths ------------------------------------------------------------

inline constexpr std::string_view AIUTO_FASE3 =
    DA_TRADURRE("Motore", "Qui decidi che dati vuoi inserire nella\r\nlista che crei.");
inline constexpr std::string_view NESSUN_DATO = DA_TRADURRE("Motore", "Attenzione, nessun dato selezionato!");
inline constexpr std::string_view DOMANDA_LUNGHEZZE =
    DA_TRADURRE("Motore",
                "Specificare la lunghezza dei singoli campi in caratteri;\r\nsaranno visualizzati i campi selezionati "
                "e per ognuno si\r\ndovrà inserire il numero di caratteri MASSIMO; continuare?\r\n(premendo NO la "
                "lunghezza rimarrà variabile)");
inline constexpr std::string_view LUNGHEZZA_PREDEFINITA = "10";
inline constexpr std::string_view SELEZIONA_TUTTO = DA_TRADURRE("Motore", "Seleziona tutto");
inline constexpr std::string_view DESELEZIONA_TUTTO = DA_TRADURRE("Motore", "Deseleziona tutto");
inline constexpr std::string_view CAMPI_FISSI = DA_TRADURRE("Motore", "Campi fissi");
inline constexpr std::string_view CAMPI_VARIABILI = DA_TRADURRE("Motore", "Campi variabili");
inline constexpr std::string_view LEGGI_TAG_COMPLETI =
    DA_TRADURRE("Motore", "Leggi i tag completi (ID3v2, FLAC, Ogg, MP4…)");

// A field of step 3's check list.
struct CampoSpuntato {
    std::string nome;
    bool spuntato = false;
};

// True when step 3 must rebuild its list (FASE2_CREAELENCO is exactly "TRUE").
bool DaRicostruire(const Impostazioni& impostazioni);
// The fields offered for the masks of FASE2_TIPOFILE: all ten for exactly
// "*.mp3;", else the first five.
std::vector<std::string> CampiOfferti(std::string_view tipoFile);
// Rebuilds the list when asked (unticked, FASE2_CREAELENCO then "FALSE");
// returns whether it did.
bool RicostruisciCampi(Impostazioni& impostazioni, std::vector<CampoSpuntato>& campi);
// Ticks the first field when none is ticked.
void AlmenoUnCampo(std::vector<CampoSpuntato>& campi);
bool CampiSelezionati(const std::vector<CampoSpuntato>& campi);
// True when the masks of FASE2_TIPOFILE are a single audio mask, so that
// the choice of the full tags is offered.
bool TagCompletiOfferti(std::string_view tipoFile);
// True when the five tag fields are offered: always for exactly "*.mp3;",
// for another single audio mask while the full tags are chosen.
bool CampiTagOfferti(std::string_view tipoFile, bool tagCompleti);
// Makes the list hold the five tag fields exactly when they are offered:
// those missing are added, unticked, after the others; when not offered,
// they go, ticked or not. The other fields keep their order and ticks.
void AdattaCampiTag(std::vector<CampoSpuntato>& campi, bool offerti);

// The input box of a width: caption, prompt, and the entry it adds to the
// widths text.
std::string TitoloLunghezza(int posizione);
std::string RichiestaLunghezza(std::string_view campo);
std::string VoceLunghezza(std::string_view campo, std::string_view risposta);

// " " then every ticked name followed by ";".
std::string Contenuti(const std::vector<CampoSpuntato>& campi);

// FASE3, FASE3_CONTENUTI, FASE3_LUNGHEZZA ("Variabile" unless fixed),
// FASE3_TAG_COMPLETI (FASE3_ID3V2, its older name, removed).
void ScriviFase3(Impostazioni& impostazioni, const std::vector<CampoSpuntato>& campi, bool lunghezzaFissa,
                 std::string_view lunghezze, bool tagCompleti);

// The check list after the order dialog: the destination's names ticked,
// then the source's unticked.
std::vector<CampoSpuntato> CampiDaOrdine(const std::vector<std::string>& destinazione,
                                         const std::vector<std::string>& sorgente);

// ---- Step 4: list type and separator ----------------------------------------------------

inline constexpr std::string_view AIUTO_FASE4 =
    DA_TRADURRE("Motore", "Qui selezioni il tipo di lista che sarà\r\ncreata, e se mantenere la lista precedente.");
// The list types: the values of FASE4_TIPOLISTA, in every language; the
// windows show them translated.
inline constexpr std::string_view LISTA_SEMPLICE = DA_TRADURRE("Motore", "Lista Semplice");
inline constexpr std::string_view LISTA_FISSA = DA_TRADURRE("Motore", "Lista Fissa (senza separatore)");
inline constexpr std::string_view LISTA_PERSONALIZZATA = DA_TRADURRE("Motore", "Lista Personalizzata (separatore)");
inline constexpr std::string_view SEPARATORE_MANCANTE =
    DA_TRADURRE("Motore", "Scegliere un tipo di separatore! (lo spazio non è ammesso)");
inline constexpr std::string_view SEPARATORE_LUNGO =
    DA_TRADURRE("Motore", "Specificare un separatore di un carattere! (lo spazio non è ammesso)");

// Whether the separator controls are shown for a list type.
bool MostraSeparatore(std::string_view tipo);

// The refusal message for a type and separator text; empty when accepted.
std::string_view ControllaSeparatore(std::string_view tipo, std::string_view separatore);

// The separator box's settled text: "#9" for the simple list, empty for
// the fixed one, and empty whatever the type when step 3 gave widths.
std::string SeparatoreAssestato(std::string_view tipo, std::string_view separatore, std::string_view lunghezza);

// FASE4, FASE4_TIPOLISTA, FASE4_CANCELLALISTA, FASE4_INTESTAZIONE,
// FASE4_SEPARATORE (trimmed; absent when empty).
void ScriviFase4(Impostazioni& impostazioni, std::string_view tipo, bool cancella, bool intestazione,
                 std::string_view separatore);

// ---- Step 5, save window --------------------------------------------------------------------

inline constexpr std::string_view AIUTO_FASE5 =
    DA_TRADURRE("Motore",
                "Una volta letto il riepilogo e deciso\r\nche le scelte sono corrette, non ti\r\nresta che creare la "
                "lista.\r\nAltrimenti puoi sempre tornare indietro\r\ne modificare quello che vuoi.");
inline constexpr std::string_view AIUTO_SALVATAGGIO = DA_TRADURRE(
    "Motore",
    "La lista ora è pronta per essere salvata;\r\nscegli il tipo di file in cui memorizzare\r\nil risultato "
    "della tua ricerca e salva il\r\ntutto dove più ti fa comodo.");
inline constexpr std::string_view DOMANDA_USCITA = DA_TRADURRE("Motore", "Si desidera veramente uscire dal programma?");
// The summary's line for the full tags, shown only while they are chosen.
inline constexpr std::string_view RIEPILOGO_TAG_COMPLETI = DA_TRADURRE("Motore", "Tag completi = SI");

// ---- Chooser and order dialog -------------------------------------------------------------

inline constexpr std::string_view DRIVE_INACCESSIBILE =
    DA_TRADURRE("Motore", "Impossibile accedere al drive specificato.");
inline constexpr std::string_view AIUTO_ORDINE = DA_TRADURRE(
    "Motore", "Qui puoi selezionare gli elementi che\r\ncompariranno nella lista, e deciderne\r\nl'ordinamento.");

}  // namespace rubricanto::passi
