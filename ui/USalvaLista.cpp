#include "ui/USalvaLista.h"

#include "core/archivio.h"
#include "core/formattazione.h"
#include "core/passi.h"
#include "core/messaggi.h"
#include "core/stato_cammino.h"
#include "core/testo.h"
#include "core/traduzione.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Dialoghi.h"
#include "ui/Desktop.h"
#include "ui/Procedura.h"
#include "ui/UAnteprima.h"
#include "ui/UCreaLista.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace rubricanto::ui {

namespace {

// The output kinds in the order CmbBoxOutput offers them, and what "Salva"
// does with each: a new kind is one more line here.
struct TipoOutputLista {
    const char* voce;
    void (*salva)(TFrmSalvaLista& finestra);
};
constexpr TipoOutputLista kTipiOutput[] = {
    {QT_TRANSLATE_NOOP("rubricanto::ui::TFrmSalvaLista", "FILE di TESTO"), [](TFrmSalvaLista& f) { f.SalvaTesto(); }},
    {QT_TRANSLATE_NOOP("rubricanto::ui::TFrmSalvaLista", "HTML in tabella"),
     [](TFrmSalvaLista& f) { f.SalvaHtml(false); }},
    {QT_TRANSLATE_NOOP("rubricanto::ui::TFrmSalvaLista", "HTML con links"),
     [](TFrmSalvaLista& f) { f.SalvaHtml(true); }},
    {QT_TRANSLATE_NOOP("rubricanto::ui::TFrmSalvaLista", "Aggiungi ad un TXT"),
     [](TFrmSalvaLista& f) { f.AggiungiTesto(); }},
    {QT_TRANSLATE_NOOP("rubricanto::ui::TFrmSalvaLista", "XML ad albero"), [](TFrmSalvaLista& f) { f.SalvaXml(); }},
    {QT_TRANSLATE_NOOP("rubricanto::ui::TFrmSalvaLista", "Catalogo HTML (con ricerca)"),
     [](TFrmSalvaLista& f) { f.SalvaCatalogo(); }},
};

// The filters of the file dialogs: each kind of file, then every file.
QString Filtro(const QString& tipo, const QString& schema) {
    return tipo + QLatin1Char('|') + schema + QLatin1Char('|') + TFrmSalvaLista::tr("Tutti i File (*.*)") +
           QStringLiteral("|*.*");
}

std::string Percorso(const QString& nome) { return QFile::encodeName(nome).toStdString(); }

// A label whose text breaks its lines itself: when a line is wider than the
// label, the font is narrowed just enough that every line fits, so the
// breaks stay where the text puts them and nothing wraps into the button
// below.
void AdattaRighe(QLabel* etichetta) {
    const QFontMetrics metrica(etichetta->font());
    int larghezza = 0;
    for (const QString& riga : etichetta->text().split(QLatin1Char('\n')))
        larghezza = std::max(larghezza, metrica.horizontalAdvance(riga));
    const int disponibile = etichetta->contentsRect().width() - 2;
    if (larghezza <= disponibile) return;
    QFont f = etichetta->font();
    f.setStretch(std::max(70, disponibile * 100 / larghezza));
    etichetta->setFont(f);
}

}  // namespace

TFrmSalvaLista::TFrmSalvaLista(Procedura& procedura)
    : FinestraProcedura(procedura, tr("Salva la lista che hai creato"), QSize(312, 213)) {
    setObjectName(QStringLiteral("FrmSalvaLista"));
    PnlImpostazioni = NuovoPannello(this, "PnlImpostazioni", QRect(0, 0, 312, 145));
    QWidget* p = PnlImpostazioni;

    LblInfo = NuovaEtichetta(p, "LblInfo",
                             tr("La lista è stata creata con successo. Se si desidera avere una\n"
                                "anteprima, scegliere \"Anteprima\"."),
                             QRect(8, 8, 293, 33));
    LblInfo->setWordWrap(true);
    LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AdattaRighe(LblInfo);
    BitBtnAnteprima = NuovoPulsante(p, "BitBtnAnteprima", tr("A&nteprima"), tr("Mostra l'anteprima della lista creata"),
                                    QRect(120, 38, 75, 25));
    // Beside the preview's button, the files the list holds.
    LblFileLista = NuovaEtichetta(p, "LblFileLista", QString(), QRect(202, 38, 103, 26));
    LblFileLista->setWordWrap(true);
    LblFileLista->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblInfo2 = NuovaEtichetta(p, "LblInfo2",
                              tr("Altrimenti, scegliere un formato in cui salvare la lista e scegliere \"Salva\"."),
                              QRect(8, 64, 293, 33));
    LblInfo2->setWordWrap(true);
    LblInfo2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblTipoOutput = NuovaEtichetta(p, "LblTipoOutput", tr("&Tipo di output per la lista"), QPoint(8, 96));
    CmbBoxOutput = new QComboBox(p);
    CmbBoxOutput->setObjectName(QStringLiteral("CmbBoxOutput"));
    for (const TipoOutputLista& tipo : kTipiOutput) CmbBoxOutput->addItem(tr(tipo.voce));
    CmbBoxOutput->setCurrentIndex(-1);
    CmbBoxOutput->setToolTip(tr("Sceglie il formato in cui salvare la lista"));
    CmbBoxOutput->setGeometry(8, 112, 169, 21);
    LblTipoOutput->setBuddy(CmbBoxOutput);
    // The link field and its label stand 12 pixels left of the design's
    // place, the field 12 pixels wider, so "Data creazione" shows whole.
    LblLink = NuovaEtichetta(p, "LblLink", tr("&Link attivo su:"), QPoint(188, 96));
    LblLink->hide();
    CmbBxLink = new QComboBox(p);
    CmbBxLink->setObjectName(QStringLiteral("CmbBxLink"));
    CmbBxLink->setToolTip(tr("Scegli il campo sul quale inserire il Link"));
    CmbBxLink->setGeometry(188, 112, 93, 21);
    CmbBxLink->hide();
    LblLink->setBuddy(CmbBxLink);
    SpeedBtnLink = NuovoPulsanteRapido(p, "SpeedBtnLink", MostraLink(), QRect(282, 111, 23, 22), QString());
    SpeedBtnLink->setText(QStringLiteral("<<"));

    BitBtnHelp = NuovoPulsante(this, "BitBtnHelp", tr("A&iuto"), tr("Fornisce aiuto su questa fase"),
                               QRect(10, 150, 55, 25), QStringLiteral("aiuto"));
    BitBtnHelp->setIconSize(QSize(14, 14));
    BitBtnEsci = NuovoPulsante(this, "BitBtnEsci", tr("&Esci"), tr("Esce dal programma"), QRect(234, 156, 65, 25),
                               QStringLiteral("esci"));
    BitBtnCancel = NuovoPulsante(this, "BitBtnCancel", tr("&Annulla"), tr("Annulla la creazione della lista"),
                                 QRect(10, 184, 65, 25), QStringLiteral("annulla"));
    BitBtnPrevious = NuovoPulsante(this, "BitBtnPrevious", tr("&Precedente"), tr("Torna alla fase precedente"),
                                   QRect(119, 184, 90, 25), QStringLiteral("precedente"));
    BitBtnSalva = NuovoPulsante(this, "BitBtnSalva", tr("&Salva"), tr("Effettua il salvataggio"),
                                QRect(210, 184, 90, 25), QStringLiteral("salva"));

    // "Salva" first; then down the window as the eye goes: the panel, the
    // left column ("Aiuto" over "Annulla"), along the bottom row, and "Esci"
    // above "Salva" before it again.
    setTabOrder(BitBtnSalva, BitBtnAnteprima);
    setTabOrder(BitBtnAnteprima, CmbBoxOutput);
    setTabOrder(CmbBoxOutput, CmbBxLink);
    setTabOrder(CmbBxLink, SpeedBtnLink);
    setTabOrder(SpeedBtnLink, BitBtnHelp);
    setTabOrder(BitBtnHelp, BitBtnCancel);
    setTabOrder(BitBtnCancel, BitBtnPrevious);
    setTabOrder(BitBtnPrevious, BitBtnEsci);

    Collega(BitBtnAnteprima, &QPushButton::clicked, [this] { BitBtnAnteprimaClick(); });
    Collega(BitBtnHelp, &QPushButton::clicked, [this] { BitBtnHelpClick(); });
    Collega(BitBtnCancel, &QPushButton::clicked, [this] { BitBtnCancelClick(); });
    Collega(BitBtnPrevious, &QPushButton::clicked, [this] { BitBtnPreviousClick(); });
    Collega(BitBtnEsci, &QPushButton::clicked, [this] { BitBtnEsciClick(); });
    Collega(BitBtnSalva, &QPushButton::clicked, [this] { BitBtnSalvaClick(); });
    Collega(SpeedBtnLink, &QToolButton::clicked, [this] { SpeedBtnLinkClick(); });
    // Only a choice of the user runs the change handler.
    Collega(CmbBxLink, &QComboBox::activated, [this] { CmbBxLinkChange(); });
}

QWidget* TFrmSalvaLista::PulsanteAvanti() const { return BitBtnSalva; }

QString TFrmSalvaLista::MostraLink() { return tr("Mostra opzioni Link"); }

void TFrmSalvaLista::FormShow() {
    if (CmbBoxOutput->currentIndex() < 0) CmbBoxOutput->setCurrentIndex(FileTesto);
    const std::size_t file = procedura().archivio().listaCreata.ContaVoci();
    LblFileLista->setText(tr("File nella lista: %1").arg(Q(NumeroConMigliaia(file, contesto().locale))));
    RiempiCampiLink();
}

void TFrmSalvaLista::RiempiCampiLink() {
    m_campoLink = 0;
    CmbBxLink->clear();
    // "[APRI]" is what the page shows, in every language; each field under
    // its label, its name (which the HTML writer looks for) as the item's data.
    CmbBxLink->addItem(Q(LINK_APRI), Q(LINK_APRI));
    const TabellaColonne& tabella = m_creazione->Tabella();
    for (int k = 1; k <= NUMERO_CAMPI; ++k) {
        const std::string& campo = tabella.CampiScelti[static_cast<std::size_t>(k)];
        if (Trim(campo).empty()) break;
        CmbBxLink->addItem(QTradotto(campo), Q(campo));
    }
    if (CmbBxLink->currentIndex() < 0) CmbBxLink->setCurrentIndex(0);
}

void TFrmSalvaLista::CmbBxLinkChange() {
    m_campoLink = rubricanto::CampoLink(m_creazione->Piano().forma, S(CmbBxLink->currentData().toString()));
}

void TFrmSalvaLista::SpeedBtnLinkClick() {
    const bool mostra = SpeedBtnLink->toolTip() == MostraLink();
    LblLink->setVisible(mostra);
    CmbBxLink->setVisible(mostra);
    SpeedBtnLink->setText(mostra ? QStringLiteral(">>") : QStringLiteral("<<"));
    SpeedBtnLink->setToolTip(mostra ? tr("Nascondi opzioni Link") : MostraLink());
}

void TFrmSalvaLista::BitBtnSalvaClick() {
    const int scelto = CmbBoxOutput->currentIndex();
    if (scelto >= 0 && scelto < static_cast<int>(std::size(kTipiOutput)))
        kTipiOutput[static_cast<std::size_t>(scelto)].salva(*this);
}

std::optional<TFrmSalvaLista::Destinazione> TFrmSalvaLista::ChiediDestinazione(const QString& titolo,
                                                                               const QString& filtro,
                                                                               const QString& estensione) {
    SvDlgLista.titolo = titolo;
    SvDlgLista.filtro = filtro;
    SvDlgLista.estensionePredefinita = estensione;
    if (!dialoghi().SalvaFile(this, SvDlgLista)) return std::nullopt;
    const std::string percorso = Percorso(SvDlgLista.nomeFile);
    const auto sostituibile = ConfermaSovrascrittura(percorso);
    if (!sostituibile) return std::nullopt;
    return Destinazione{percorso, *sostituibile};
}

ServiziFile& TFrmSalvaLista::File() {
    ServiziFile* file = contesto().file;
    return file != nullptr ? *file : m_filePosix;
}

std::optional<bool> TFrmSalvaLista::ConfermaSovrascrittura(const std::string& percorso) {
    if (!File().EsisteFile(percorso)) return false;
    if (!dialoghi().Domanda(this, Tradotto(testi::FILE_ESISTE))) return std::nullopt;
    return true;
}

void TFrmSalvaLista::Salva(TipoLista tipo, const std::string& percorso, bool sostituibile, const OpzioniHtml& html) {
    RichiestaSalvataggio richiesta;
    richiesta.tipo = tipo;
    richiesta.percorso = percorso;
    richiesta.html = html;
    richiesta.sostituibile = sostituibile;
    try {
        SalvaLista(procedura().archivio(), richiesta, File());
    } catch (const ErroreFileEsistente&) {
        // A file took the name while the list was saved: asked as for one
        // that was there before, and replaced only on Yes.
        if (dialoghi().Domanda(this, Tradotto(testi::FILE_ESISTE))) Salva(tipo, percorso, true, html);
        return;
    } catch (const ErroreApertura& e) {
        if (tipo == TipoLista::Testo) throw;
        Messaggio(Tradotto(testi::IMPOSSIBILE_SCRIVERE) + e.what());
        return;
    }
    Salvato(percorso);
}

void TFrmSalvaLista::Salvato(const std::string& percorso) {
    Desktop& desktop = contesto().desktop;
    switch (dialoghi().Salvato(this, QTradotto(testi::SALVATAGGIO_EFFETTUATO),
                               QFile::decodeName(QByteArray::fromStdString(percorso)))) {
        case SceltaSalvato::Ok:
            break;
        case SceltaSalvato::Apri:
            if (!desktop.Apri(UrlFile(percorso)))
                dialoghi().Messaggio(this, tr("Impossibile eseguire l'applicazione associata."));
            break;
        case SceltaSalvato::MostraNellaCartella:
            MostraFileNellaCartella(desktop, percorso, [finestra = QPointer<TFrmSalvaLista>(this)](bool riuscito) {
                if (!riuscito && finestra)
                    finestra->dialoghi().Messaggio(finestra, tr("Impossibile mostrare la cartella del file."));
            });
            break;
    }
}

void TFrmSalvaLista::SalvaTesto() {
    const auto destinazione =
        ChiediDestinazione(tr("Salva nel file di testo"), Filtro(tr("File di Testo (*.txt)"), QStringLiteral("*.txt")),
                           QStringLiteral("txt"));
    if (!destinazione) return;
    // Neither a file that cannot be created nor a failed write is caught
    // here: both reach the general error report with their own text.
    Salva(TipoLista::Testo, destinazione->percorso, destinazione->sostituibile);
}

void TFrmSalvaLista::AggiungiTesto() {
    OpenDlg.titolo = tr("Aggiungi ad un file di testo");
    OpenDlg.filtro = Filtro(tr("File di Testo (*.txt)"), QStringLiteral("*.txt"));
    OpenDlg.estensionePredefinita = QStringLiteral("txt");
    if (!dialoghi().ApriFile(this, OpenDlg)) return;
    const std::string percorso = Percorso(OpenDlg.nomeFile);
    if (!File().EsisteFile(percorso)) {
        MessaggioMotore(testi::FILE_NON_TROVATO);
        return;
    }
    if (!dialoghi().Domanda(this, Componi(Tradotto(testi::AGGIUNGI_A), {S(OpenDlg.nomeFile)}))) return;
    // A failed write is not caught here (the file keeps its old bytes).
    Salva(TipoLista::Aggiungi, percorso, true);
}

void TFrmSalvaLista::SalvaHtml(bool ConLink) {
    const auto destinazione = ChiediDestinazione(
        tr("Salva nel file html"), Filtro(tr("File Html (*.htm)"), QStringLiteral("*.htm")), QStringLiteral("htm"));
    if (!destinazione) return;
    OpzioniHtml opzioni;
    opzioni.campoLink = m_campoLink;
    opzioni.linkApri = CmbBxLink->currentData().toString() == Q(LINK_APRI);
    Salva(ConLink ? TipoLista::HtmlLink : TipoLista::Html, destinazione->percorso, destinazione->sostituibile, opzioni);
}

void TFrmSalvaLista::SalvaXml() {
    if (m_creazione->Piano().alfabetico) {
        MessaggioMotore(TESTO_XML_ALFABETICO);
        return;
    }
    const auto destinazione = ChiediDestinazione(
        tr("Salva nel file xml"), Filtro(tr("File Xml (*.xml)"), QStringLiteral("*.xml")), QStringLiteral("xml"));
    if (!destinazione) return;
    Salva(TipoLista::Xml, destinazione->percorso, destinazione->sostituibile);
}

// The searchable page: from the records, like the XML tree, in any order.
void TFrmSalvaLista::SalvaCatalogo() {
    const auto destinazione =
        ChiediDestinazione(tr("Salva il catalogo html"), Filtro(tr("File Html (*.html)"), QStringLiteral("*.html")),
                           QStringLiteral("html"));
    if (!destinazione) return;
    Salva(TipoLista::Catalogo, destinazione->percorso, destinazione->sostituibile);
}

void TFrmSalvaLista::BitBtnAnteprimaClick() {
    TFrmAnteprima& anteprima = *m_anteprima;
    Posiziona(this, &anteprima);
    anteprima.exec();
}

void TFrmSalvaLista::BitBtnHelpClick() { MessaggioMotore(passi::AIUTO_SALVATAGGIO); }

void TFrmSalvaLista::BitBtnCancelClick() { ConsegnaA(&procedura().Finestra(Quale::Main)); }

void TFrmSalvaLista::BitBtnPreviousClick() { ConsegnaA(&procedura().Finestra(Quale::CreaLista)); }

void TFrmSalvaLista::BitBtnEsciClick() {
    if (dialoghi().Domanda(this, Tradotto(passi::DOMANDA_USCITA))) procedura().Termina();
}

}  // namespace rubricanto::ui
