// The settings file of rubricanto-batch over any bytes: the reader either
// refuses a line by its number or stores only the known keys, with
// values that hold no line break; then the whole program runs on that
// file (over a small tree in memory, extra arguments from the input) and
// ends with one of its four statuses, its list made of whole CR LF lines.

#include "comune.h"

#include "batch/batch.h"
#include "core/impostazioni.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

using namespace rubricanto;

namespace {

// Where the settings file lives: a file in memory, reached by its /proc path.
int FileImpostazioni() {
    static const int fd = memfd_create("impostazioni", MFD_CLOEXEC);
    return fd;
}

bool Scrivi(std::string_view testo) {
    const int fd = FileImpostazioni();
    if (fd < 0 || ftruncate(fd, 0) != 0) return false;
    return pwrite(fd, testo.data(), testo.size(), 0) == static_cast<ssize_t>(testo.size());
}

class Flusso {
public:
    Flusso() : m_f(open_memstream(&m_dati, &m_dimensione)) {}
    ~Flusso() {
        if (m_f != nullptr) std::fclose(m_f);
        std::free(m_dati);
    }
    Flusso(const Flusso&) = delete;
    Flusso& operator=(const Flusso&) = delete;
    std::FILE* File() const { return m_f; }
    std::string Testo() {
        std::fclose(m_f);
        m_f = nullptr;
        return std::string(m_dati, m_dimensione);
    }

private:
    char* m_dati = nullptr;
    std::size_t m_dimensione = 0;
    std::FILE* m_f;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string_view ingresso(reinterpret_cast<const char*>(dati), dimensione);
    // The settings file, then (after a zero byte) arguments separated by zero bytes.
    const std::string_view testo = ingresso.substr(0, ingresso.find('\0'));

    Impostazioni imp;
    const EsitoLettura e = CaricaImpostazioni(testo, imp);
    if (e.ok) {
        for (const auto& [nome, valore] : imp.Righe()) {
            fuzz::Controlla(chiavi::Canonica(nome) == nome, "only the known keys, spelt as they are", nome);
            fuzz::Controlla(!valore.empty(), "an empty value removes its key", nome);
            fuzz::Controlla(valore.find_first_of("\r\n") == std::string::npos, "a value never holds a line break",
                            valore);
        }
    } else {
        fuzz::Controlla(e.riga >= 1 && !e.errore.empty(), "a refusal names its line and its reason");
    }

    std::vector<std::string> argomenti = {"/proc/self/fd/" + std::to_string(FileImpostazioni())};
    if (testo.size() < ingresso.size()) {
        std::string_view resto = ingresso.substr(testo.size() + 1);
        while (!resto.empty() && argomenti.size() < 8) {
            const std::string a(resto.substr(0, resto.find('\0')));
            resto.remove_prefix(std::min(resto.size(), a.size() + 1));
            // Never let the input choose a file to write.
            if (a != "--save") argomenti.push_back(a);
        }
    }
    if (!Scrivi(testo)) return 0;

    fuzz::AlberoFinto albero;
    fuzz::OrologioFisso orologio;
    fuzz::LocaleFisso locale;
    fuzz::CollazioneSemplice collazione;
    Flusso uscita;
    Flusso errori;
    batch::Servizi servizi{albero, orologio, locale, collazione, "/m", "/m", uscita.File(), errori.File()};
    const int stato = batch::Esegui(argomenti, servizi);
    const std::string lista = uscita.Testo();
    errori.Testo();
    fuzz::Controlla(stato >= 0 && stato <= 3, "one of the four exit statuses");
    const bool informazioni = std::any_of(argomenti.begin(), argomenti.end(), [](const std::string& a) {
        return a == "--help" || a == "-h" || a == "--version";
    });
    if (stato == 0 && !informazioni) {
        // Whole CR LF lines, and no line break inside any of them.
        std::string_view resto = lista;
        while (!resto.empty()) {
            const auto fine = resto.find("\r\n");
            fuzz::Controlla(fine != std::string_view::npos, "every list line ends with CR LF", lista);
            fuzz::Controlla(resto.substr(0, fine).find_first_of("\r\n") == std::string_view::npos,
                            "a list line holds no line break", lista);
            resto.remove_prefix(fine + 2);
        }
    }
    return 0;
}
