/*
 * Switches the language of the whole program in one call and remembers the choice. ImpostaLingua
 * first detaches the core from Qt's translators and removes the old ones, then sets the locale,
 * loads Qt's texts and the program's, and finally attaches the core again. The translators live in
 * one static record, which owns them between calls.
 */
#include "ui/Lingue.h"

#include "core/traduzione.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rubricanto::ui {

namespace {

struct LinguaInstallata {
    Lingua lingua = Lingua::Italiano;
    QTranslator* programma = nullptr;
    QTranslator* qt = nullptr;
};

// Created on first use, with Italian and no translators.
LinguaInstallata& Installata() {
    static LinguaInstallata installata;
    return installata;
}

// The core's texts through the translators installed: QCoreApplication's
// lookup may be called from any thread.
std::string TraduciConQt(const char* contesto, const char* testo) {
    // Without a matching translation, translate returns the source text, so the core still gets a
    // usable string, in UTF-8.
    return QCoreApplication::translate(contesto, testo).toStdString();
}

// Takes the pointer by reference to clear the slot as well, so a later call finds null and does
// nothing.
void Togli(QTranslator*& traduttore) {
    if (traduttore == nullptr) return;
    QCoreApplication::removeTranslator(traduttore);
    delete traduttore;
    traduttore = nullptr;
}

// Returns an installed translator that the caller must later pass to Togli, or null, with nothing
// left behind, when loading or installing fails.
QTranslator* Carica(const QString& nome, const QString& cartella) {
    auto* traduttore = new QTranslator;
    if (traduttore->load(nome, cartella) && QCoreApplication::installTranslator(traduttore)) return traduttore;
    delete traduttore;
    return nullptr;
}

QLocale LocaleDi(Lingua lingua) {
    if (lingua == Lingua::Italiano) return QLocale(QLocale::Italian, QLocale::Italy);
    // The user's English (British, Australian...) where the system speaks one.
    const QLocale sistema = QLocale::system();
    // A system set to British English keeps its own formats; a German one gets those of the United
    // States.
    return sistema.language() == QLocale::English ? sistema : QLocale(QLocale::English, QLocale::UnitedStates);
}

}  // namespace

bool ImpostaLingua(Lingua lingua, const QString& cartella) {
    LinguaInstallata& installata = Installata();
    // The core falls back to its source texts before the translators it would use are deleted.
    ImpostaTraduzione(nullptr);
    Togli(installata.programma);
    Togli(installata.qt);
    installata.lingua = lingua;
    ImpostaLinguaSistema(lingua);
    QLocale::setDefault(LocaleDi(lingua));
    const std::string_view codice = CodiceLingua(lingua);
    // Qt's own texts (Yes, No, OK, Cancel, the file dialogs) in the same
    // language: Italian for the design's Italian.
    installata.qt =
        Carica(QStringLiteral("qtbase_") + QLatin1String(codice.data(), static_cast<qsizetype>(codice.size())),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The program's texts are written in Italian, so no file is needed for them; a missing Qt
    // translation does not count as failure either.
    if (lingua == Lingua::Italiano) return true;
    const QString dove = cartella.isEmpty() ? QString::fromStdString(CartellaTraduzioni()) : cartella;
    const QString nome =
        QStringLiteral("rubricanto_") + QLatin1String(codice.data(), static_cast<qsizetype>(codice.size()));
    // Installed after Qt's translator, so it is searched first.
    installata.programma = Carica(nome, dove);
    // Only the program's texts fall back to Italian: the locale, Qt's translator and LinguaInUso()
    // keep the requested language.
    if (installata.programma == nullptr) {
        qWarning("rubricanto: %s.qm not found in %s: the texts stay Italian", qPrintable(nome), qPrintable(dove));
        return false;
    }
    ImpostaTraduzione(&TraduciConQt);
    return true;
}

Lingua LinguaInUso() { return Installata().lingua; }

}  // namespace rubricanto::ui
