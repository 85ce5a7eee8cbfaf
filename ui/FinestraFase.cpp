#include "ui/FinestraFase.h"

#include "core/archivio.h"
#include "ui/Accessibilita.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Dialoghi.h"
#include "ui/Procedura.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace rubricanto::ui {

namespace {

constexpr std::array<const char*, 5> kFasi = {
    QT_TRANSLATE_NOOP("rubricanto::ui::FinestraFase", "Impostazione dell'ambiente di ricerca"),
    QT_TRANSLATE_NOOP("rubricanto::ui::FinestraFase", "Selezione del tipo di file da ricercare"),
    QT_TRANSLATE_NOOP("rubricanto::ui::FinestraFase", "Selezione del contenuto della lista"),
    QT_TRANSLATE_NOOP("rubricanto::ui::FinestraFase", "Scelta del tipo di lista da creare"),
    QT_TRANSLATE_NOOP("rubricanto::ui::FinestraFase", "Riepilogo e creazione della lista")};

}  // namespace

QString DidascaliaFase(int fase, bool corrente) {
    return (corrente ? QStringLiteral("-> ") : QStringLiteral("- ")) +
           FinestraFase::tr(kFasi.at(static_cast<std::size_t>(fase - 1)));
}

// ---- FinestraProcedura ------------------------------------------------------------

FinestraProcedura::FinestraProcedura(Procedura& procedura, const QString& titolo, QSize areaClient)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_procedura(procedura) {
    // Announced with its title when it is shown.
    ImpostaRuolo(this, QAccessible::Dialog);
    setWindowTitle(titolo);
    setFont(FontProgramma());
    setFixedSize(areaClient);
}

Contesto& FinestraProcedura::contesto() const { return m_procedura.contesto(); }

Dialoghi& FinestraProcedura::dialoghi() const { return m_procedura.contesto().dialoghi; }

Impostazioni& FinestraProcedura::impostazioni() const { return m_procedura.impostazioni(); }

void FinestraProcedura::ConsegnaA(QWidget* destinazione) { Consegna(this, destinazione); }

void FinestraProcedura::Messaggio(std::string_view testo) { dialoghi().Messaggio(this, testo); }

void FinestraProcedura::MessaggioMotore(std::string_view testo) { Messaggio(Tradotto(testo)); }

void FinestraProcedura::FormClose() { m_procedura.Termina(); }

void FinestraProcedura::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (evento->spontaneous()) return;
    if (QWidget* avanti = PulsanteAvanti()) avanti->setFocus(Qt::OtherFocusReason);
    Protetto(dialoghi(), this, [this] { FormShow(); });
}

void FinestraProcedura::closeEvent(QCloseEvent* evento) {
    evento->accept();
    Protetto(dialoghi(), this, [this] { FormClose(); });
}

// ---- FinestraFase -------------------------------------------------------------------

FinestraFase::FinestraFase(Procedura& procedura, const QString& titolo, int numero)
    : FinestraProcedura(procedura, titolo, QSize(312, 213)), m_numero(numero) {
    // The forward button is created first: it heads the tab order.
    if (numero < 5) {
        BitBtnAvanti = NuovoPulsante(this, "BitBtnNext", tr("&Successivo"), tr("Passa alla fase successiva"),
                                     QRect(210, 184, 90, 25), QStringLiteral("successivo"));
        // The picture stands on the right of the caption.
        BitBtnAvanti->setLayoutDirection(Qt::RightToLeft);
    } else {
        BitBtnAvanti = NuovoPulsante(this, "BitBtnFine", tr("&Fine"), tr("Crea la lista!"), QRect(210, 184, 90, 25),
                                     QStringLiteral("fine"));
    }
    PnlImpostazioni = new QFrame(this);
    PnlImpostazioni->setObjectName(QStringLiteral("PnlImpostazioni"));
    PnlImpostazioni->setFrameShape(QFrame::Panel);
    PnlImpostazioni->setFrameShadow(QFrame::Raised);
    PnlImpostazioni->setGeometry(0, 0, 312, 105);

    PnlFase = new QLabel(tr("FASE %1").arg(numero), this);
    PnlFase->setObjectName(QStringLiteral("PnlFase"));
    PnlFase->setFrameShape(QFrame::Panel);
    PnlFase->setFrameShadow(QFrame::Raised);
    PnlFase->setAlignment(Qt::AlignCenter);
    QFont grassetto = font();
    grassetto.setBold(true);
    PnlFase->setFont(grassetto);
    PnlFase->setGeometry(0, 107, 73, 38);

    PnlRiepilogo = new QFrame(this);
    PnlRiepilogo->setObjectName(QStringLiteral("PnlRiepilogo"));
    PnlRiepilogo->setFrameShape(QFrame::Panel);
    PnlRiepilogo->setFrameShadow(QFrame::Raised);
    PnlRiepilogo->setGeometry(76, 107, 236, 73);
    for (int i = 1; i <= 5; ++i) {
        const bool corrente = i == numero;
        auto* etichetta = new QLabel(DidascaliaFase(i, corrente), PnlRiepilogo);
        etichetta->setObjectName(QStringLiteral("LblFase%1").arg(i));
        QFont f = font();
        f.setBold(corrente);
        etichetta->setFont(f);
        etichetta->setGeometry(4, 2 + (i - 1) * 14, 230, 14);
        LblFase.at(static_cast<std::size_t>(i - 1)) = etichetta;
    }

    BitBtnHelp =
        NuovoPulsante(this, "BitBtnHelp", tr("A&iuto"), tr("Fornisce aiuto su questa fase"), QRect(10, 150, 55, 25));
    BitBtnCancel = NuovoPulsante(this, "BitBtnCancel", tr("&Annulla"), tr("Annulla la creazione della lista"),
                                 QRect(10, 184, 65, 25), QStringLiteral("annulla"));
    BitBtnPrevious = NuovoPulsante(this, "BitBtnPrevious", tr("&Precedente"), tr("Torna alla fase precedente"),
                                   QRect(119, 184, 90, 25), QStringLiteral("precedente"));
    BitBtnHelp->setIcon(Icona(QStringLiteral("aiuto")));
    BitBtnHelp->setIconSize(QSize(14, 14));

    Collega(BitBtnHelp, &QPushButton::clicked, [this] { BitBtnHelpClick(); });
    Collega(BitBtnCancel, &QPushButton::clicked, [this] { BitBtnCancelClick(); });
    Collega(BitBtnPrevious, &QPushButton::clicked, [this] { BitBtnPreviousClick(); });
    Collega(BitBtnAvanti, &QPushButton::clicked, [this] { BitBtnNextClick(); });

    OrdineTabulazione({});
}

void FinestraFase::OrdineTabulazione(std::initializer_list<QWidget*> controlli) {
    QWidget* precedente = BitBtnAvanti;
    for (QWidget* w : controlli) {
        setTabOrder(precedente, w);
        precedente = w;
    }
    setTabOrder(precedente, BitBtnHelp);
    setTabOrder(BitBtnHelp, BitBtnCancel);
    setTabOrder(BitBtnCancel, BitBtnPrevious);
}

QWidget* FinestraFase::PulsanteAvanti() const { return BitBtnAvanti; }

void FinestraFase::BitBtnCancelClick() { ConsegnaA(&procedura().Finestra(Quale::Main)); }

void FinestraFase::BitBtnHelpClick() { MessaggioMotore(TestoAiuto()); }

}  // namespace rubricanto::ui
