#include "ui/USceltaDir.h"

#include "core/passi.h"
#include "core/scansione.h"
#include "ui/Accessibilita.h"
#include "ui/Aspetto.h"
#include "ui/Contesto.h"
#include "ui/Dialoghi.h"
#include "ui/ErroreGenerale.h"
#include "ui/Procedura.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

#include <algorithm>

namespace rubricanto::ui {

namespace {

constexpr int kRuoloPercorso = Qt::UserRole + 1;

// The window is this much wider than the steps it opens over: window
// managers draw its title in a bold face beside their buttons, and at the
// steps' 312 pixels "Seleziona la directory di partenza" is cut in the
// middle (openbox: "Seleziona la di… ory di partenza"); 360 pixels hold it
// also in the larger title faces of GNOME and KDE. The drive list and the
// buttons keep their places from the right edge.
constexpr int kPiuLarga = 48;
constexpr int kLarghezza = 312 + kPiuLarga;

QString IconaVolume(Volume::Tipo tipo) {
    switch (tipo) {
        case Volume::Tipo::Rimovibile: return QStringLiteral("drive_rimovibile");
        case Volume::Tipo::Ottico: return QStringLiteral("drive_ottico");
        case Volume::Tipo::Rete: return QStringLiteral("drive_rete");
        case Volume::Tipo::Ram: return QStringLiteral("drive_ram");
        case Volume::Tipo::Fisso: break;
    }
    return QStringLiteral("drive_fisso");
}

QString Pulito(const QString& directory) {
    return Q(passi::SenzaBarraFinale(S(directory)));
}

QString ConBarra(const QString& directory) {
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

}  // namespace

TFrmSceltaDir::TFrmSceltaDir(Procedura& procedura)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_procedura(procedura) {
    setObjectName(QStringLiteral("FrmSceltaDir"));
    setWindowTitle(tr("Seleziona la directory di partenza"));
    setFont(FontProgramma());
    setModal(true);
    setFixedSize(kLarghezza, 213);

    PnlDirectory = NuovoPannello(this, "PnlDirectory", QRect(0, 0, kLarghezza, 41));
    LblDirectory = NuovaEtichetta(PnlDirectory, "LblDirectory", QString(), QRect(8, 16, 297 + kPiuLarga, 13));

    DirListBox = new QTreeWidget(this);
    DirListBox->setObjectName(QStringLiteral("DirListBox"));
    DirListBox->setGeometry(0, 41, kLarghezza, 120);
    DirListBox->setHeaderHidden(true);
    DirListBox->setRootIsDecorated(false);
    DirListBox->setItemsExpandable(false);
    DirListBox->setExpandsOnDoubleClick(false);
    DirListBox->setIndentation(12);
    // A plain list of folders: no expand and collapse arrows.
    DirListBox->setStyleSheet(QStringLiteral(
        "QTreeView::branch:has-children:open, QTreeView::branch:has-children:closed { image: none; border-image: none; }"));
    DirListBox->setIconSize(QSize(16, 16));
    DirListBox->setUniformRowHeights(true);
    DirListBox->header()->setStretchLastSection(true);
    DirListBox->setAccessibleName(tr("Directory"));

    PnlDrive = NuovoPannello(this, "PnlDrive", QRect(0, 161, kLarghezza, 52));
    LblDrive = NuovaEtichetta(PnlDrive, "LblDrive", tr("&Drive"), QPoint(8, 8));
    DriveComboBox = new QComboBox(PnlDrive);
    DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
    DriveComboBox->setGeometry(8, 24, 161 + kPiuLarga, 21);
    DriveComboBox->setIconSize(QSize(16, 16));
    LblDrive->setBuddy(DriveComboBox);
    BitBtnOK = NuovoPulsante(PnlDrive, "BitBtnOK", tr("&OK"), QString(), QRect(175 + kPiuLarga, 19, 65, 25),
                             QStringLiteral("ok"));
    BitBtnOK->setDefault(true);
    BitBtnCancel = NuovoPulsante(PnlDrive, "BitBtnCancel", tr("&Annulla"), QString(),
                                 QRect(240 + kPiuLarga, 19, 65, 25), QStringLiteral("annulla"));

    setTabOrder(DirListBox, DriveComboBox);
    setTabOrder(DriveComboBox, BitBtnOK);
    setTabOrder(BitBtnOK, BitBtnCancel);

    Dialoghi& d = m_procedura.contesto().dialoghi;
    Collega(d, this, BitBtnOK, &QPushButton::clicked, [this] { accept(); });
    Collega(d, this, BitBtnCancel, &QPushButton::clicked, [this] { reject(); });
    Collega(d, this, DriveComboBox, &QComboBox::currentIndexChanged, [this] { DriveComboBoxChange(); });
    connect(DirListBox, &QTreeWidget::itemDoubleClicked, this, [this, &d](QTreeWidgetItem* voce) {
        Protetto(d, this, [this, voce] { DirListBoxDblClick(voce); });
    });
    // From the keyboard, Space or Enter on a folder opens it; Enter on the
    // open folder presses "&OK".
    AttivaDaTastiera(DirListBox, [this, &d] {
        QTreeWidgetItem* voce = DirListBox->currentItem();
        if (voce == nullptr || voce->data(0, kRuoloPercorso).toString() == m_directory) return false;
        Protetto(d, this, [this, voce] { DirListBoxDblClick(voce); });
        return true;
    });

    FormCreate();
}

void TFrmSceltaDir::FormCreate() {
    Contesto& c = m_procedura.contesto();
    AggiornaVolumi();
    // The list starts at the working directory, on its volume.
    const QString corrente = Pulito(c.corrente.isEmpty() ? QStringLiteral("/") : c.corrente);
    const int volume = VolumeDi(corrente);
    m_driveDirectory = volume >= 0 ? PuntoMontaggio(m_volumi[static_cast<std::size_t>(volume)]) : QString();
    QStringList sotto;
    try {
        sotto = Sottodirectory(corrente);
    } catch (const ErroreDirectory&) {
        // An unreadable working directory shows without subdirectories.
    }
    m_directory = corrente;
    if (!m_driveDirectory.isEmpty()) m_ultime[m_driveDirectory] = m_directory;
    MostraDirectory(sotto);
    // Then the drive list takes the program's drive.
    ImpostaDrive(c.cartellaProgramma);
}

void TFrmSceltaDir::FormShow() { AggiornaVolumi(); }

void TFrmSceltaDir::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous()) Protetto(m_procedura.contesto().dialoghi, this, [this] { FormShow(); });
}

int TFrmSceltaDir::VolumeDi(const QString& percorso) const {
    int migliore = -1;
    int lunghezza = -1;
    for (std::size_t i = 0; i < m_volumi.size(); ++i) {
        const int l = CorrispondenzaMontaggio(QFile::encodeName(percorso).toStdString(), m_volumi[i].puntoMontaggio);
        if (l > lunghezza) {
            lunghezza = l;
            migliore = static_cast<int>(i);
        }
    }
    return migliore;
}

void TFrmSceltaDir::AggiornaVolumi() {
    const int scelto = DriveComboBox->currentIndex();
    const QString montaggio =
        scelto >= 0 && scelto < static_cast<int>(m_volumi.size()) ? DriveComboBox->itemData(scelto).toString() : QString();
    m_volumi = m_procedura.contesto().volumi.Volumi();
    std::sort(m_volumi.begin(), m_volumi.end(),
              [](const Volume& a, const Volume& b) { return a.puntoMontaggio < b.puntoMontaggio; });
    const QSignalBlocker blocco(DriveComboBox);
    DriveComboBox->clear();
    int indice = -1;
    for (std::size_t i = 0; i < m_volumi.size(); ++i) {
        const Volume& v = m_volumi[i];
        DriveComboBox->addItem(Icona(IconaVolume(v.tipo)), TestoVoce(v), PuntoMontaggio(v));
        // A share's text can be longer than the list is wide: all of it on hover.
        DriveComboBox->setItemData(static_cast<int>(i), TestoVoce(v), Qt::ToolTipRole);
        if (PuntoMontaggio(v) == montaggio) indice = static_cast<int>(i);
    }
    if (indice < 0 && !montaggio.isEmpty()) indice = VolumeDi(m_directory);
    DriveComboBox->setCurrentIndex(indice);
}

QStringList TFrmSceltaDir::Sottodirectory(const QString& directory) const {
    Contesto& c = m_procedura.contesto();
    std::vector<std::string> file;
    std::vector<std::string> sotto;
    c.fs.Elenca(S(ConBarra(directory)), file, sotto);
    OrdinaTesti(sotto, c.collazione);
    QStringList r;
    r.reserve(static_cast<qsizetype>(sotto.size()));
    for (const auto& s : sotto) r << Q(s);
    return r;
}

bool TFrmSceltaDir::Leggibile(const QString& directory) const {
    try {
        Sottodirectory(directory);
        return true;
    } catch (const ErroreDirectory&) {
        return false;
    }
}

void TFrmSceltaDir::CambiaDirectory(const QString& directory, bool tollerante) {
    const QString nuova = Pulito(directory);
    QStringList sotto;
    try {
        sotto = Sottodirectory(nuova);
    } catch (const ErroreDirectory&) {
        // Browsing stops before anything changes; a directory set by the
        // program is shown without its subdirectories.
        if (!tollerante) throw;
    }
    m_directory = nuova;
    const int volume = VolumeDi(m_directory);
    if (volume >= 0) {
        m_driveDirectory = PuntoMontaggio(m_volumi[static_cast<std::size_t>(volume)]);
        m_ultime[m_driveDirectory] = m_directory;
        // The drive list follows a directory on another volume, without
        // running its change handler.
        if (DriveComboBox->currentIndex() != volume) {
            const QSignalBlocker blocco(DriveComboBox);
            DriveComboBox->setCurrentIndex(volume);
        }
    }
    MostraDirectory(sotto);
}

void TFrmSceltaDir::MostraDirectory(const QStringList& sottodirectory) {
    DirListBox->clear();
    QFont grassetto = DirListBox->font();
    grassetto.setBold(true);

    // The root, then every folder down to the current one.
    auto* voce = new QTreeWidgetItem(DirListBox, QStringList(QStringLiteral("/")));
    voce->setData(0, kRuoloPercorso, QStringLiteral("/"));
    voce->setIcon(0, Icona(QStringLiteral("cartella_aperta")));
    QString percorso;
    const QStringList parti = m_directory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& parte : parti) {
        percorso += QLatin1Char('/') + parte;
        auto* figlio = new QTreeWidgetItem(voce, QStringList(parte));
        figlio->setData(0, kRuoloPercorso, percorso);
        figlio->setIcon(0, Icona(QStringLiteral("cartella_aperta")));
        voce = figlio;
    }
    QTreeWidgetItem* corrente = voce;
    corrente->setIcon(0, Icona(QStringLiteral("cartella_corrente")));
    corrente->setFont(0, grassetto);
    const QString base = m_directory == QLatin1String("/") ? QString() : m_directory;
    for (const QString& nome : sottodirectory) {
        auto* figlio = new QTreeWidgetItem(corrente, QStringList(nome));
        figlio->setData(0, kRuoloPercorso, base + QLatin1Char('/') + nome);
        figlio->setIcon(0, Icona(QStringLiteral("cartella")));
    }
    DirListBox->expandAll();
    DirListBox->setCurrentItem(corrente);
    // The folder above the current one stays in sight.
    DirListBox->scrollToItem(corrente->parent() != nullptr ? corrente->parent() : corrente,
                             QAbstractItemView::PositionAtTop);

    const QFontMetrics metriche(LblDirectory->font());
    LblDirectory->setText(metriche.elidedText(m_directory, Qt::ElideMiddle, LblDirectory->width()));
    LblDirectory->setToolTip(m_directory);
}

void TFrmSceltaDir::ImpostaDirectory(const QString& directory) { CambiaDirectory(directory, true); }

void TFrmSceltaDir::ImpostaDriveDirectory(const QString& percorso) {
    const int volume = VolumeDi(Pulito(percorso));
    if (volume < 0) return;
    const Volume& v = m_volumi[static_cast<std::size_t>(volume)];
    const QString punto = PuntoMontaggio(v);
    if (punto == m_driveDirectory) return;
    CambiaDirectory(m_ultime.value(punto, punto));
}

void TFrmSceltaDir::ImpostaDrive(const QString& percorso) {
    const int volume = VolumeDi(Pulito(percorso));
    if (volume < 0 || volume == DriveComboBox->currentIndex()) return;
    SelezionaVoce(volume);
}

void TFrmSceltaDir::SelezionaVoce(int indice) { DriveComboBox->setCurrentIndex(indice); }

QString TFrmSceltaDir::VoceSelezionata() const { return DriveComboBox->currentText(); }

void TFrmSceltaDir::DriveComboBoxChange() {
    const int indice = DriveComboBox->currentIndex();
    if (indice < 0 || indice >= static_cast<int>(m_volumi.size())) return;
    const Volume& v = m_volumi[static_cast<std::size_t>(indice)];
    const QString punto = PuntoMontaggio(v);
    if (punto == m_driveDirectory) return;
    // The drive's current directory: the one last visited on it, else its root.
    QString destinazione = m_ultime.value(punto, punto);
    if (v.pronto && destinazione != punto && !Leggibile(destinazione)) destinazione = punto;
    if (!v.pronto || !Leggibile(destinazione)) {
        // The directory list stays where it was; the drive list keeps the choice.
        m_procedura.contesto().dialoghi.Messaggio(this, Tradotto(passi::DRIVE_INACCESSIBILE));
        return;
    }
    CambiaDirectory(destinazione);
}

void TFrmSceltaDir::DirListBoxDblClick(QTreeWidgetItem* voce) {
    if (voce == nullptr) return;
    const QString percorso = voce->data(0, kRuoloPercorso).toString();
    if (percorso.isEmpty() || percorso == m_directory) return;
    CambiaDirectory(percorso);
}

}  // namespace rubricanto::ui
