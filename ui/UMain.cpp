#include "ui/UMain.h"

#include "core/passi.h"
#include "ui/Accessibilita.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Procedura.h"
#include "ui/UAbout.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace rubricanto::ui {

namespace {
constexpr int kLarghezza = 312;
constexpr int kAltezza = 194;
}  // namespace

TFrmMain::TFrmMain(Procedura& procedura)
    : FinestraProcedura(procedura, Q(TITOLO_APPLICAZIONE), QSize(kLarghezza, kAltezza)), m_versione(Q(VERSIONE)) {
    setObjectName(QStringLiteral("FrmMain"));
    // The application's frame; every other window is a dialog.
    ImpostaRuolo(this, QAccessible::Window);

    MMMain = new QMenuBar(this);
    MMMain->setObjectName(QStringLiteral("MMMain"));
    MMMain->setNativeMenuBar(false);
    Esci = MMMain->addAction(tr("&Esci"));
    Esci->setObjectName(QStringLiteral("Esci"));
    About = MMMain->addAction(tr("&About"));
    About->setObjectName(QStringLiteral("About"));
    const int menu = MMMain->sizeHint().height();
    MMMain->setGeometry(0, 0, kLarghezza, menu);

    // The client area lies under the menu bar.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    client->setGeometry(0, menu, kLarghezza, kAltezza);
    setFixedSize(kLarghezza, menu + kAltezza);

    ImgMain = new QLabel(client);
    ImgMain->setObjectName(QStringLiteral("ImgMain"));
    ImgMain->setGeometry(0, 0, kLarghezza, kAltezza);
    ImgMain->setScaledContents(true);
    // The picture's motto in the user's language.
    const QString motto = QStringLiteral("IL CATALOGO DEI TUOI FILE");
    ImgMain->setPixmap(Immagine(QStringLiteral("main"), QSize(kLarghezza, kAltezza), 2.0,
                                {{motto, tr("IL CATALOGO DEI TUOI FILE")}}));
    // What the picture says, for those who cannot see it.
    ImgMain->setAccessibleName(tr("Rubricanto, il catalogo dei tuoi file"));

    BitBtnCrea = NuovoPulsante(client, "BitBtnCrea", tr("&Crea la lista!"), tr("Inizia la creazione della lista"),
                               QRect(111, 169, 90, 25));

    Collega(BitBtnCrea, &QPushButton::clicked, [this] { BitBtnCreaClick(); });
    Collega(Esci, &QAction::triggered, [this] { EsciClick(); });
    Collega(About, &QAction::triggered, [this] { AboutClick(); });
}

QWidget* TFrmMain::PulsanteAvanti() const { return BitBtnCrea; }

void TFrmMain::BitBtnCreaClick() {
    passi::AvviaProcedura(m_archivio.impostazioni, contesto().orologio, contesto().locale);
    ConsegnaA(&procedura().Finestra(Quale::Percorso));
}

void TFrmMain::EsciClick() { close(); }

void TFrmMain::AboutClick() { m_informazioni->exec(); }

}  // namespace rubricanto::ui
