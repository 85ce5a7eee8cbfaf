#pragma once

// The field order dialog: the fields left out on the left (always in
// alphabetical order), the fields in use on the right in their order.

#include <QDialog>
#include <QStringList>

#include <memory>

class QListWidget;

namespace Ui {
class TDualListDlg;
}  // namespace Ui

namespace rubricanto::ui {

class Procedura;

class TDualListDlg : public QDialog {
    Q_OBJECT

public:
    explicit TDualListDlg(Procedura& procedura);
    ~TDualListDlg() override;

    // Empties both lists, then adds the fields named in `destinazione` in
    // order and those in `sorgente` in the alphabetical order of their
    // labels. The lists show each field's label in the user's language; the
    // names go in and come out.
    void Riempi(const QStringList& destinazione, const QStringList& sorgente);
    QStringList Destinazione() const;
    QStringList Sorgente() const;

    // The index of the first selected item from the top, or -1.
    static int GetFirstSelection(const QListWidget* lista);
    // Moves the selected items of `lista` (from the bottom up) to `altra`:
    // to its end, or to their alphabetical place when `altra` is sorted.
    void MoveSelected(QListWidget* lista, QListWidget* altra);
    // Focuses `lista` and selects the item at or near `indice`.
    void SetItem(QListWidget* lista, int indice);
    void SetButtons();

    void IncludeBtnClick();
    void IncAllBtnClick();
    void ExcludeBtnClick();
    void ExcAllBtnClick();
    void SrcListDblClick();
    void DstListDblClick();
    void FormShow();
    void BitBtnHelpClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // Adds a field by its name: at the end of the destination, or in its
    // label's alphabetical place (letter case ignored) in the source.
    void Aggiungi(QListWidget* lista, const QString& nome);

    Procedura& m_procedura;
    // The controls, as UOrdineLista.ui places them.
    const std::unique_ptr<::Ui::TDualListDlg> m_ui;
};

}  // namespace rubricanto::ui
