#include "batch/lingua.h"

#include "core/traduzione.h"

#include <QString>
#include <QTranslator>

#include <cstdio>

namespace rubricanto::batch {

namespace {

// Loaded once, kept to the end of the program; its lookups only read, so
// the walk's threads may translate while it is there.
QTranslator* g_traduttore = nullptr;

std::string TraduciConQt(const char* contesto, const char* testo) {
    const QString tradotto = g_traduttore->translate(contesto, testo);
    return tradotto.isNull() ? std::string(testo) : tradotto.toStdString();
}

}  // namespace

bool ImpostaLingua(Lingua lingua, const std::string& cartella) {
    ImpostaLinguaSistema(lingua);
    if (lingua == Lingua::Italiano) return true;
    const std::string_view codice = CodiceLingua(lingua);
    auto* traduttore = new QTranslator;
    const QString nome =
        QStringLiteral("rubricanto_") + QLatin1String(codice.data(), static_cast<qsizetype>(codice.size()));
    if (!traduttore->load(nome, QString::fromStdString(cartella))) {
        delete traduttore;
        std::fprintf(stderr, "rubricanto-batch: %s.qm not found in %s: the texts stay Italian\n",
                     nome.toLocal8Bit().constData(), cartella.c_str());
        return false;
    }
    g_traduttore = traduttore;
    ImpostaTraduzione(&TraduciConQt);
    return true;
}

}  // namespace rubricanto::batch
