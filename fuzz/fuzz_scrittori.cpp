// The formatter and the writers over random records and settings: every
// list line is one line, the text file holds every line, the HTML page is
// UTF-8 with a row per line, and the XML document always parses (libxml2,
// strictly) with an item per record, and the catalogue's data is UTF-8
// with no '<' and no control byte, so that it stays one JSON text inside
// its script element.

#include "comune.h"

#include "core/archivio.h"
#include "core/catalogo.h"
#include "core/elenco_file.h"
#include "core/formattazione.h"
#include "core/piano_giro.h"
#include "core/scrittori.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <libxml/parser.h>

using namespace rubricanto;

namespace {

// A settings value as the store may hold it: anything but a line break.
std::string Valore(FuzzedDataProvider& fdp, std::size_t massimo) {
    std::string v = fdp.ConsumeRandomLengthString(massimo);
    for (char& c : v)
        if (c == '\r' || c == '\n') c = ' ';
    return v;
}

void Nessuno(void*, const char*, ...) {}

std::size_t Conta(std::string_view testo, std::string_view cosa) {
    std::size_t n = 0;
    for (auto pos = testo.find(cosa); pos != std::string_view::npos; pos = testo.find(cosa, pos + cosa.size())) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xmlSetGenericErrorFunc(nullptr, Nessuno);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    FuzzedDataProvider fdp(dati, dimensione);
    Archivio archivio;
    Impostazioni& imp = archivio.impostazioni;

    // The chosen fields: mostly real names, sometimes anything.
    std::string contenuti = " ";
    const int scelti = fdp.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < scelti; ++i) {
        if (fdp.ConsumeBool())
            contenuti += std::string(NOMI_CAMPI[fdp.ConsumeIntegralInRange<std::size_t>(0, NUMERO_CAMPI - 1)]);
        else
            contenuti += Valore(fdp, 12);
        contenuti += ';';
    }
    imp.Scrivi(chiavi::FASE3_CONTENUTI, contenuti);
    if (fdp.ConsumeBool()) {
        imp.Scrivi(chiavi::FASE3_LUNGHEZZA, VARIABILE);
    } else {
        std::string lunghezze;
        const int voci = fdp.ConsumeIntegralInRange(0, 11);
        for (int i = 0; i < voci; ++i)
            lunghezze += "c(" + (fdp.ConsumeBool() ? std::to_string(fdp.ConsumeIntegralInRange(-5, 300)) : Valore(fdp, 6)) + ");";
        imp.Scrivi(chiavi::FASE3_LUNGHEZZA, lunghezze);
    }
    imp.Scrivi(chiavi::FASE4_INTESTAZIONE, fdp.ConsumeBool() ? VERO : Valore(fdp, 5));
    switch (fdp.ConsumeIntegralInRange(0, 2)) {
        case 0: imp.Scrivi(chiavi::FASE4_SEPARATORE, TAB_MARCATORE); break;
        case 1: imp.Scrivi(chiavi::FASE4_SEPARATORE, Valore(fdp, 4)); break;
        default: break;
    }
    imp.Scrivi(chiavi::FASE2_ORDINAMENTO, PROVENIENZA);

    // The records: any bytes in any field; paths end with '/'.
    fuzz::CollazioneSemplice collazione;
    archivio.elencoFile.ImpostaOrdinato(fdp.ConsumeBool(), &collazione);
    const int voci = fdp.ConsumeIntegralInRange(0, 24);
    std::vector<std::string> campi(NUMERO_CAMPI);
    for (int r = 0; r < voci; ++r) {
        for (auto& c : campi) c = fdp.ConsumeRandomLengthString(40);
        if (fdp.ConsumeBool()) campi[CampoPercorso - 1].insert(0, 1, '/');
        campi[CampoPercorso - 1] += '/';
        std::array<std::string_view, NUMERO_CAMPI> viste;
        for (std::size_t k = 0; k < viste.size(); ++k) viste[k] = campi[k];
        archivio.elencoFile.Aggiungi(viste);
    }

    fuzz::MessaggiMuti messaggi;
    FormattaLista(archivio, LeggiPiano(imp).forma, messaggi);
    const ListaCreata& lista = archivio.listaCreata;
    for (std::size_t i = 0; i < lista.Conta(); ++i)
        fuzz::Controlla(lista[i].find_first_of("\r\n") == std::string_view::npos, "a list line holds no CR or LF",
                        lista[i]);

    UscitaStringa testo;
    ScriviTesto(lista, testo);
    fuzz::Controlla(Conta(testo.testo, "\r\n") == lista.Conta(), "the text file holds every line", testo.testo);

    OpzioniHtml opzioni;
    opzioni.conLink = fdp.ConsumeBool();
    opzioni.campoLink = fdp.ConsumeIntegralInRange(0, 10);
    opzioni.linkApri = fdp.ConsumeBool();
    UscitaStringa html;
    ScriviHtml(archivio.listaCreata, opzioni, html);
    fuzz::Controlla(fuzz::Utf8Corretto(html.testo), "the HTML page is UTF-8", html.testo);
    fuzz::Controlla(Conta(html.testo, "<tr>") == lista.Conta(), "one row per list line", html.testo);

    UscitaStringa xml;
    ScriviXml(archivio.elencoFile, xml);
    xmlDocPtr doc = xmlReadMemory(xml.testo.data(), static_cast<int>(xml.testo.size()), "lista.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) fuzz::Violazione("the XML document parses", xml.testo);
    xmlFreeDoc(doc);
    fuzz::Controlla(Conta(xml.testo, "<item>") == archivio.elencoFile.Conta(), "one item per record", xml.testo);

    IngressoCatalogo ingresso = IngressoDaImpostazioni(imp, archivio.elencoFile);
    ingresso.cartellaIniziale = Valore(fdp, 20);
    UscitaStringa catalogo;
    ScriviDatiCatalogo(ingresso, catalogo);
    fuzz::Controlla(fuzz::Utf8Corretto(catalogo.testo), "the catalogue's data is UTF-8", catalogo.testo);
    bool pulito = true;
    for (const char c : catalogo.testo) pulito = pulito && c != '<' && static_cast<unsigned char>(c) >= 0x20;
    fuzz::Controlla(pulito, "the catalogue's data holds no '<' and no control byte", catalogo.testo);
    return 0;
}
