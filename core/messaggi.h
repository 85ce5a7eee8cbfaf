#pragma once

// What the core says to the user: the interface its messages go through,
// and the system's own texts the windows and the command line share.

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

inline constexpr std::string_view DIRECTORY_NON_SPECIFICATA = "Attenzione, la directory di partenza non è specificata!";
inline constexpr std::string_view DIRECTORY_NON_ESISTE = "Attenzione, la directory di partenza non esiste!";
inline constexpr std::string_view ESTENSIONE_NON_SPECIFICATA =
    "Attenzione, l'estensione dei file da ricercare non è specificata!";
inline constexpr std::string_view ESTENSIONE_NON_CORRETTA =
    "Attenzione, l'estensione dei file da ricercare non è corretta!";
inline constexpr std::string_view SALVATAGGIO_EFFETTUATO = "Salvataggio effettuato.";
inline constexpr std::string_view FILE_NON_TROVATO = "Errore! File non trovato!";
inline constexpr std::string_view IMPOSSIBILE_SCRIVERE = "Impossibile scrivere nel file specificato:\r\n";
inline constexpr std::string_view FILE_ESISTE = "Attenzione: il file esiste già! Sovrascriverlo?";
inline constexpr std::string_view AGGIUNGI_PRIMA = "Attenzione: si sta per aggiungere la lista a <";
inline constexpr std::string_view AGGIUNGI_DOPO = ">, procedere?";
inline constexpr std::string_view ID3_ILLEGGIBILE = "Impossibile leggere l'ID3 del file: \r\n";

}  // namespace rubricanto::testi
