#pragma once

// Stand-ins for the outside world, for the engine's tests.

#include "core/ambiente.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rubricanto::test {

// An in-memory tree. Paths are absolute, directories end with '/'. The
// ID3v2 tag of a file is read from its content by the platform's reader.
class FileSystemFinto : public FileSystem {
public:
    struct File {
        std::string contenuto;
        std::int64_t modifica = 0;
        std::uint64_t dimensione = 0;  // 0: the size of the content
        bool datiIlleggibili = false;
        bool codaIlleggibile = false;    // cannot be opened: the tail's failure
        bool inizioIlleggibile = false;  // its start cannot be read: the ID3v2 tag's failure
    };

    void Directory(const std::string& percorso);                // creates it and its parents
    void AggiungiFile(const std::string& percorso, File file);  // creates the parents too
    void AggiungiFile(const std::string& percorso, std::string contenuto = {}, std::int64_t modifica = 0);
    void RendiIlleggibile(const std::string& directory) { m_illeggibili.push_back(directory); }
    void RendiLeggibile(const std::string& directory) { std::erase(m_illeggibili, directory); }

    void Elenca(const std::string& directory, std::vector<std::string>& file,
                std::vector<std::string>& sottodirectory) override;
    bool Dati(const std::string& directory, const std::string& nome, DatiFile& dati) override;
    CodaFile LeggiCoda(const std::string& directory, const std::string& nome, std::size_t quanti) override;
    bool EsisteDirectory(const std::string& percorso) override;
    void Leggi(const std::string& directory, const std::string& nome, const RichiestaFile& richiesta,
               FattiFile& fatti) override;

    std::vector<std::string> elencate;      // directories listed, in order
    std::vector<RichiestaFile> richieste;   // what was asked of each file read, in order

private:
    std::map<std::string, File> m_file;
    std::map<std::string, bool> m_directory;
    std::vector<std::string> m_illeggibili;
};

class OrologioFinto : public Orologio {
public:
    std::int64_t Adesso() const override { return adesso; }
    DataOra OraLocale(std::int64_t istante) const override;
    std::chrono::milliseconds Monotono() const override { return std::chrono::milliseconds(monotono.load()); }
    std::int64_t adesso = 1054130586;  // 28/05/2003 14:03:06 UTC
    std::int64_t scostamento = 0;      // fixed offset from UTC
    std::atomic<std::int64_t> monotono{0};  // ms; moved by the test (from any thread)
};

class LocaleFinto : public Locale {
public:
    std::string SeparatoreMigliaia() const override { return migliaia; }
    std::string SeparatoreData() const override { return data; }
    std::string SeparatoreOra() const override { return ora; }
    std::string migliaia = ".";
    std::string data = "/";
    std::string ora = ":";
};

// Orders by ASCII letters folded to lower case, then by bytes.
class CollazioneSemplice : public Collazione {
public:
    bool Chiave(std::string_view testo, std::size_t massimo, std::string& chiave) const override;
    int Confronta(std::string_view a, std::string_view b) const override;
};

class MessaggiRegistrati : public Messaggi {
public:
    void Mostra(const std::string& testo) override { mostrati.push_back(testo); }
    std::vector<std::string> mostrati;
};

// Records what the walk tells. `azione` runs at every event (a folder
// visited, a file recorded), counted in `eventi`, so a test can stop or
// give up the walk at any of them.
class AvanzamentoFinto : public Avanzamento {
public:
    void Didascalia(const std::string& testo) override { didascalie.push_back(testo); }
    void RipristinaDidascalia() override { didascalie.push_back("<ripristino>"); }
    void CartellaVisitata(const std::string& percorso) override {
        cartelle.push_back(percorso);
        Evento();
    }
    void FileRegistrato() override {
        ++file;
        Evento();
    }
    bool Interrotto() const override { return interrotto; }
    bool Abbandonato() const override { return abbandonato; }

    bool interrotto = false;
    bool abbandonato = false;
    int eventi = 0;
    int file = 0;
    std::vector<std::string> cartelle;
    std::vector<std::string> didascalie;
    std::function<void(AvanzamentoFinto&)> azione;  // runs at every event

private:
    void Evento() {
        ++eventi;
        if (azione) azione(*this);
    }
};

// All the stand-ins together, ready to give to the engine.
struct MondoFinto {
    FileSystemFinto fs;
    OrologioFinto orologio;
    LocaleFinto locale;
    CollazioneSemplice collazione;
    MessaggiRegistrati messaggi;
    AvanzamentoFinto avanzamento;
    Ambiente ambiente{fs, orologio, locale, collazione, messaggi, avanzamento};
};

// Texts that often share long beginnings and differ in case and accents,
// so the short sort keys tie and the slower paths run. The same `n` gives
// the same texts.
std::vector<std::string> TestiDifficili(std::size_t n);

}  // namespace rubricanto::test
