#include "support/finti_ui.h"

#include "core/archivio.h"
#include "core/data_ora.h"

namespace rubricanto::test {

namespace {
QString Titolo() { return QString::fromUtf8(TITOLO_APPLICAZIONE.data(), static_cast<qsizetype>(TITOLO_APPLICAZIONE.size())); }
}  // namespace

void DialoghiScriptati::Registra(Mostrato m) {
    mostrati.push_back(m);
    if (durante) durante(mostrati.back());
}

void DialoghiScriptati::Messaggio(QWidget* padre, const QString& testo) {
    Registra({Tipo::Messaggio, Titolo(), testo, {}, {}, 0, padre});
}

void DialoghiScriptati::Errore(QWidget* padre, const QString& testo) {
    Registra({Tipo::Errore, Titolo(), testo, {}, {}, 0, padre});
}

void DialoghiScriptati::Rapporto(QWidget* padre, const QString& testo, const QStringList& voci) {
    Registra({Tipo::Rapporto, Titolo(), testo + QLatin1Char('\n') + voci.join(QLatin1Char('\n')), {}, {}, 0, padre});
}

bool DialoghiScriptati::Domanda(QWidget* padre, const QString& testo) {
    Registra({Tipo::Domanda, Titolo(), testo, {}, {}, 0, padre});
    if (m_domande.empty()) {
        imprevisti << QStringLiteral("domanda: ") + testo;
        return false;
    }
    const bool r = m_domande.front();
    m_domande.pop_front();
    return r;
}

ui::SceltaSalvato DialoghiScriptati::Salvato(QWidget* padre, const QString& testo, const QString& file) {
    Registra({Tipo::Salvato, Titolo(), testo, file, {}, 0, padre});
    if (m_salvati.empty()) return ui::SceltaSalvato::Ok;
    const ui::SceltaSalvato r = m_salvati.front();
    m_salvati.pop_front();
    return r;
}

std::optional<QString> DialoghiScriptati::Input(QWidget* padre, const QString& titolo, const QString& richiesta,
                                                 const QString& predefinito) {
    Registra({Tipo::Input, titolo, richiesta, predefinito, {}, 0, padre});
    if (m_input.empty()) {
        imprevisti << QStringLiteral("input: ") + titolo;
        return std::nullopt;
    }
    const bool annullato = !m_input.front().has_value();
    const QString testo = m_input.front().value_or(QString());
    m_input.pop_front();
    if (annullato) return std::nullopt;
    return testo;
}

bool DialoghiScriptati::File(Tipo tipo, QWidget* padre, ui::DialogoFile& dialogo) {
    Registra({tipo, dialogo.titolo, dialogo.filtro, dialogo.nomeFile, dialogo.estensionePredefinita,
              dialogo.indiceFiltro, padre});
    if (m_file.empty()) {
        imprevisti << QStringLiteral("file: ") + dialogo.titolo;
        return false;
    }
    const RispostaFile r = m_file.front();
    m_file.pop_front();
    if (!r.nome) return false;
    dialogo.nomeFile = *r.nome;
    if (r.indiceFiltro > 0) dialogo.indiceFiltro = r.indiceFiltro;
    return true;
}

bool DialoghiScriptati::SalvaFile(QWidget* padre, ui::DialogoFile& dialogo) { return File(Tipo::SalvaFile, padre, dialogo); }

bool DialoghiScriptati::ApriFile(QWidget* padre, ui::DialogoFile& dialogo) { return File(Tipo::ApriFile, padre, dialogo); }

QStringList DialoghiScriptati::Messaggi() const {
    QStringList r;
    for (const auto& m : mostrati)
        if (m.tipo == Tipo::Messaggio || m.tipo == Tipo::Salvato) r << m.testo;
    return r;
}

QStringList DialoghiScriptati::Salvati() const {
    QStringList r;
    for (const auto& m : mostrati)
        if (m.tipo == Tipo::Salvato) r << m.predefinito;
    return r;
}

QStringList DialoghiScriptati::Errori() const {
    QStringList r;
    for (const auto& m : mostrati)
        if (m.tipo == Tipo::Errore) r << m.testo;
    return r;
}

DataOra ContestoProva::OrologioFisso::OraLocale(std::int64_t istante) const { return ScomponiIstante(istante, 0); }

ContestoProva::ContestoProva(const QString& programma, const QString& corrente, const QString& home) {
    volumi.volumi.push_back(test::Vol(QStringLiteral("/"), QStringLiteral("Sistema"), {}, Volume::Tipo::Fisso, true));
    contesto = std::make_unique<ui::Contesto>(ui::Contesto{dialoghi, desktop, volumi, fs, locale, orologio, collazione,
                                                           programma, home, corrente, preferenze});
}

}  // namespace rubricanto::test
