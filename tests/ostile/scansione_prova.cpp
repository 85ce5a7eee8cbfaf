#include "scansione_prova.h"

#include "core/piano_giro.h"
#include "core/scansione.h"
#include "support/finti.h"

namespace rubricanto::test {

std::string EsitoScansione::Serializza() const {
    std::string s;
    const auto pezzo = [&s](std::string_view t) { s += std::to_string(t.size()) + ":" + std::string(t); };
    pezzo(fermata ? "1" : "0");
    pezzo(errore);
    pezzo(std::to_string(messaggi.size()));
    for (const auto& m : messaggi) pezzo(m);
    pezzo(std::to_string(omesse.size()));
    for (const auto& o : omesse) pezzo(o);
    for (const auto& v : voci)
        for (const auto& c : v.campi) pezzo(c);
    return s;
}

EsitoScansione EsitoScansione::Da(std::string_view s) {
    const auto pezzo = [&s]() {
        const auto due = s.find(':');
        const std::size_t n = std::stoul(std::string(s.substr(0, due)));
        std::string t(s.substr(due + 1, n));
        s.remove_prefix(due + 1 + n);
        return t;
    };
    EsitoScansione e;
    if (s.empty()) return e;
    e.fermata = pezzo() == "1";
    e.errore = pezzo();
    const std::size_t messaggi = std::stoul(pezzo());
    for (std::size_t i = 0; i < messaggi; ++i) e.messaggi.push_back(pezzo());
    const std::size_t omesse = std::stoul(pezzo());
    for (std::size_t i = 0; i < omesse; ++i) e.omesse.push_back(pezzo());
    while (!s.empty()) {
        VoceFile v;
        for (auto& c : v.campi) c = pezzo();
        e.voci.push_back(std::move(v));
    }
    return e;
}

EsitoScansione Scandisci(FileSystem& fs, const std::string& radice, std::string_view maschere, Archivio& archivio) {
    OrologioFinto orologio;
    LocaleFinto locale;
    CollazioneSemplice collazione;
    MessaggiRegistrati messaggi;
    AvanzamentoFinto avanzamento;
    Ambiente ambiente{fs, orologio, locale, collazione, messaggi, avanzamento};
    Impostazioni& imp = archivio.impostazioni;
    imp.Scrivi(chiavi::FASE1_DIRECTORY, radice);
    imp.Scrivi(chiavi::FASE1_SOTTODIRECTORY, VERO);
    imp.Scrivi(chiavi::FASE2_TIPOFILE, maschere);
    imp.Scrivi(chiavi::FASE2_ORDINAMENTO, PROVENIENZA);
    imp.Scrivi(chiavi::FASE4_CANCELLALISTA, VERO);
    EsitoScansione e;
    Scansione scansione(archivio, ambiente);
    try {
        scansione.EstraiDati(LeggiPiano(imp));
    } catch (const ErroreDirectory& errore) {
        e.fermata = true;
        e.errore = errore.what();
    }
    for (const Omissione& o : scansione.Omissioni()) e.omesse.push_back(TestoOmissione(o));
    e.messaggi = messaggi.mostrati;
    for (std::size_t i = 0; i < archivio.elencoFile.Conta(); ++i) e.voci.push_back(archivio.elencoFile[i].Copia());
    return e;
}

}  // namespace rubricanto::test
