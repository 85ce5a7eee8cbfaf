#pragma once

// Every message box, question, input box and file dialog of the wizard goes
// through this interface, so tests can answer from a script.

#include <QString>

#include <optional>
#include <string_view>

class QWidget;

namespace rubricanto::ui {

// The state of a file dialog owned by a window: the writers set title,
// filter and default extension; the dialog offers the last chosen name and
// filter entry again and stores the new ones when the user accepts.
struct DialogoFile {
    QString titolo;
    // Label|pattern pairs, as "File di Testo (*.txt)|*.txt|Tutti i File (*.*)|*.*".
    QString filtro;
    // Added to a name typed without extension ("txt").
    QString estensionePredefinita;
    // The full name chosen last (empty at first).
    QString nomeFile;
    // The filter entry in use, from 1.
    int indiceFiltro = 1;
};

// What the user chose in the box that tells a list was saved.
enum class SceltaSalvato { Ok, Apri, MostraNellaCartella };

class Dialoghi {
public:
    virtual ~Dialoghi() = default;

    // A plain box: the text, the title "Rubricanto", one OK button.
    virtual void Messaggio(QWidget* padre, const QString& testo) = 0;
    // An error box with the title "Rubricanto" and one OK button.
    virtual void Errore(QWidget* padre, const QString& testo) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Domanda(QWidget* padre, const QString& testo) = 0;
    // A plain box with a text and its items, one a line, scrolling when
    // there are many; one OK button.
    virtual void Rapporto(QWidget* padre, const QString& testo, const QStringList& voci) = 0;
    // A list was saved: a box with `testo` and the `file` saved, the title
    // "Rubricanto" and the buttons "Apri", "Mostra nella cartella" and "OK",
    // the default (Enter and Esc).
    virtual SceltaSalvato Salvato(QWidget* padre, const QString& testo, const QString& file) = 0;
    // An input box; nothing when the user cancels.
    virtual std::optional<QString> Input(QWidget* padre, const QString& titolo, const QString& richiesta,
                                         const QString& predefinito) = 0;
    // Save and open dialogs: true when the user accepted; `dialogo.nomeFile`
    // and `dialogo.indiceFiltro` then hold the choice. Neither asks about
    // overwriting, and both accept a name that does not exist.
    virtual bool SalvaFile(QWidget* padre, DialogoFile& dialogo) = 0;
    virtual bool ApriFile(QWidget* padre, DialogoFile& dialogo) = 0;

    // Conveniences for the core's UTF-8 texts.
    void Messaggio(QWidget* padre, std::string_view testo) { Messaggio(padre, TestoDaCore(testo)); }
    void Errore(QWidget* padre, std::string_view testo) { Errore(padre, TestoDaCore(testo)); }
    bool Domanda(QWidget* padre, std::string_view testo) { return Domanda(padre, TestoDaCore(testo)); }

    // The core writes line breaks as CR LF; boxes want LF.
    static QString TestoDaCore(std::string_view testo);
};

// The real boxes and dialogs (QMessageBox, QInputDialog, QFileDialog: the
// desktop's own file dialog where the platform theme offers one).
class DialoghiQt : public Dialoghi {
public:
    using Dialoghi::Domanda;
    using Dialoghi::Errore;
    using Dialoghi::Messaggio;

    void Messaggio(QWidget* padre, const QString& testo) override;
    void Errore(QWidget* padre, const QString& testo) override;
    bool Domanda(QWidget* padre, const QString& testo) override;
    void Rapporto(QWidget* padre, const QString& testo, const QStringList& voci) override;
    SceltaSalvato Salvato(QWidget* padre, const QString& testo, const QString& file) override;
    std::optional<QString> Input(QWidget* padre, const QString& titolo, const QString& richiesta,
                                 const QString& predefinito) override;
    bool SalvaFile(QWidget* padre, DialogoFile& dialogo) override;
    bool ApriFile(QWidget* padre, DialogoFile& dialogo) override;

    // "A (*.a)|*.a|B (*.*)|*.*" as Qt's name filters: each label followed
    // by the patterns it matches in parentheses, "A (*.a) (*.a)" and
    // "B (*.*) (*)". The dialogs hide that last part, so each entry shows
    // its label exactly; "*.*" matches every name.
    static QStringList FiltriQt(const QString& filtro);
};

}  // namespace rubricanto::ui
