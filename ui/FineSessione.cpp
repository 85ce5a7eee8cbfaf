#include "ui/FineSessione.h"

#include "ui/ProceduraGuidata.h"
#include "ui/UCreaLista.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace rubricanto::ui {

namespace {

int g_scrittura = -1;  // the pipe's end the handler writes to

extern "C" void SegnaleDiFine(int numero) {
    const int errnoSalvato = errno;
    const auto byte = static_cast<unsigned char>(numero);
    static_cast<void>(write(g_scrittura, &byte, 1));
    errno = errnoSalvato;
}

}  // namespace

void TerminaConLaSessione(QCoreApplication& app, ProceduraGuidata& procedura) {
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_scrittura = tubo[1];
    auto* avviso = new QSocketNotifier(tubo[0], QSocketNotifier::Read, &app);
    QObject::connect(avviso, &QSocketNotifier::activated, &app, [tubo0 = tubo[0], &procedura] {
        unsigned char numero = 0;
        if (read(tubo0, &numero, 1) != 1) return;
        TFrmCreaLista& passo5 = procedura.FrmCreaLista();
        if (passo5.isVisible()) passo5.BitBtnCancelClick();
        QCoreApplication::exit(128 + numero);
    });
    struct sigaction azione {};
    azione.sa_handler = SegnaleDiFine;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &azione, nullptr);
    sigaction(SIGHUP, &azione, nullptr);
}

}  // namespace rubricanto::ui
