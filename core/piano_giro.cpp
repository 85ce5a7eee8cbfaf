#include "core/piano_giro.h"

#include "core/formati_audio.h"
#include "core/id3.h"
#include "core/testo.h"

namespace rubricanto {

namespace {

// What is read of each file: the ID3v1 block of MP3 files always; with the
// full tags, their ID3v2 tag too, and the tag of the other audio formats.
void LeggiTag(const Impostazioni& imp, PianoGiro& piano) {
    const FormatoAudio formato = FormatoDaMaschere(piano.maschere);
    const bool completi = LeggiTagCompleti(imp);
    piano.formato = formato == FormatoAudio::Mp3 || completi ? formato : FormatoAudio::Nessuno;
    piano.richiesta = RichiestaFile{};
    if (piano.formato == FormatoAudio::Mp3) {
        piano.richiesta.coda = BLOCCO_ID3;
        if (completi) piano.richiesta.tag = FormatoAudio::Mp3;
    } else {
        piano.richiesta.tag = piano.formato;
    }
}

FormaLista LeggiForma(const Impostazioni& imp, TabellaColonne& tabella) {
    FormaLista forma;
    tabella.Azzera();
    CaricaCampiScelti(imp, tabella);
    forma.fissa = Trim(imp.Leggi(chiavi::FASE3_LUNGHEZZA)) != VARIABILE;
    if (forma.fissa) CaricaLarghezze(imp, tabella);
    forma.colonne = ColonneScelte(tabella, forma.fissa);
    for (int i = 1; i <= tabella.NumeroScelti(); ++i)
        forma.intestazione.push_back(tabella.CampiScelti[static_cast<std::size_t>(i)]);
    forma.separatore = SeparatoreLista(imp);
    forma.conIntestazione = Trim(imp.Leggi(chiavi::FASE4_INTESTAZIONE)) == VERO;
    forma.separata = !forma.fissa && !forma.separatore.empty();
    return forma;
}

}  // namespace

PianoGiro LeggiPiano(const Impostazioni& imp) {
    PianoGiro piano;
    // The comparisons with "TRUE" and "Alfabetico" are exact, on the
    // untrimmed value.
    piano.partenza = imp.Leggi(chiavi::FASE1_DIRECTORY);
    piano.sottodirectory = imp.Leggi(chiavi::FASE1_SOTTODIRECTORY) == VERO;
    piano.maschere = imp.Leggi(chiavi::FASE2_TIPOFILE);
    piano.alfabetico = imp.Leggi(chiavi::FASE2_ORDINAMENTO) == ALFABETICO;
    piano.cancella = imp.Leggi(chiavi::FASE4_CANCELLALISTA) == VERO;
    piano.volume = imp.Leggi(chiavi::FASE1_VOLUME);
    LeggiTag(imp, piano);
    piano.forma = LeggiForma(imp, piano.tabella);
    return piano;
}

}  // namespace rubricanto
