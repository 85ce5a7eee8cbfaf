#include "core/passi.h"

#include "core/data_ora.h"
#include "core/elenco_file.h"
#include "core/formati_audio.h"
#include "core/percorsi.h"
#include "core/messaggi.h"
#include "core/testo.h"
#include "core/traduzione.h"

#include <algorithm>

namespace rubricanto::passi {

namespace {

constexpr std::string_view STELLA = "*";

std::string_view Flag(bool valore) { return valore ? VERO : FALSO; }

}  // namespace

// ---- Start --------------------------------------------------------------------------

void AvviaProcedura(Impostazioni& impostazioni, const Orologio& orologio, const Locale& locale) {
    impostazioni.Scrivi(chiavi::FASE0, STELLA);
    impostazioni.Scrivi(chiavi::FASE0_DATACREAZIONE,
                        FormattaDataCreazione(orologio.OraLocale(orologio.Adesso()), locale));
}

// ---- Step 1 -----------------------------------------------------------------------------

ControlloDirectory ControllaDirectory(std::string_view testo, FileSystem& fs, std::string_view home,
                                      std::string_view corrente) {
    ControlloDirectory r;
    if (Trim(testo).empty()) {
        r.esito = ControlloDirectory::Esito::NonSpecificata;
        r.messaggio = testi::DIRECTORY_NON_SPECIFICATA;
        return r;
    }
    const std::string assoluta = RisolviDirectory(testo, home, corrente);
    if (!fs.EsisteDirectory(ConBarraFinale(assoluta))) {
        r.esito = ControlloDirectory::Esito::NonEsiste;
        r.messaggio = testi::DIRECTORY_NON_ESISTE;
        return r;
    }
    r.esito = ControlloDirectory::Esito::Valida;
    r.directory = ConBarraFinale(assoluta);
    return r;
}

std::string SenzaBarraFinale(std::string_view directory) {
    std::string r(directory);
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    return r;
}

std::string DirectoryPerSceltaDir(std::string_view directory, FileSystem& fs) {
    const std::string capitalizzata = NormalizzaPercorso(directory);
    if (!capitalizzata.empty() && fs.EsisteDirectory(capitalizzata)) return SenzaBarraFinale(capitalizzata);
    return SenzaBarraFinale(directory);
}

void ScriviFase1(Impostazioni& impostazioni, std::string_view directory, std::string_view volume,
                 bool sottodirectory) {
    impostazioni.Scrivi(chiavi::FASE1, STELLA);
    impostazioni.Scrivi(chiavi::FASE1_DIRECTORY, directory);
    impostazioni.Scrivi(chiavi::FASE1_VOLUME, volume);
    impostazioni.Scrivi(chiavi::FASE1_SOTTODIRECTORY, Flag(sottodirectory));
}

// ---- Step 2 -----------------------------------------------------------------------------

std::string TestoEstensioniMostrato(std::string_view testo) {
    if (Trim(testo).empty()) return std::string(ESTENSIONE_INIZIALE);
    return std::string(testo);
}

ControlloEstensioni ControllaEstensioni(std::string_view testo) {
    ControlloEstensioni r;
    if (Trim(testo).empty()) {
        r.esito = ControlloEstensioni::Esito::NonSpecificata;
        r.messaggio = testi::ESTENSIONE_NON_SPECIFICATA;
        return r;
    }
    r.testo = Trim(testo) == "*" ? std::string("*.*") : std::string(testo);
    if (auto maschere = NormalizzaEstensioni(r.testo)) {
        r.esito = ControlloEstensioni::Esito::Valida;
        r.testo = std::move(*maschere);
    } else {
        r.esito = ControlloEstensioni::Esito::NonCorretta;
        r.messaggio = testi::ESTENSIONE_NON_CORRETTA;
    }
    return r;
}

void ScriviFase2(Impostazioni& impostazioni, std::string_view maschere, bool alfabetico) {
    impostazioni.Scrivi(chiavi::FASE2, STELLA);
    const auto soloMp3 = [](std::string_view m) { return MaiuscoloAscii(Trim(m)) == "*.MP3;"; };
    const bool ricostruire = soloMp3(impostazioni.Leggi(chiavi::FASE2_TIPOFILE)) || soloMp3(maschere);
    impostazioni.Scrivi(chiavi::FASE2_TIPOFILE, maschere);
    impostazioni.Scrivi(chiavi::FASE2_ORDINAMENTO, alfabetico ? ALFABETICO : PROVENIENZA);
    if (Trim(impostazioni.Leggi(chiavi::FASE2_CREAELENCO)) != FALSO || ricostruire)
        impostazioni.Scrivi(chiavi::FASE2_CREAELENCO, VERO);
}

// ---- Step 3 -----------------------------------------------------------------------------

bool DaRicostruire(const Impostazioni& impostazioni) { return impostazioni.Leggi(chiavi::FASE2_CREAELENCO) == VERO; }

std::vector<std::string> CampiOfferti(std::string_view tipoFile) {
    const std::size_t quanti = tipoFile == "*.mp3;" ? NOMI_CAMPI.size() : 5;
    return {NOMI_CAMPI.begin(), NOMI_CAMPI.begin() + static_cast<std::ptrdiff_t>(quanti)};
}

bool RicostruisciCampi(Impostazioni& impostazioni, std::vector<CampoSpuntato>& campi) {
    if (!DaRicostruire(impostazioni)) return false;
    campi.clear();
    for (auto& nome : CampiOfferti(impostazioni.Leggi(chiavi::FASE2_TIPOFILE))) campi.push_back({std::move(nome), false});
    impostazioni.Scrivi(chiavi::FASE2_CREAELENCO, FALSO);
    return true;
}

bool CampiSelezionati(const std::vector<CampoSpuntato>& campi) {
    for (const auto& c : campi)
        if (c.spuntato) return true;
    return false;
}

bool TagCompletiOfferti(std::string_view tipoFile) { return FormatoDaMaschere(tipoFile) != FormatoAudio::Nessuno; }

bool CampiTagOfferti(std::string_view tipoFile, bool tagCompleti) {
    if (tipoFile == "*.mp3;") return true;
    return tagCompleti && TagCompletiOfferti(tipoFile);
}

void AdattaCampiTag(std::vector<CampoSpuntato>& campi, bool offerti) {
    const auto diTag = [](std::string_view nome) {
        return std::find(NOMI_CAMPI.begin() + 5, NOMI_CAMPI.end(), nome) != NOMI_CAMPI.end();
    };
    if (!offerti) {
        std::erase_if(campi, [&](const CampoSpuntato& c) { return diTag(c.nome); });
        return;
    }
    for (auto nome = NOMI_CAMPI.begin() + 5; nome != NOMI_CAMPI.end(); ++nome) {
        const bool presente =
            std::any_of(campi.begin(), campi.end(), [&](const CampoSpuntato& c) { return c.nome == *nome; });
        if (!presente) campi.push_back({std::string(*nome), false});
    }
}

void AlmenoUnCampo(std::vector<CampoSpuntato>& campi) {
    if (!campi.empty() && !CampiSelezionati(campi)) campi.front().spuntato = true;
}

std::string TitoloLunghezza(int posizione) {
    return Componi(Traduci("Motore", "Lunghezza in caratteri - campo [%1]"), {std::to_string(posizione)});
}

std::string RichiestaLunghezza(std::string_view campo) {
    return Componi(Traduci("Motore", "Numero caratteri massimi per \"%1\""), {Traduci(CONTESTO_MOTORE, campo)});
}

std::string VoceLunghezza(std::string_view campo, std::string_view risposta) {
    return std::string(campo) + "(" + std::string(risposta) + ");";
}

std::string Contenuti(const std::vector<CampoSpuntato>& campi) {
    std::string r = " ";
    for (const auto& c : campi)
        if (c.spuntato) r += c.nome + ";";
    return r;
}

void ScriviFase3(Impostazioni& impostazioni, const std::vector<CampoSpuntato>& campi, bool lunghezzaFissa,
                 std::string_view lunghezze, bool tagCompleti) {
    impostazioni.Scrivi(chiavi::FASE3, STELLA);
    impostazioni.Scrivi(chiavi::FASE3_CONTENUTI, Contenuti(campi));
    impostazioni.Scrivi(chiavi::FASE3_LUNGHEZZA, lunghezzaFissa ? lunghezze : VARIABILE);
    impostazioni.Scrivi(chiavi::FASE3_TAG_COMPLETI, Flag(tagCompleti));
    impostazioni.Scrivi(chiavi::FASE3_ID3V2, {});
}

std::vector<CampoSpuntato> CampiDaOrdine(const std::vector<std::string>& destinazione,
                                         const std::vector<std::string>& sorgente) {
    std::vector<CampoSpuntato> r;
    for (const auto& n : destinazione) r.push_back({n, true});
    for (const auto& n : sorgente) r.push_back({n, false});
    return r;
}

// ---- Step 4 -----------------------------------------------------------------------------

bool MostraSeparatore(std::string_view tipo) { return Trim(tipo) == LISTA_PERSONALIZZATA; }

std::string_view ControllaSeparatore(std::string_view tipo, std::string_view separatore) {
    if (Trim(tipo) == LISTA_PERSONALIZZATA && Trim(separatore).empty()) return SEPARATORE_MANCANTE;
    if (Trim(separatore) != TAB_MARCATORE && LunghezzaCaratteri(separatore) > 1) return SEPARATORE_LUNGO;
    return {};
}

std::string SeparatoreAssestato(std::string_view tipo, std::string_view separatore, std::string_view lunghezza) {
    std::string r(separatore);
    if (Trim(tipo) == LISTA_SEMPLICE) r = TAB_MARCATORE;
    if (Trim(tipo) == LISTA_FISSA) r.clear();
    if (Trim(lunghezza) != VARIABILE) r.clear();
    return r;
}

void ScriviFase4(Impostazioni& impostazioni, std::string_view tipo, bool cancella, bool intestazione,
                 std::string_view separatore) {
    impostazioni.Scrivi(chiavi::FASE4, STELLA);
    impostazioni.Scrivi(chiavi::FASE4_TIPOLISTA, Trim(tipo));
    impostazioni.Scrivi(chiavi::FASE4_CANCELLALISTA, Flag(cancella));
    impostazioni.Scrivi(chiavi::FASE4_INTESTAZIONE, Flag(intestazione));
    impostazioni.Scrivi(chiavi::FASE4_SEPARATORE, Trim(separatore));
}

}  // namespace rubricanto::passi
