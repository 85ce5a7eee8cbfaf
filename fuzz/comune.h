#pragma once

// What the fuzz targets share: an independent UTF-8 check, a plain
// collation, a small in-memory tree, and a way to stop on a broken rule
// with the input's evidence printed.

#include "core/ambiente.h"
#include "tests/core/support/utf8_corretto.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto::fuzz {

// Stops the run (libFuzzer then saves the input) when a rule is broken.
[[noreturn]] inline void Violazione(const char* regola, std::string_view prova = {}) {
    std::fprintf(stderr, "broken rule: %s\n", regola);
    if (!prova.empty()) {
        std::fprintf(stderr, "evidence (%zu bytes):\n", prova.size());
        std::fwrite(prova.data(), 1, prova.size() > 4000 ? 4000 : prova.size(), stderr);
        std::fputc('\n', stderr);
    }
    std::abort();
}

inline void Controlla(bool condizione, const char* regola, std::string_view prova = {}) {
    if (!condizione) Violazione(regola, prova);
}

using test::Utf8Corretto;

// Orders by bytes with ASCII letters folded: enough for the sorted mode.
class CollazioneSemplice : public Collazione {
public:
    static std::string Piega(std::string_view t) {
        std::string r(t);
        for (char& c : r)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return r;
    }
    bool Chiave(std::string_view testo, std::size_t massimo, std::string& chiave) const override {
        chiave = Piega(testo);
        if (chiave.size() <= massimo) return true;
        chiave.resize(massimo);
        return false;
    }
    int Confronta(std::string_view a, std::string_view b) const override {
        return Piega(a).compare(Piega(b));
    }
};

// A small fixed tree in memory: /m/ with a few files (one with a tag) and
// a subfolder; everything else does not exist.
class AlberoFinto : public FileSystem {
public:
    void Elenca(const std::string& directory, std::vector<std::string>& file,
                std::vector<std::string>& sottodirectory) override {
        if (directory == "/m/") {
            file = {"a.mp3", "b;c.mp3", "d\nx.MP3", "e.txt"};
            sottodirectory = {"Rock & <Roll>"};
        } else if (directory == "/m/Rock & <Roll>/") {
            file = {"f#1 100%.mp3", "g\xe8.wav"};
        } else {
            throw ErroreDirectory("Impossibile aprire la directory \"" + directory + "\"");
        }
    }
    bool Dati(const std::string&, const std::string& nome, DatiFile& dati) override {
        dati.dimensione = nome.size() * 1000003u;
        dati.modifica = 1054130586;
        return nome != "e.txt";
    }
    CodaFile LeggiCoda(const std::string&, const std::string& nome, std::size_t quanti) override {
        CodaFile c;
        if (nome == "a.mp3") {
            c.esito = CodaFile::Esito::Letta;
            c.byte = "TAG" + std::string("Titolo\r\n;") + std::string(quanti - 12, '\x01');
        } else {
            c.esito = CodaFile::Esito::TroppoCorto;
        }
        return c;
    }
    bool EsisteDirectory(const std::string& percorso) override {
        return percorso == "/m/" || percorso == "/m" || percorso == "/m/Rock & <Roll>/" ||
               percorso == "/m/Rock & <Roll>";
    }
};

class OrologioFisso : public Orologio {
public:
    std::int64_t Adesso() const override { return 1054130586; }
    DataOra OraLocale(std::int64_t) const override { return DataOra{2003, 5, 28, 14, 3, 6}; }
};

class LocaleFisso : public Locale {
public:
    std::string SeparatoreMigliaia() const override { return "."; }
    std::string SeparatoreData() const override { return "/"; }
    std::string SeparatoreOra() const override { return ":"; }
};

class MessaggiMuti : public Messaggi {
public:
    void Mostra(const std::string&) override {}
};

}  // namespace rubricanto::fuzz
