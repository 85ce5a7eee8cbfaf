#pragma once

// What the core says to the user: the interface its messages go through,
// and the system's own texts the windows and the command line share.

#include "core/traduzione.h"

#include <string>
#include <string_view>

namespace rubricanto {

// Messages the core shows to the user (a plain box with one OK button in
// the wizard). The call returns once the user has read the message.
class Messaggi {
public:
    virtual ~Messaggi() = default;
    virtual void Mostra(const std::string& testo) = 0;
};

}  // namespace rubricanto

namespace rubricanto::testi {

// Source texts, in Italian; a face shows each through Traduci(CONTESTO_MOTORE, ...).
inline constexpr std::string_view DIRECTORY_NON_SPECIFICATA =
    DA_TRADURRE("Motore", "Attenzione, la directory di partenza non è specificata!");
inline constexpr std::string_view DIRECTORY_NON_ESISTE =
    DA_TRADURRE("Motore", "Attenzione, la directory di partenza non esiste!");
inline constexpr std::string_view ESTENSIONE_NON_SPECIFICATA =
    DA_TRADURRE("Motore", "Attenzione, l'estensione dei file da ricercare non è specificata!");
inline constexpr std::string_view ESTENSIONE_NON_CORRETTA =
    DA_TRADURRE("Motore", "Attenzione, l'estensione dei file da ricercare non è corretta!");
inline constexpr std::string_view SALVATAGGIO_EFFETTUATO = DA_TRADURRE("Motore", "Salvataggio effettuato.");
inline constexpr std::string_view FILE_NON_TROVATO = DA_TRADURRE("Motore", "Errore! File non trovato!");
inline constexpr std::string_view IMPOSSIBILE_SCRIVERE =
    DA_TRADURRE("Motore", "Impossibile scrivere nel file specificato:\r\n");
inline constexpr std::string_view FILE_ESISTE =
    DA_TRADURRE("Motore", "Attenzione: il file esiste già! Sovrascriverlo?");
// %1: the file the list is added to.
inline constexpr std::string_view AGGIUNGI_A =
    DA_TRADURRE("Motore", "Attenzione: si sta per aggiungere la lista a <%1>, procedere?");
inline constexpr std::string_view ID3_ILLEGGIBILE = DA_TRADURRE("Motore", "Impossibile leggere l'ID3 del file: \r\n");

}  // namespace rubricanto::testi
