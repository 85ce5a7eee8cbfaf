#include "ui/Avvio.h"

#include <QtGlobal>

namespace rubricanto::ui {

namespace {

// An option of Qt's as it stands on the command line: "-name" or "--name".
bool Opzione(const QString& argomento, QLatin1StringView nome) {
    QStringView a(argomento);
    if (a.startsWith(QLatin1String("--"))) a = a.mid(1);
    return a.size() == nome.size() + 1 && a.startsWith(QLatin1Char('-')) && a.mid(1) == nome;
}

// "-name=VALUE" or "--name=VALUE".
bool OpzioneConValore(const QString& argomento, QLatin1StringView nome) {
    QStringView a(argomento);
    if (a.startsWith(QLatin1String("--"))) a = a.mid(1);
    return a.startsWith(QLatin1Char('-')) && a.mid(1).startsWith(nome) && a.mid(1 + nome.size()).startsWith(QLatin1Char('='));
}

// True when `nome` stands among the arguments with a value after it.
bool ConValoreSeguente(const QStringList& argomenti, QLatin1StringView nome) {
    for (qsizetype i = 1; i + 1 < argomenti.size(); ++i)
        if (Opzione(argomenti.at(i), nome)) return true;
    return false;
}

QStringList Argomenti(int argc, char** argv) {
    QStringList r;
    for (int i = 0; i < argc; ++i) r << QString::fromLocal8Bit(argv[i]);
    return r;
}

QByteArray DaAmbiente(const char* nome) { return qgetenv(nome); }

}  // namespace

QByteArray PiattaformaPredefinita(const QStringList& argomenti, const LettoreAmbiente& ambiente) {
    if (!ambiente("QT_QPA_PLATFORM").isEmpty() || ConValoreSeguente(argomenti, QLatin1StringView("platform")))
        return {};
    const bool wayland = !ambiente("WAYLAND_DISPLAY").isEmpty() || ambiente("XDG_SESSION_TYPE") == "wayland";
    // XWayland is there when the session gives the X display's name.
    const bool xwayland = !ambiente("DISPLAY").isEmpty();
    if (!wayland || !xwayland) return {};
    return QByteArrayLiteral("xcb;wayland");
}

bool StileScelto(const QStringList& argomenti, const LettoreAmbiente& ambiente) {
    if (!ambiente("QT_STYLE_OVERRIDE").isEmpty()) return true;
    if (ConValoreSeguente(argomenti, QLatin1StringView("style"))) return true;
    for (qsizetype i = 1; i < argomenti.size(); ++i)
        if (OpzioneConValore(argomenti.at(i), QLatin1StringView("style"))) return true;
    return false;
}

SceltaAvvio PreparaAvvio(int argc, char** argv) {
    const QStringList argomenti = Argomenti(argc, argv);
    SceltaAvvio scelta;
    scelta.stileScelto = StileScelto(argomenti, DaAmbiente);
    const QByteArray piattaforma = PiattaformaPredefinita(argomenti, DaAmbiente);
    if (!piattaforma.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", piattaforma);
        scelta.piattaformaImposta = true;
    }
    return scelta;
}

void ConcludiAvvio(const SceltaAvvio& scelta) {
    if (scelta.piattaformaImposta) qunsetenv("QT_QPA_PLATFORM");
}

}  // namespace rubricanto::ui
