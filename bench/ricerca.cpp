// The preview's search alone, over a list of N lines held in memory: the
// lines of a text file (a list saved by Rubricanto), taken again from the
// start until there are N of them. For each text and number of threads it
// tells the median, over R runs, of how long the search took to hand over
// its first page (40 matches, or all when there are fewer) and to read the
// whole list.
//
//     rubricanto-ricerca-bench LIST [--righe N] [--ripetizioni R] [--thread 1,2,0] [TEXT]...
//
// Thread count 0 is the preview's own choice (one per processor, at most 8).

#include "core/lista_creata.h"
#include "platform/piegatura.h"
#include "platform/ricerca_lista.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace rubricanto;
using Orologio = std::chrono::steady_clock;

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Tempi {
    double prima = 0;  // ms to the first page
    double tutta = 0;  // ms to the end
    std::size_t trovate = 0;
};

Tempi Misura(const ListaCreata& lista, const std::string& testo, unsigned thread) {
    const auto inizio = Orologio::now();
    RicercaLista ricerca(lista, testo, 1, thread);
    std::vector<std::size_t> trovate;
    Tempi t;
    bool finita = false;
    bool pagina = false;
    while (!finita) {
        finita = ricerca.Raccogli(trovate);
        if (!pagina && (trovate.size() >= 40 || finita)) {
            t.prima = std::chrono::duration<double, std::milli>(Orologio::now() - inizio).count();
            pagina = true;
        }
        if (!finita) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    t.tutta = std::chrono::duration<double, std::milli>(Orologio::now() - inizio).count();
    t.trovate = trovate.size();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: rubricanto-ricerca-bench LIST [--righe N] [--ripetizioni R] [--thread 1,2,0] [TEXT]...\n");
        return 2;
    }
    std::size_t righe = 1000000;
    int ripetizioni = 7;
    std::vector<unsigned> thread{1, 2, 0};
    std::vector<std::string> testi;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--righe" && i + 1 < argc) {
            righe = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--ripetizioni" && i + 1 < argc) {
            ripetizioni = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--thread" && i + 1 < argc) {
            thread.clear();
            std::stringstream elenco(argv[++i]);
            for (std::string n; std::getline(elenco, n, ',');) thread.push_back(static_cast<unsigned>(std::stoul(n)));
        } else {
            testi.push_back(a);
        }
    }
    if (testi.empty()) testi = {"citta", "amore sole", "a", "zzzz", "perche rock"};

    std::ifstream file(argv[1], std::ios::binary);
    std::vector<std::string> testo;
    for (std::string r; std::getline(file, r);) {
        if (!r.empty() && r.back() == '\r') r.pop_back();
        testo.push_back(std::move(r));
    }
    if (testo.empty()) {
        std::fprintf(stderr, "%s: nessuna riga\n", argv[1]);
        return 1;
    }
    ListaCreata lista;
    for (std::size_t i = 0; i < righe; ++i) lista.Aggiungi(testo[i % testo.size()]);
    // The table of folded characters is made once, at the first search.
    const auto t0 = Orologio::now();
    (void)Piegatura::Comune();
    std::printf("%zu righe, %u processori; tabella della piegatura in %.1f ms\n", lista.Conta(),
                std::thread::hardware_concurrency(),
                std::chrono::duration<double, std::milli>(Orologio::now() - t0).count());
    std::printf("%-14s %7s %9s %14s %14s\n", "testo", "thread", "trovate", "prima pagina", "tutta la lista");
    for (const std::string& t : testi)
        for (const unsigned n : thread) {
            std::vector<double> prime, tutte;
            std::size_t trovate = 0;
            for (int r = 0; r < ripetizioni; ++r) {
                const Tempi m = Misura(lista, t, n);
                prime.push_back(m.prima);
                tutte.push_back(m.tutta);
                trovate = m.trovate;
            }
            std::printf("%-14s %7s %9zu %11.1f ms %11.1f ms\n", ("\"" + t + "\"").c_str(),
                        n == 0 ? "auto" : std::to_string(n).c_str(), trovate, Mediana(prime), Mediana(tutte));
        }
    return 0;
}
