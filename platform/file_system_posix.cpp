#include "platform/file_system_posix.h"

#include "platform/lettura_albero.h"
#include "platform/lettura_parallela.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace rubricanto {

PosixFileSystem::~PosixFileSystem() { ChiudiUltima(); }

void PosixFileSystem::ChiudiUltima() {
    m_ultimaFd = Descrittore();
    m_ultima.clear();
}

void PosixFileSystem::Elenca(const std::string& directory, std::vector<std::string>& file,
                             std::vector<std::string>& sottodirectory) {
    Elenca(directory, file, sottodirectory, {});
}

void PosixFileSystem::Elenca(const std::string& directory, std::vector<std::string>& file,
                             std::vector<std::string>& sottodirectory, const std::function<bool()>& abbandonato) {
    ChiudiUltima();
    const std::string percorso = directory.empty() ? std::string(".") : directory;
    m_ultimaFd = Descrittore(ElencaCartella(percorso, file, sottodirectory, m_buffer, abbandonato));
    m_ultima = percorso;
}

bool PosixFileSystem::Dati(const std::string& directory, const std::string& nome, DatiFile& dati) {
    FattiFile fatti;
    Leggi(directory, nome, RichiestaFile{}, fatti);
    dati = fatti.dati;
    return fatti.letti;
}

CodaFile PosixFileSystem::LeggiCoda(const std::string& directory, const std::string& nome, std::size_t quanti) {
    RichiestaFile richiesta;
    richiesta.coda = quanti;
    FattiFile fatti;
    Leggi(directory, nome, richiesta, fatti);
    return fatti.coda;
}

void PosixFileSystem::Leggi(const std::string& directory, const std::string& nome, const RichiestaFile& richiesta,
                            FattiFile& fatti) {
    // Relative to the folder being listed when it is that one.
    if (m_ultimaFd.Aperto() && directory == m_ultima)
        LeggiFatti(m_ultimaFd.fd(), directory, nome, richiesta, fatti);
    else
        LeggiFatti(AT_FDCWD, std::string(), directory + nome, richiesta, fatti);
}

std::unique_ptr<LetturaCammino> PosixFileSystem::Anticipa(const PianoLettura& piano) {
    static const AccessoCartelle accesso;
    return AnticipaLettura(piano, accesso);
}

bool PosixFileSystem::EsisteDirectory(const std::string& percorso) {
    struct stat st {};
    return !percorso.empty() && stat(percorso.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace rubricanto
