#pragma once

// The drive and directory chooser: a modal dialog that browses the mounted
// volumes and their folders and returns a directory.

#include "ui/Volumi.h"

#include <QDialog>
#include <QMap>

#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace rubricanto::ui {

class Procedura;

class TFrmSceltaDir : public QDialog {
    Q_OBJECT

public:
    explicit TFrmSceltaDir(Procedura& procedura);

    // The directory list's current directory: a full path without a
    // trailing '/' except for the root "/".
    QString Directory() const { return m_directory; }
    // Moves the directory list to `directory` (any trailing '/' ignored).
    void ImpostaDirectory(const QString& directory);
    // Sets the directory list's drive to the volume that holds `percorso`.
    void ImpostaDriveDirectory(const QString& percorso);
    // Sets the drive list's drive to the volume that holds `percorso`,
    // which selects its entry and runs DriveComboBoxChange.
    void ImpostaDrive(const QString& percorso);
    // The text of the drive list's selected entry.
    QString VoceSelezionata() const;

    // Handlers.
    void FormCreate();
    void FormShow();
    void DriveComboBoxChange();
    void DirListBoxDblClick(QTreeWidgetItem* voce);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // Index of the volume that holds `percorso` (the longest mount point
    // that contains it), or -1.
    int VolumeDi(const QString& percorso) const;
    // Reads the volumes again and refills the drive list, keeping its entry.
    void AggiornaVolumi();
    // Lists `directory`; throws ErroreDirectory when it cannot be read.
    QStringList Sottodirectory(const QString& directory) const;
    bool Leggibile(const QString& directory) const;
    // Moves the directory list; the drive list follows when the new
    // directory lies on another volume.
    // `tollerante`: an unreadable directory is still taken, without its
    // subdirectories; otherwise ErroreDirectory leaves everything as it was.
    void CambiaDirectory(const QString& directory, bool tollerante = false);
    void MostraDirectory(const QStringList& sottodirectory);
    void SelezionaVoce(int indice);

    Procedura& m_procedura;
    std::vector<Volume> m_volumi;
    QString m_directory;
    // Mount point of the directory list's drive.
    QString m_driveDirectory;
    // The directory last visited on each volume, by mount point.
    QMap<QString, QString> m_ultime;

    QFrame* PnlDirectory = nullptr;
    QLabel* LblDirectory = nullptr;
    QTreeWidget* DirListBox = nullptr;
    QFrame* PnlDrive = nullptr;
    QLabel* LblDrive = nullptr;
    QComboBox* DriveComboBox = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancel = nullptr;
};

}  // namespace rubricanto::ui
