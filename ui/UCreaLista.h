#pragma once

// Step 5: the summary of the choices and the creation of the list.

#include "core/piano_giro.h"
#include "core/stato_cammino.h"
#include "ui/FinestraFase.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

namespace rubricanto {
class CreazioneLista;
}

namespace rubricanto::ui {

// What step 5 shows while the walk runs: the files found, the folders
// visited, the folder in progress and the time taken, over a busy bar. For
// assistive tools it is a status bar, its name the same facts, so a screen
// reader reads them as they change without taking the focus.
class PannelloAvanzamento : public QWidget {
    Q_OBJECT

public:
    explicit PannelloAvanzamento(QWidget* padre);
    void Mostra(const StatoCammino& stato, const Locale& locale);

    QLabel* LblFileTrovati = nullptr;
    QLabel* LblCartelle = nullptr;
    QLabel* LblCartella = nullptr;
    QLabel* LblTempo = nullptr;
    QProgressBar* PrgAvanzamento = nullptr;
};

class TFrmCreaLista : public FinestraFase {
    Q_OBJECT

public:
    explicit TFrmCreaLista(Procedura& procedura);
    ~TFrmCreaLista() override;

    // How often the progress is shown while the walk runs.
    static constexpr int RitmoAvanzamento = 250;  // ms

    void BitBtnFineClick();
    void BitBtnNextClick() override { BitBtnFineClick(); }
    void BitBtnPreviousClick() override;
    void BitBtnCancelClick() override;

    // The stop flag of the walk.
    bool Interrotto() const { return m_interrotto; }
    // A walk is under way (its thread runs or its end is not yet shown).
    bool InCorso() const { return m_creazione != nullptr; }
    // The plan of the last "Fine", read when it was pressed; emptied on
    // every show. The save window reads its fields and its order.
    const PianoGiro& Piano() const { return m_piano; }
    // The column table of the list; the save window reads CampiScelti.
    const TabellaColonne& Tabella() const { return m_piano.tabella; }

signals:
    // The walk of the last "Fine" is over and its outcome shown.
    void CreazioneFinita();

protected:
    void FormShow() override;
    void FormClose() override;
    std::string_view TestoAiuto() const override;

    bool m_interrotto = false;
    PianoGiro m_piano;

    QLabel* LblRiepilogo = nullptr;
    QPlainTextEdit* MmRiepilogo = nullptr;
    PannelloAvanzamento* PnlAvanzamento = nullptr;

private:
    void Interrompi();
    void MostraAvanzamento();
    void FineCreazione();
    // The other windows take no input while the walk runs, and again
    // afterwards.
    void FermaAltreFinestre();
    void RiattivaAltreFinestre();

    std::unique_ptr<CreazioneLista> m_creazione;
    QTimer* m_ritmo = nullptr;
    QString m_didascaliaOriginale;
    std::vector<QWidget*> m_ferme;
};

}  // namespace rubricanto::ui
