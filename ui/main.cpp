// The program entry of the wizard.

#include "platform/pagine_grandi.h"
#include "platform/file_system_posix.h"
#include "platform/ambiente_utente.h"
#include "platform/collazione_icu.h"
#include "platform/lingua.h"
#include "ui/Aspetto.h"
#include "ui/Avvio.h"
#include "ui/Contesto.h"
#include "ui/Desktop.h"
#include "ui/Dialoghi.h"
#include "ui/ErroreGenerale.h"
#include "ui/FineSessione.h"
#include "ui/Lingue.h"
#include "ui/ProceduraGuidata.h"
#include "ui/Volumi.h"

#include <QApplication>
#include <QSettings>

#include <csignal>

namespace {

// The last safety net: a failure that escaped every handler is reported
// and the program goes on, instead of crossing Qt's event loop.
class Applicazione : public QApplication {
public:
    using QApplication::QApplication;

    rubricanto::ui::Dialoghi* dialoghi = nullptr;

    bool notify(QObject* destinatario, QEvent* evento) override {
        try {
            return QApplication::notify(destinatario, evento);
        } catch (...) {
            if (dialoghi != nullptr)
                rubricanto::ui::RiportaErrore(*dialoghi, QApplication::activeWindow(), std::current_exception());
            return false;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    rubricanto::ChiediPagineGrandi();
    // Past a file size limit (ulimit -f) a save's write fails with EFBIG,
    // like a write to a full disk, and the save puts things back, instead
    // of the program being killed half way.
    std::signal(SIGXFSZ, SIG_IGN);
    const rubricanto::ui::SceltaAvvio avvio = rubricanto::ui::PreparaAvvio(argc, argv);
    Applicazione app(argc, argv);
    rubricanto::ui::ConcludiAvvio(avvio);
    QApplication::setApplicationName(QStringLiteral("Rubricanto"));
    QApplication::setApplicationDisplayName(QString());
    // Ties the windows to the installed desktop entry (named, as the
    // AppStream metadata, after the reverse-DNS id) and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.rubricanto"));
    rubricanto::ui::PreparaApplicazione(app, avvio.stileScelto);
    // The user's language, before any window or thread.
    rubricanto::ui::ImpostaLingua(rubricanto::ScegliLingua(rubricanto::LeggiAmbienteLingua()));

    rubricanto::ui::DialoghiQt dialoghi;
    rubricanto::ui::DesktopQt desktop;
    rubricanto::VolumiSistema volumi;
    rubricanto::PosixFileSystem fs;
    rubricanto::LocaleUtente locale;
    rubricanto::OrologioSistema orologio;
    rubricanto::CollazioneIcu collazione;
    QSettings preferenze(QStringLiteral("Rubricanto"), QStringLiteral("Rubricanto"));
    app.dialoghi = &dialoghi;

    QString cartella = QCoreApplication::applicationDirPath();
    if (!cartella.endsWith(QLatin1Char('/'))) cartella += QLatin1Char('/');
    rubricanto::ui::Contesto contesto{dialoghi,
                                      desktop,
                                      volumi,
                                      fs,
                                      locale,
                                      orologio,
                                      collazione,
                                      cartella,
                                      QString::fromStdString(rubricanto::CartellaHome()),
                                      QString::fromStdString(rubricanto::DirectoryCorrente()),
                                      preferenze};

    rubricanto::ui::ProceduraGuidata procedura(contesto);
    QObject::connect(&procedura, &rubricanto::ui::Procedura::FineRichiesta, &app, [] { QCoreApplication::exit(0); });
    rubricanto::ui::TerminaConLaSessione(app, procedura);
    procedura.Avvia();
    const int esito = QApplication::exec();
    app.dialoghi = nullptr;
    return esito;
}
