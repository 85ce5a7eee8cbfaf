#include "ui/UContenuti.h"

#include "core/elenco_file.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Dialoghi.h"
#include "ui/Procedura.h"
#include "ui/UOrdineLista.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QSettings>
#include <QToolButton>

#include <algorithm>

namespace rubricanto::ui {

namespace {

// The key under which the user's configuration keeps the choice of the full
// tags, and the one it had when only the ID3v2 tag was read.
const QString kPreferenzaTag = QStringLiteral("FASE3_TAG_COMPLETI");
const QString kPreferenzaID3v2 = QStringLiteral("FASE3_ID3V2");

bool PreferenzaTag(const QSettings& preferenze) {
    const QString& chiave = preferenze.contains(kPreferenzaTag) ? kPreferenzaTag : kPreferenzaID3v2;
    return preferenze.value(chiave, false).toBool();
}

constexpr int kColonne = 3;

// The look of the application with no room added on either side of a
// list item's check mark and of its text.
class MarginiStretti : public StileProgramma {
public:
    // The program's own style, its readable check marks with it.
    MarginiStretti() : StileProgramma(NuovaBaseStile()) {}

    int pixelMetric(PixelMetric metrica, const QStyleOption* opzione, const QWidget* widget) const override {
        if (metrica == PM_FocusFrameHMargin) return 0;
        return StileProgramma::pixelMetric(metrica, opzione, widget);
    }
};

}  // namespace

// A check list in three columns of the same width, a third of the list's
// inner width each. The items fill the first column from the top down, as
// many as its height holds, then the next column; only a list that needs
// more than three columns scrolls sideways.
class ListaInColonne : public QListWidget {
public:
    explicit ListaInColonne(QWidget* padre) : QListWidget(padre) {
        // Narrow margins around the check mark and the name, so that the
        // longest name fits a third of the list.
        auto* stile = new MarginiStretti;
        stile->setParent(this);
        setStyle(stile);
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setSpacing(0);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    // Sizes the cells anew; after every change of the items.
    void Disponi() {
        const int riga = std::max(1, count() > 0 ? sizeHintForRow(0) : fontMetrics().height());
        const QRect interno = contentsRect();
        // Qt keeps room for a scroll bar that may be needed; the rows a
        // column holds are counted on the whole height while all fit.
        const bool stanno = count() <= std::max(1, interno.height() / riga) * kColonne;
        setHorizontalScrollBarPolicy(stanno ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        setGridSize(QSize(interno.width() / kColonne, riga));
    }

protected:
    void resizeEvent(QResizeEvent* evento) override {
        QListWidget::resizeEvent(evento);
        Disponi();
    }
};

TFrmContenuti::TFrmContenuti(Procedura& procedura) : FinestraFase(procedura, tr("Scegli il contenuto della lista"), 3) {
    setObjectName(QStringLiteral("FrmContenuti"));
    QWidget* p = PnlImpostazioni;
    LblContenuto = NuovaEtichetta(p, "LblContenuto", tr("Informazioni &contenute nella lista"), QPoint(8, 8));

    ChckLstBoxContenuto = new ListaInColonne(p);
    ChckLstBoxContenuto->setObjectName(QStringLiteral("ChckLstBoxContenuto"));
    ChckLstBoxContenuto->setToolTip(tr("Seleziona i dati da inserire"));
    ChckLstBoxContenuto->setGeometry(8, 24, 268, 73);
    LblContenuto->setBuddy(ChckLstBoxContenuto);

    SpeedBtnSelezione = NuovoPulsanteRapido(p, "SpeedBtnSelezione", QTradotto(passi::SELEZIONA_TUTTO),
                                            QRect(282, 24, 23, 22), QStringLiteral("seleziona_tutto"));
    SpeedBtnLunghezza = NuovoPulsanteRapido(p, "SpeedBtnLunghezza", QTradotto(passi::CAMPI_FISSI),
                                            QRect(282, 49, 23, 22), QStringLiteral("lunghezza"));
    SpeedBtnOrdine = NuovoPulsanteRapido(p, "SpeedBtnOrdine", tr("Scegli l'ordine dei dati da inserire"),
                                         QRect(282, 74, 23, 22), QStringLiteral("ordine"));

    // On two lines, right of the caption above the list and over the three
    // buttons: the only place in the step's panel that moves nothing; as
    // wide as that place is, for the formats named in it. The caption is
    // LEGGI_TAG_COMPLETI with its line break and mnemonic (Alt+T).
    ChkBoxID3v2 = new QCheckBox(tr("Leggi i &tag completi\n(ID3v2, FLAC, Ogg, MP4…)"), p);
    ChkBoxID3v2->setObjectName(QStringLiteral("ChkBoxID3v2"));
    // Read as one sentence, without the line break that fits it on screen.
    ChkBoxID3v2->setAccessibleName(QTradotto(passi::LEGGI_TAG_COMPLETI));
    ChkBoxID3v2->setToolTip(
        tr("Titolo, artista, album, anno e commento interi, dal tag del file (ID3v2, FLAC, Ogg, "
           "MP4, WMA, APE, WavPack, Musepack, AIFF, WAV)"));
    ChkBoxID3v2->setGeometry(159, 0, 146, 24);
    ChkBoxID3v2->setChecked(PreferenzaTag(contesto().preferenze));

    // Before the first showing the list holds all ten names, none ticked.
    std::vector<passi::CampoSpuntato> campi;
    for (const auto nome : NOMI_CAMPI) campi.push_back({std::string(nome), false});
    ImpostaCampi(campi);

    OrdineTabulazione({ChkBoxID3v2, ChckLstBoxContenuto, SpeedBtnSelezione, SpeedBtnLunghezza, SpeedBtnOrdine});
    Collega(SpeedBtnSelezione, &QToolButton::clicked, [this] { SpeedBtnSelezioneClick(); });
    Collega(SpeedBtnLunghezza, &QToolButton::clicked, [this] { SpeedBtnLunghezzaClick(); });
    Collega(SpeedBtnOrdine, &QToolButton::clicked, [this] { SpeedBtnOrdineClick(); });
    Collega(ChkBoxID3v2, &QCheckBox::toggled, [this] { ChkBoxID3v2Click(); });
}

std::vector<passi::CampoSpuntato> TFrmContenuti::Campi() const {
    std::vector<passi::CampoSpuntato> campi;
    for (int i = 0; i < ChckLstBoxContenuto->count(); ++i) {
        const QListWidgetItem* voce = ChckLstBoxContenuto->item(i);
        campi.push_back({S(NomeCampo(voce)), voce->checkState() == Qt::Checked});
    }
    return campi;
}

void TFrmContenuti::ImpostaCampi(const std::vector<passi::CampoSpuntato>& campi) {
    ChckLstBoxContenuto->clear();
    for (const auto& c : campi) {
        // The label in the user's language; the name, which is stored, beside it.
        auto* voce = new QListWidgetItem(QTradotto(c.nome), ChckLstBoxContenuto);
        voce->setData(RuoloNomeCampo, Q(c.nome));
        voce->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        voce->setCheckState(c.spuntato ? Qt::Checked : Qt::Unchecked);
    }
    ChckLstBoxContenuto->Disponi();
}

bool TFrmContenuti::CampiSelezionati() const { return passi::CampiSelezionati(Campi()); }

std::string_view TFrmContenuti::TestoAiuto() const { return passi::AIUTO_FASE3; }

void TFrmContenuti::FormShow() {
    std::vector<passi::CampoSpuntato> campi = Campi();
    if (passi::RicostruisciCampi(impostazioni(), campi)) {
        m_lunghezzaFissa = false;
        SpeedBtnLunghezza->setToolTip(QTradotto(passi::CAMPI_FISSI));
    }
    m_tipoFile = impostazioni().Leggi(chiavi::FASE2_TIPOFILE);
    ChkBoxID3v2->setVisible(passi::TagCompletiOfferti(m_tipoFile));
    passi::AdattaCampiTag(campi, passi::CampiTagOfferti(m_tipoFile, ChkBoxID3v2->isChecked()));
    passi::AlmenoUnCampo(campi);
    ImpostaCampi(campi);
}

void TFrmContenuti::SpeedBtnSelezioneClick() {
    const bool tutti = SpeedBtnSelezione->toolTip() == QTradotto(passi::SELEZIONA_TUTTO);
    for (int i = 0; i < ChckLstBoxContenuto->count(); ++i)
        ChckLstBoxContenuto->item(i)->setCheckState(tutti ? Qt::Checked : Qt::Unchecked);
    SpeedBtnSelezione->setToolTip(QTradotto(tutti ? passi::DESELEZIONA_TUTTO : passi::SELEZIONA_TUTTO));
}

void TFrmContenuti::SpeedBtnLunghezzaClick() {
    if (!CampiSelezionati()) {
        MessaggioMotore(passi::NESSUN_DATO);
        return;
    }
    if (SpeedBtnLunghezza->toolTip() != QTradotto(passi::CAMPI_FISSI)) {
        m_lunghezzaFissa = false;
        SpeedBtnLunghezza->setToolTip(QTradotto(passi::CAMPI_FISSI));
        return;
    }
    m_lunghezzaFissa = true;
    SpeedBtnLunghezza->setToolTip(QTradotto(passi::CAMPI_VARIABILI));
    if (!dialoghi().Domanda(this, Tradotto(passi::DOMANDA_LUNGHEZZE))) {
        m_lunghezzaFissa = false;
        SpeedBtnLunghezza->setToolTip(QTradotto(passi::CAMPI_FISSI));
        return;
    }
    std::string lunghezze;
    const std::vector<passi::CampoSpuntato> campi = Campi();
    for (std::size_t i = 0; i < campi.size(); ++i) {
        if (!campi[i].spuntato) continue;
        const std::optional<QString> risposta =
            dialoghi().Input(this, Q(passi::TitoloLunghezza(static_cast<int>(i))),
                             Q(passi::RichiestaLunghezza(campi[i].nome)), Q(passi::LUNGHEZZA_PREDEFINITA));
        lunghezze += passi::VoceLunghezza(campi[i].nome,
                                          risposta ? S(*risposta) : std::string(passi::LUNGHEZZA_PREDEFINITA));
    }
    m_lunghezze = Q(lunghezze);
}

void TFrmContenuti::SpeedBtnOrdineClick() {
    TDualListDlg& dialogo = *m_ordine;
    QStringList destinazione;
    QStringList sorgente;
    for (const auto& c : Campi()) (c.spuntato ? destinazione : sorgente) << Q(c.nome);
    dialogo.Riempi(destinazione, sorgente);
    Posiziona(this, &dialogo);
    if (dialogo.exec() != QDialog::Accepted) return;
    std::vector<std::string> dst;
    std::vector<std::string> src;
    for (const QString& n : dialogo.Destinazione()) dst.push_back(S(n));
    for (const QString& n : dialogo.Sorgente()) src.push_back(S(n));
    ImpostaCampi(passi::CampiDaOrdine(dst, src));
    SpeedBtnSelezione->setToolTip(QTradotto(dst.empty() ? passi::SELEZIONA_TUTTO : passi::DESELEZIONA_TUTTO));
}

void TFrmContenuti::ChkBoxID3v2Click() {
    contesto().preferenze.setValue(kPreferenzaTag, ChkBoxID3v2->isChecked());
    contesto().preferenze.remove(kPreferenzaID3v2);
    if (ChkBoxID3v2->isHidden()) return;
    // For a format other than MP3 the choice adds or takes away the tag fields.
    std::vector<passi::CampoSpuntato> campi = Campi();
    passi::AdattaCampiTag(campi, passi::CampiTagOfferti(m_tipoFile, ChkBoxID3v2->isChecked()));
    if (campi.size() != static_cast<std::size_t>(ChckLstBoxContenuto->count())) ImpostaCampi(campi);
}

void TFrmContenuti::BitBtnNextClick() {
    const std::vector<passi::CampoSpuntato> campi = Campi();
    if (!passi::CampiSelezionati(campi)) {
        MessaggioMotore(passi::NESSUN_DATO);
        return;
    }
    passi::ScriviFase3(impostazioni(), campi, m_lunghezzaFissa, S(m_lunghezze),
                       !ChkBoxID3v2->isHidden() && ChkBoxID3v2->isChecked());
    ConsegnaA(&procedura().Finestra(Quale::TipoLista));
}

void TFrmContenuti::BitBtnPreviousClick() { ConsegnaA(&procedura().Finestra(Quale::TipoFile)); }

}  // namespace rubricanto::ui
