#include "ui/Dialoghi.h"

#include "core/archivio.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QStyle>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace rubricanto::ui {

namespace {

QString Titolo() { return QString::fromUtf8(TITOLO_APPLICAZIONE.data(), static_cast<int>(TITOLO_APPLICAZIONE.size())); }

// A short message would make a box so narrow that window managers cut its
// title ("R… to"): every box is at least this wide.
void Allarga(QMessageBox& box) {
    if (auto* griglia = qobject_cast<QGridLayout*>(box.layout()))
        griglia->addItem(new QSpacerItem(240, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), griglia->rowCount(), 0,
                         1, griglia->columnCount());
}

// Up to this many items stand in the box's own text; more scroll in a box
// of their own within it.
constexpr qsizetype kVociInLinea = 8;

void Riquadro(QWidget* padre, QMessageBox::Icon icona, const QString& testo) {
    QMessageBox box(icona, Titolo(), testo, QMessageBox::Ok, padre);
    Allarga(box);
    box.exec();
}

// The filter entry in use, from 0, or -1. Qt names it by its whole filter
// or, with the details hidden, by the label it shows.
qsizetype VoceScelta(const QFileDialog& fd, const QStringList& filtri) {
    const QString scelto = fd.selectedNameFilter();
    for (qsizetype i = 0; i < filtri.size(); ++i)
        if (filtri.at(i) == scelto || filtri.at(i).startsWith(scelto + QStringLiteral(" ("))) return i;
    return -1;
}

bool EseguiDialogoFile(QWidget* padre, DialogoFile& dialogo, QFileDialog::AcceptMode modo) {
    QFileDialog fd(padre, dialogo.titolo);
    // The desktop's own dialog where its platform theme gives one (GTK,
    // KDE, the XDG desktop portal), Qt's own elsewhere. None asks about
    // overwriting: the writers ask themselves.
    fd.setOption(QFileDialog::DontConfirmOverwrite, true);
    // The entries show their labels only; the patterns they match follow
    // each label hidden (FiltriQt).
    fd.setOption(QFileDialog::HideNameFilterDetails, true);
    fd.setAcceptMode(modo);
    fd.setFileMode(QFileDialog::AnyFile);  // a name that does not exist is accepted
    fd.setDefaultSuffix(dialogo.estensionePredefinita);
    const QStringList filtri = DialoghiQt::FiltriQt(dialogo.filtro);
    fd.setNameFilters(filtri);
    if (!filtri.isEmpty()) {
        const int indice = std::clamp(dialogo.indiceFiltro, 1, static_cast<int>(filtri.size()));
        fd.selectNameFilter(filtri.at(indice - 1));
    }
    if (!dialogo.nomeFile.isEmpty()) fd.selectFile(dialogo.nomeFile);
    if (fd.exec() != QDialog::Accepted) return false;
    const QStringList scelti = fd.selectedFiles();
    if (scelti.isEmpty()) return false;
    dialogo.nomeFile = scelti.first();
    const qsizetype indice = VoceScelta(fd, filtri);
    if (indice >= 0) dialogo.indiceFiltro = static_cast<int>(indice) + 1;
    return true;
}

}  // namespace

QString Dialoghi::TestoDaCore(std::string_view testo) {
    QString t = QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size()));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

void DialoghiQt::Messaggio(QWidget* padre, const QString& testo) { Riquadro(padre, QMessageBox::NoIcon, testo); }

void DialoghiQt::Errore(QWidget* padre, const QString& testo) { Riquadro(padre, QMessageBox::Critical, testo); }

void DialoghiQt::Rapporto(QWidget* padre, const QString& testo, const QStringList& voci) {
    if (voci.size() <= kVociInLinea) {
        Riquadro(padre, QMessageBox::Warning, testo + QStringLiteral("\n\n") + voci.join(QLatin1Char('\n')));
        return;
    }
    // Many: the text, then the items in a box of their own that scrolls,
    // then OK, as a message box lays them out.
    QDialog box(padre);
    box.setWindowTitle(Titolo());
    auto* icona = new QLabel(&box);
    icona->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* etichetta = new QLabel(testo, &box);
    etichetta->setWordWrap(true);
    auto* elenco = new QPlainTextEdit(voci.join(QLatin1Char('\n')), &box);
    elenco->setObjectName(QStringLiteral("MmRapporto"));
    elenco->setReadOnly(true);
    elenco->setTabChangesFocus(true);
    elenco->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    elenco->setAccessibleName(testo);
    etichetta->setBuddy(elenco);
    const QFontMetrics metriche(elenco->font());
    elenco->setMinimumSize(metriche.averageCharWidth() * 90, metriche.lineSpacing() * 14);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* griglia = new QGridLayout(&box);
    griglia->addWidget(icona, 0, 0, Qt::AlignTop);
    griglia->addWidget(etichetta, 0, 1);
    griglia->addWidget(elenco, 1, 0, 1, 2);
    griglia->addWidget(pulsanti, 2, 0, 1, 2);
    griglia->setColumnStretch(1, 1);
    pulsanti->button(QDialogButtonBox::Ok)->setFocus();
    box.exec();
}

bool DialoghiQt::Domanda(QWidget* padre, const QString& testo) {
    QMessageBox box(QMessageBox::Question, Titolo(), testo, QMessageBox::Yes | QMessageBox::No, padre);
    Allarga(box);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

SceltaSalvato DialoghiQt::Salvato(QWidget* padre, const QString& testo, const QString& file) {
    QMessageBox box(QMessageBox::NoIcon, Titolo(), testo + QLatin1Char('\n') + file, QMessageBox::NoButton, padre);
    QPushButton* apri =
        box.addButton(QCoreApplication::translate("rubricanto::ui::Dialoghi", "&Apri"), QMessageBox::ActionRole);
    QPushButton* mostra = box.addButton(
        QCoreApplication::translate("rubricanto::ui::Dialoghi", "&Mostra nella cartella"), QMessageBox::ActionRole);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // The path as it is, whatever it holds.
    box.setTextFormat(Qt::PlainText);
    Allarga(box);
    box.exec();
    if (box.clickedButton() == apri) return SceltaSalvato::Apri;
    if (box.clickedButton() == mostra) return SceltaSalvato::MostraNellaCartella;
    return SceltaSalvato::Ok;
}

std::optional<QString> DialoghiQt::Input(QWidget* padre, const QString& titolo, const QString& richiesta,
                                         const QString& predefinito) {
    QInputDialog box(padre);
    box.setWindowTitle(titolo);
    box.setLabelText(richiesta);
    box.setTextValue(predefinito);
    box.setInputMode(QInputDialog::TextInput);
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue();
}

bool DialoghiQt::SalvaFile(QWidget* padre, DialogoFile& dialogo) {
    return EseguiDialogoFile(padre, dialogo, QFileDialog::AcceptSave);
}

bool DialoghiQt::ApriFile(QWidget* padre, DialogoFile& dialogo) {
    return EseguiDialogoFile(padre, dialogo, QFileDialog::AcceptOpen);
}

QStringList DialoghiQt::FiltriQt(const QString& filtro) {
    QStringList risultato;
    const QStringList parti = filtro.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
        QStringList schemi;
        for (const QString& schema : parti.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString s = schema.trimmed();
            // "*.*" is every file, also one without a dot in its name; to Qt
            // it would be only the names that have a dot.
            if (!s.isEmpty()) schemi << (s == QLatin1String("*.*") ? QStringLiteral("*") : s);
        }
        risultato << parti.at(i).trimmed() + QStringLiteral(" (") + schemi.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return risultato;
}

}  // namespace rubricanto::ui
