#include "finti.h"

#include "core/data_ora.h"
#include "core/testo.h"
#include "platform/id3v2.h"
#include "platform/tag_audio.h"

#include <algorithm>
#include <random>

namespace rubricanto::test {

void FileSystemFinto::Directory(const std::string& percorso) {
    std::string p = percorso;
    if (p.empty() || p.back() != '/') p += '/';
    for (std::size_t pos = p.find('/'); pos != std::string::npos; pos = p.find('/', pos + 1))
        m_directory[p.substr(0, pos + 1)] = true;
}

void FileSystemFinto::AggiungiFile(const std::string& percorso, File file) {
    Directory(percorso.substr(0, percorso.rfind('/') + 1));
    if (file.dimensione == 0) file.dimensione = file.contenuto.size();
    m_file[percorso] = std::move(file);
}

void FileSystemFinto::AggiungiFile(const std::string& percorso, std::string contenuto, std::int64_t modifica) {
    File f;
    f.contenuto = std::move(contenuto);
    f.modifica = modifica;
    AggiungiFile(percorso, std::move(f));
}

void FileSystemFinto::Elenca(const std::string& directory, std::vector<std::string>& file,
                             std::vector<std::string>& sottodirectory) {
    std::string d = directory;
    if (d.empty() || d.back() != '/') d += '/';
    elencate.push_back(d);
    if (!m_directory.count(d) || std::find(m_illeggibili.begin(), m_illeggibili.end(), d) != m_illeggibili.end())
        throw ErroreDirectory("Impossibile aprire la directory \"" + d + "\"");
    // Listing order is deliberately reversed: the walk must sort by itself.
    for (auto it = m_file.rbegin(); it != m_file.rend(); ++it) {
        const std::string& p = it->first;
        if (p.size() > d.size() && p.compare(0, d.size(), d) == 0 && p.find('/', d.size()) == std::string::npos)
            file.push_back(p.substr(d.size()));
    }
    for (auto it = m_directory.rbegin(); it != m_directory.rend(); ++it) {
        const std::string& p = it->first;
        if (p.size() > d.size() && p.compare(0, d.size(), d) == 0 && p.find('/', d.size()) == p.size() - 1)
            sottodirectory.push_back(p.substr(d.size(), p.size() - d.size() - 1));
    }
}

bool FileSystemFinto::Dati(const std::string& directory, const std::string& nome, DatiFile& dati) {
    const auto it = m_file.find(directory + nome);
    if (it == m_file.end() || it->second.datiIlleggibili) return false;
    dati.dimensione = it->second.dimensione;
    dati.modifica = it->second.modifica;
    return true;
}

CodaFile FileSystemFinto::LeggiCoda(const std::string& directory, const std::string& nome, std::size_t quanti) {
    const std::string percorso = directory + nome;
    CodaFile coda;
    const auto it = m_file.find(percorso);
    if (it == m_file.end() || it->second.codaIlleggibile) {
        coda.errore = "Impossibile aprire il file \"" + percorso + "\"";
        return coda;
    }
    const std::string& c = it->second.contenuto;
    if (c.size() < quanti) {
        coda.esito = CodaFile::Esito::TroppoCorto;
        return coda;
    }
    coda.esito = CodaFile::Esito::Letta;
    coda.byte = c.substr(c.size() - quanti);
    return coda;
}

void FileSystemFinto::Leggi(const std::string& directory, const std::string& nome, const RichiestaFile& richiesta,
                            FattiFile& fatti) {
    richieste.push_back(richiesta);
    FileSystem::Leggi(directory, nome, richiesta, fatti);
    const auto it = m_file.find(directory + nome);
    const bool completi = richiesta.tag != FormatoAudio::Nessuno;
    if (!completi || it == m_file.end() || it->second.codaIlleggibile) return;
    if (it->second.inizioIlleggibile) {
        fatti.tag.esito = TestiTag::Esito::Errore;
        fatti.tag.errore = "Impossibile leggere il file \"" + directory + nome + "\"";
        return;
    }
    if (richiesta.tag == FormatoAudio::Mp3)
        LeggiID3v2(it->second.contenuto, fatti.tag);
    else
        LeggiTagAudio(it->second.contenuto, richiesta.tag, fatti.tag);
}

bool FileSystemFinto::EsisteDirectory(const std::string& percorso) {
    std::string d = percorso;
    if (d.empty() || d.back() != '/') d += '/';
    return m_directory.count(d) > 0;
}

DataOra OrologioFinto::OraLocale(std::int64_t istante) const { return ScomponiIstante(istante, scostamento); }

bool CollazioneSemplice::Chiave(std::string_view testo, std::size_t massimo, std::string& chiave) const {
    chiave = MinuscoloAscii(testo.substr(0, std::min(testo.size(), massimo)));
    return testo.size() < massimo;
}

int CollazioneSemplice::Confronta(std::string_view a, std::string_view b) const {
    const std::string la = MinuscoloAscii(a);
    const std::string lb = MinuscoloAscii(b);
    const int c = la.compare(lb);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::vector<std::string> TestiDifficili(std::size_t n) {
    std::mt19937 caso(7);
    const std::vector<std::string> pezzi = {"01 amore", "01 Amore", "città", "Città", "citta", "cittá", "x",
                                            std::string(40, 'z'), "", ";", "  ", "Ä", "a"};
    std::vector<std::string> testi;
    for (std::size_t i = 0; i < n; ++i) {
        std::string t;
        for (int k = 0; k < 4; ++k) t += pezzi[caso() % pezzi.size()];
        testi.push_back(t);
    }
    return testi;
}

}  // namespace rubricanto::test
