#include "platform/lettura_albero.h"

#include "core/traduzione.h"

#include "platform/descrittore.h"
#include "platform/id3v2.h"
#include "platform/tag_audio.h"

#include <cerrno>
#include <functional>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rubricanto {

namespace {

std::string Senza(const std::string& percorso) {
    if (percorso.size() > 1 && percorso.back() == '/') return percorso.substr(0, percorso.size() - 1);
    return percorso;
}

// True when the directory `nome` inside `fd` is the root of a mounted file
// system other than the one holding `fd`.
bool RadiceDiVolume(int fd, const char* nome) {
    struct stat dir {};
    struct stat dentro {};
    if (fstat(fd, &dir) != 0 || fstatat(fd, nome, &dentro, AT_SYMLINK_NOFOLLOW) != 0) return false;
    // lost+found sits at the top of its volume: the folder that holds it is
    // either a mount point (another device than its parent) or "/".
    struct stat madre {};
    if (fstatat(fd, "..", &madre, 0) != 0) return false;
    return madre.st_dev != dir.st_dev || (madre.st_ino == dir.st_ino && madre.st_dev == dir.st_dev);
}

}  // namespace

namespace {

// The record getdents64 fills in.
struct VoceKernel {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

}  // namespace

int ElencaCartella(const std::string& directory, std::vector<std::string>& file,
                   std::vector<std::string>& sottodirectory, std::vector<char>& buffer,
                   const std::function<bool()>& abbandonato) {
    const auto guarda = [&abbandonato] {
        if (abbandonato && abbandonato()) throw CamminoAbbandonato();
    };
    Descrittore cartella(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    const int fd = cartella.fd();
    if (fd < 0)
        throw ErroreDirectory(
            DescriviErrore(DA_TRADURRE("Motore", "Impossibile aprire la directory"), Senza(directory), errno));
    if (buffer.size() < (1u << 16)) buffer.resize(1u << 16);

    for (;;) {
        guarda();
        const ssize_t letti = getdents64(fd, buffer.data(), buffer.size());
        if (letti < 0) {
            if (errno == EINTR) continue;
            throw ErroreDirectory(
                DescriviErrore(DA_TRADURRE("Motore", "Impossibile leggere la directory"), Senza(directory), errno));
        }
        if (letti == 0) break;
        for (ssize_t pos = 0; pos < letti;) {
            const auto* voce = reinterpret_cast<const VoceKernel*>(buffer.data() + pos);
            pos += voce->d_reclen;
            const char* nome = voce->d_name;
            if (nome[0] == '.') continue;  // hidden, and "." and ".."

            unsigned char tipo = voce->d_type;
            if (tipo == DT_LNK || tipo == DT_UNKNOWN) {
                guarda();
                struct stat st {};
                // A link counts as what it points to; a dangling one is skipped.
                if (fstatat(fd, nome, &st, 0) != 0) continue;
                if (tipo == DT_LNK) {
                    if (S_ISREG(st.st_mode)) file.emplace_back(nome);
                    // A link to a directory is not entered: no loops.
                    continue;
                }
                tipo = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
            }
            if (tipo == DT_REG) {
                file.emplace_back(nome);
            } else if (tipo == DT_DIR) {
                if (std::strcmp(nome, "lost+found") == 0 && RadiceDiVolume(fd, nome)) continue;
                sottodirectory.emplace_back(nome);
            }
            // Devices, sockets and fifos are system entries.
        }
    }
    return cartella.Rilascia();
}

namespace {

constexpr int kModoLettura = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

void FattiDa(const struct stat& st, DatiFile& dati) {
    dati.dimensione = static_cast<std::uint64_t>(st.st_size);
    dati.modifica = static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

// Reads the tail of an open file whose facts are `st`.
void LeggiCodaAperta(int fd, const struct stat& st, const std::string& percorso, std::size_t quanti, CodaFile& coda) {
    coda = CodaFile{};
    if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) < quanti) {
        coda.esito = CodaFile::Esito::TroppoCorto;
        return;
    }
    coda.byte.resize(quanti);
    const auto inizio = static_cast<std::uint64_t>(st.st_size) - quanti;
    const std::ptrdiff_t letti = LeggiInPosizione(fd, coda.byte.data(), quanti, inizio);
    if (letti < 0 || static_cast<std::size_t>(letti) < quanti) {
        coda.errore =
            letti < 0
                ? DescriviErrore(DA_TRADURRE("Motore", "Impossibile leggere il file"), percorso, errno)
                : Componi(Traduci("Motore", "Impossibile leggere il file \"%1\": il file si è accorciato"), {percorso});
        coda.byte.clear();
        return;
    }
    coda.esito = CodaFile::Esito::Letta;
}

// A file that could not be opened or looked at: the failure goes where the
// caller will look for it (the tail's, else the tag's), and the facts may
// still be there.
void NonLetto(int cartella, const std::string& nome, const std::string& percorso, const RichiestaFile& richiesta,
              std::string errore, FattiFile& fatti) {
    if (richiesta.coda > 0) {
        fatti.coda.errore = std::move(errore);
    } else {
        fatti.tag.esito = TestiTag::Esito::Errore;
        fatti.tag.errore = std::move(errore);
    }
    struct stat st {};
    fatti.letti = fstatat(cartella, nome.c_str(), &st, 0) == 0;
    if (fatti.letti)
        FattiDa(st, fatti.dati);
    else
        fatti.erroreDati =
            DescriviErrore(DA_TRADURRE("Motore", "Impossibile leggere i dati del file"), percorso, errno);
}

}  // namespace

void LeggiFatti(int cartella, const std::string& directory, const std::string& nome, const RichiestaFile& richiesta,
                FattiFile& fatti) {
    fatti = FattiFile{};
    struct stat st {};
    if (richiesta.coda == 0 && richiesta.tag == FormatoAudio::Nessuno) {
        fatti.letti = fstatat(cartella, nome.c_str(), &st, 0) == 0;
        if (fatti.letti)
            FattiDa(st, fatti.dati);
        else
            fatti.erroreDati =
                DescriviErrore(DA_TRADURRE("Motore", "Impossibile leggere i dati del file"), directory + nome, errno);
        return;
    }
    // Non-blocking, so a file swapped for a fifo cannot hang the walk.
    const Descrittore file(openat(cartella, nome.c_str(), kModoLettura));
    const std::string percorso = directory + nome;
    if (file.fd() < 0)
        return NonLetto(cartella, nome, percorso, richiesta,
                        DescriviErrore(DA_TRADURRE("Motore", "Impossibile aprire il file"), percorso, errno), fatti);
    if (fstat(file.fd(), &st) != 0)
        return NonLetto(cartella, nome, percorso, richiesta,
                        DescriviErrore(DA_TRADURRE("Motore", "Impossibile leggere il file"), percorso, errno), fatti);
    fatti.letti = true;
    FattiDa(st, fatti.dati);
    // The start first: when its ID3v2 tag gives every text, the end's ID3v1
    // block is not read (one read less per file, one round trip less on a share).
    const bool id3v2 = richiesta.tag == FormatoAudio::Mp3 && S_ISREG(st.st_mode);
    if (id3v2) LeggiID3v2(file.fd(), static_cast<std::uint64_t>(st.st_size), percorso, fatti.tag);
    if (!id3v2 && richiesta.tag != FormatoAudio::Nessuno && S_ISREG(st.st_mode))
        LeggiTagAudio(file.fd(), static_cast<std::uint64_t>(st.st_size), percorso, richiesta.tag, fatti.tag);
    if (richiesta.coda == 0) return;
    if (id3v2 && fatti.tag.Completi())
        fatti.coda.esito = CodaFile::Esito::Superflua;
    else
        LeggiCodaAperta(file.fd(), st, percorso, richiesta.coda, fatti.coda);
}

}  // namespace rubricanto
