#pragma once

// Stand-ins for the wizard's outside world: scripted dialogs, a desktop
// that records what it was asked to open, a fixed list of volumes, and a
// context that puts them together with the platform's real services.

#include "platform/file_system_posix.h"
#include "platform/collazione_icu.h"
#include "ui/Contesto.h"
#include "ui/Desktop.h"
#include "ui/Dialoghi.h"
#include "ui/Volumi.h"

#include <QFile>
#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace rubricanto::test {

// Answers every box and dialog from a script and records what was shown.
// A box that finds no scripted answer records the surprise in `imprevisti`
// and answers No / Cancel.
class DialoghiScriptati : public ui::Dialoghi {
public:
    using ui::Dialoghi::Domanda;
    using ui::Dialoghi::Errore;
    using ui::Dialoghi::Messaggio;

    enum class Tipo { Messaggio, Errore, Domanda, Salvato, Input, SalvaFile, ApriFile, Rapporto };

    struct Mostrato {
        Tipo tipo;
        QString titolo;  // the input box's or file dialog's title; "Rubricanto" for boxes
        QString testo;   // the box's text, the input box's prompt, the file dialog's filter
        QString predefinito;           // the input box's default, the file dialog's offered name, the file saved
        QString estensione;            // the file dialog's default extension
        int indiceFiltro = 0;          // the file dialog's filter entry offered
        QWidget* padre = nullptr;
    };

    // Scripted answers, used in order, each by the first call of its kind.
    void RispondiSi() { m_domande.push_back(true); }
    void RispondiNo() { m_domande.push_back(false); }
    void RispondiInput(std::optional<QString> risposta) { m_input.push_back(std::move(risposta)); }
    // A file dialog: the chosen name (nothing: cancel) and the filter entry picked (0: unchanged).
    void RispondiFile(std::optional<QString> nome, int indiceFiltro = 0) {
        m_file.push_back({std::move(nome), indiceFiltro});
    }
    // The success box of a save: the button pressed (without one: OK, as
    // Enter would).
    void RispondiSalvato(ui::SceltaSalvato scelta) { m_salvati.push_back(scelta); }

    // Runs while a box is "open", before it returns (to look at the windows).
    std::function<void(const Mostrato&)> durante;

    void Messaggio(QWidget* padre, const QString& testo) override;
    void Errore(QWidget* padre, const QString& testo) override;
    bool Domanda(QWidget* padre, const QString& testo) override;
    // Recorded with the text, then the items one a line.
    void Rapporto(QWidget* padre, const QString& testo, const QStringList& voci) override;
    ui::SceltaSalvato Salvato(QWidget* padre, const QString& testo, const QString& file) override;
    std::optional<QString> Input(QWidget* padre, const QString& titolo, const QString& richiesta,
                                 const QString& predefinito) override;
    bool SalvaFile(QWidget* padre, ui::DialogoFile& dialogo) override;
    bool ApriFile(QWidget* padre, ui::DialogoFile& dialogo) override;

    // The texts of the plain boxes shown so far, the success boxes' among
    // them; the files the success boxes named.
    QStringList Messaggi() const;
    QStringList Salvati() const;
    QStringList Errori() const;

    std::vector<Mostrato> mostrati;
    QStringList imprevisti;
    // Answers scripted but never asked for.
    int RisposteAvanzate() const {
        return static_cast<int>(m_domande.size() + m_input.size() + m_file.size() + m_salvati.size());
    }

private:
    bool File(Tipo tipo, QWidget* padre, ui::DialogoFile& dialogo);
    void Registra(Mostrato m);

    struct RispostaFile {
        std::optional<QString> nome;
        int indiceFiltro = 0;
    };
    std::deque<bool> m_domande;
    std::deque<std::optional<QString>> m_input;
    std::deque<RispostaFile> m_file;
    std::deque<ui::SceltaSalvato> m_salvati;
};

class DesktopFinto : public ui::Desktop {
public:
    bool Apri(const QUrl& indirizzo) override {
        aperti.push_back(indirizzo);
        return riesce;
    }
    void MostraNellaCartella(const QUrl& file, Esito esito) override {
        mostrati.push_back(file);
        esito(gestoreFile);
    }
    QList<QUrl> aperti;
    bool riesce = true;
    // The files the file manager was asked to show, and whether one answers.
    QList<QUrl> mostrati;
    bool gestoreFile = true;
};

// A volume of the tests' own, its texts given as the windows hold them.
inline Volume Vol(const QString& punto, const QString& etichetta, const QString& connessione, Volume::Tipo tipo,
                  bool pronto) {
    return {QFile::encodeName(punto).toStdString(), etichetta.toStdString(), connessione.toStdString(), tipo, pronto};
}

class VolumiFinti : public ElencoVolumi {
public:
    std::vector<Volume> Volumi() override {
        ++letture;
        return volumi;
    }
    std::vector<Volume> volumi;
    int letture = 0;
};

// A context for one test: scripted dialogs, a fake desktop and volumes,
// the real POSIX file system, a C-like locale, a fixed clock, and the
// remembered preferences in a configuration file of the test's own.
class ContestoProva {
public:
    // `programma`: the program's folder; `corrente`: the working directory.
    explicit ContestoProva(const QString& programma = QStringLiteral("/"), const QString& corrente = QStringLiteral("/"),
                           const QString& home = QStringLiteral("/"));

    DialoghiScriptati dialoghi;
    DesktopFinto desktop;
    VolumiFinti volumi;
    PosixFileSystem fs;
    struct LocaleFisso : Locale {
        std::string SeparatoreMigliaia() const override { return "."; }
        std::string SeparatoreData() const override { return "/"; }
        std::string SeparatoreOra() const override { return ":"; }
    } locale;
    struct OrologioFisso : Orologio {
        std::int64_t Adesso() const override { return adesso; }
        DataOra OraLocale(std::int64_t istante) const override;
        std::chrono::milliseconds Monotono() const override { return std::chrono::milliseconds(monotono.load()); }
        std::int64_t adesso = 1054130587;  // 28/05/2003 14:03:07 UTC
        std::atomic<std::int64_t> monotono{0};  // ms, moved by the test
    } orologio;
    CollazioneIcu collazione{"it_IT"};
    QTemporaryDir cartellaPreferenze;
    QSettings preferenze{cartellaPreferenze.filePath(QStringLiteral("Rubricanto.conf")), QSettings::IniFormat};
    std::unique_ptr<ui::Contesto> contesto;
};

}  // namespace rubricanto::test
