#pragma once

// Helpers for the window tests: a whole wizard over the stand-ins, and
// finding controls by their names.

#include "core/archivio.h"
#include "support/finti_ui.h"
#include "ui/Lingue.h"
#include "ui/ProceduraGuidata.h"
#include "ui/UAbout.h"
#include "ui/UAnteprima.h"
#include "ui/UContenuti.h"
#include "ui/UCreaLista.h"
#include "ui/UMain.h"
#include "ui/UOrdineLista.h"
#include "ui/UPercorso.h"
#include "ui/USalvaLista.h"
#include "ui/USceltaDir.h"
#include "ui/UTipoFile.h"
#include "ui/UTipoLista.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Languages as a column of a test's table.
Q_DECLARE_METATYPE(rubricanto::Lingua)

namespace rubricanto::test {

// The control named `nome` inside `finestra`, or nullptr.
template <typename T>
T* Trova(QWidget& finestra, const char* nome) {
    return finestra.findChild<T*>(QString::fromLatin1(nome));
}

// Clicks the button named `nome`; false when there is none or it is disabled.
inline bool Clicca(QWidget& finestra, const char* nome) {
    auto* b = Trova<QAbstractButton>(finestra, nome);
    if (b == nullptr || !b->isEnabled()) return false;
    b->click();
    return true;
}

// "Fine" on step 5, then the events run until the walk, on its own thread,
// is over and its outcome shown; false when the button was disabled or the
// walk never ended.
inline bool FineEAttendi(ui::TFrmCreaLista& passo5, int ms = 30000) {
    QSignalSpy finita(&passo5, &ui::TFrmCreaLista::CreazioneFinita);
    if (!Clicca(passo5, "BitBtnFine")) return false;
    return finita.count() == 1 || finita.wait(ms);
}

// The windows made while it lives speak `lingua` (English from the build
// tree's translation); the design's Italian again after it.
class LinguaProva {
public:
    explicit LinguaProva(rubricanto::Lingua lingua) { installata = ui::ImpostaLingua(lingua, Cartella()); }
    ~LinguaProva() { ui::ImpostaLingua(rubricanto::Lingua::Italiano); }
    LinguaProva(const LinguaProva&) = delete;
    LinguaProva& operator=(const LinguaProva&) = delete;

    static QString Cartella() { return QStringLiteral(RUBRICANTO_TRADUZIONI); }
    // False when the translation was not there.
    bool installata = false;
};

// Each language the programs speak, by name, for a test's table.
inline void RigheLingue() {
    QTest::addColumn<rubricanto::Lingua>("lingua");
    QTest::newRow("italiano") << rubricanto::Lingua::Italiano;
    QTest::newRow("inglese") << rubricanto::Lingua::Inglese;
}

// GTK's Adwaita dark as a Qt palette, as a desktop with a dark theme
// hands it to the program.
inline QPalette TavolozzaScura() {
    QPalette p(QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::Window, QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    p.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// Runs `azione` once the modal dialog about to be opened is running.
inline void QuandoModale(std::function<void()> azione) { QTimer::singleShot(0, std::move(azione)); }

// A whole wizard over a fresh test context.
struct Mago {
    explicit Mago(const QString& programma = QStringLiteral("/"), const QString& corrente = QStringLiteral("/"),
                  const QString& home = QStringLiteral("/"), std::vector<Volume> volumi = {})
        : prova(programma, corrente, home) {
        if (!volumi.empty()) prova.volumi.volumi = std::move(volumi);
        procedura = std::make_unique<ui::ProceduraGuidata>(*prova.contesto);
        QObject::connect(procedura.get(), &ui::ProceduraGuidata::FineRichiesta, [this] { ++fineRichiesta; });
    }
    ~Mago() {
        // Windows go before the context they use.
        procedura.reset();
    }

    Impostazioni& imp() const { return procedura->impostazioni(); }
    DialoghiScriptati& dialoghi() { return prova.dialoghi; }

    ContestoProva prova;
    std::unique_ptr<ui::ProceduraGuidata> procedura;
    int fineRichiesta = 0;
};

// The names of the tab stops of a window, from its first one (the first
// widget after the window itself that takes focus by Tab) around once.
inline QStringList OrdineTab(QWidget& finestra, const char* primo = nullptr) {
    QStringList r;
    QWidget* inizio = primo ? Trova<QWidget>(finestra, primo) : nullptr;
    QWidget* w = inizio ? inizio : finestra.nextInFocusChain();
    for (int giri = 0; w && giri < 500; ++giri, w = w->nextInFocusChain()) {
        if (w == &finestra) {
            if (inizio) continue;
            break;
        }
        // Unnamed widgets are inner parts of a control (a combo box's editor).
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || w->objectName().isEmpty()) continue;
        if (!r.isEmpty() && w->objectName() == r.front()) break;
        r << w->objectName();
    }
    return r;
}

// The windows that are visible now, by object name.
inline QStringList Visibili() {
    QStringList r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->objectName().isEmpty()) r << w->objectName();
    r.sort();
    return r;
}

}  // namespace rubricanto::test
