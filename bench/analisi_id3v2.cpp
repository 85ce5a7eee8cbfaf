// rubricanto-analisi-id3v2 DIR [ROUNDS]
//
// Times the reading of ID3v2 tags alone, without the disk: the first 64 KiB
// of every *.mp3 file under DIR are loaded once, then read from memory
// ROUNDS times (default 5). Prints the files, the tags found and the median
// nanoseconds per file, so a change in the tag reading is measured apart
// from opening and reading the files.

#include "platform/id3v2.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLetti = 64 * 1024;

std::vector<std::string> CaricaFile(const std::filesystem::path& radice) {
    std::vector<std::string> file;
    std::vector<char> spazio(kLetti);
    for (const auto& voce : std::filesystem::recursive_directory_iterator(radice)) {
        if (!voce.is_regular_file() || voce.path().extension() != ".mp3") continue;
        std::ifstream in(voce.path(), std::ios::binary);
        in.read(spazio.data(), static_cast<std::streamsize>(spazio.size()));
        file.emplace_back(spazio.data(), static_cast<std::size_t>(in.gcount()));
    }
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int giri = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::vector<std::string> file = CaricaFile(argv[1]);
    if (file.empty()) {
        std::fprintf(stderr, "no *.mp3 file under %s\n", argv[1]);
        return 1;
    }
    std::vector<double> tempi;
    std::size_t letti = 0;
    for (int g = 0; g < giri; ++g) {
        letti = 0;
        rubricanto::TestiTag testi;
        const auto inizio = std::chrono::steady_clock::now();
        for (const std::string& dati : file) {
            rubricanto::LeggiID3v2(dati, testi);
            letti += testi.esito == rubricanto::TestiTag::Esito::Letto ? 1 : 0;
        }
        const std::chrono::duration<double, std::nano> durata = std::chrono::steady_clock::now() - inizio;
        tempi.push_back(durata.count() / static_cast<double>(file.size()));
    }
    std::sort(tempi.begin(), tempi.end());
    std::printf("%zu files, %zu tags, %.0f ns per file (median of %d rounds)\n", file.size(), letti,
                tempi[tempi.size() / 2], giri);
    return 0;
}
