// Builds the hostile tree in a folder, for trying the wizard and the
// command line on it by hand:
//
//     crea-albero-ostile DIR [--senza-permessi]
//
// The tree goes under DIR/Ostile; what could not be made here is told on
// standard error. Files dated at the ends of the time range live in a
// folder of their own that this program leaves in place.

#include "albero_ostile.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s DIR [--senza-permessi]\n", argv[0]);
        return 2;
    }
    std::string dove = argv[1];
    if (dove.back() != '/') dove += '/';
    rubricanto::test::OpzioniAlbero opzioni;
    opzioni.senzaPermessi = argc > 2 && std::strcmp(argv[2], "--senza-permessi") == 0;
    const rubricanto::test::AlberoOstile albero = rubricanto::test::CreaAlberoOstile(dove, opzioni);
    for (const auto& nota : albero.note) std::fprintf(stderr, "%s\n", nota.c_str());
    std::printf("%s (%zu file)\n", albero.radice.c_str(), albero.file.size());
    if (albero.fuoriAlbero) {
        // Keep the folder the tree links into.
        new std::shared_ptr<rubricanto::test::CartellaTemporanea>(albero.fuoriAlbero);
    }
    return 0;
}
