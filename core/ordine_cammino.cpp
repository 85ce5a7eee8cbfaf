/*
 * Puts a folder's raw listing into the walk's order and builds the keys that rank folders and
 * pieces of their files. OrdinaElenco filters and sorts the files through FiltraFile, which ends
 * in OrdinaTesti, then sorts the subfolders. Sorting works out positions first and moves the
 * strings only afterwards.
 */
#include "core/ordine_cammino.h"

#include "core/maschere.h"
#include "core/ordinamento.h"

namespace rubricanto {

void OrdinaTesti(std::vector<std::string>& testi, const Collazione& collazione) {
    if (testi.size() < 2) return;
    const std::vector<std::string_view> viste(testi.begin(), testi.end());
    const auto ordine = OrdineCollazione(viste, collazione);
    std::vector<std::string> ordinati;
    ordinati.reserve(testi.size());
    // The views in `viste` look into `testi`, so the order must be complete before the first
    // string is moved away. A position found twice in `ordine` would yield a moved-from string.
    for (auto i : ordine) ordinati.push_back(std::move(testi[i]));
    testi.swap(ordinati);
}

void OrdinaSottodirectory(std::vector<std::string>& nomi, const Collazione& collazione) {
    if (nomi.size() < 2) return;
    const auto ordine = OrdineCollazione(
        nomi.size(),
        [&nomi](std::size_t i, std::string& buffer) -> std::string_view {
            buffer.assign(1, '[');
            buffer += nomi[i];
            buffer += ']';
            return buffer;
        },
        collazione);
    std::vector<std::string> ordinati;
    ordinati.reserve(nomi.size());
    for (auto i : ordine) ordinati.push_back(std::move(nomi[i]));
    nomi.swap(ordinati);
}

namespace {

// The positions in `file` of the names the mask list takes, one per match
// of every pattern, pattern after pattern.
std::vector<std::uint32_t> Scelti(const std::vector<std::string>& file, std::string_view maschere,
                                  const Collazione& collazione) {
    std::vector<std::uint32_t> scelti;
    std::string_view resto = maschere;
    for (auto pos = resto.find(';'); pos != std::string_view::npos; pos = resto.find(';')) {
        const std::string_view maschera = resto.substr(0, pos);
        // With "*.mp3;;*.wav;" the pieces are "*.mp3", an empty one that is skipped, and "*.wav".
        resto.remove_prefix(pos + 1);
        if (maschera.empty()) continue;
        const ModelloMaschera modello(maschera);
        for (std::size_t i = 0; i < file.size(); ++i)
            if (modello.Corrisponde(file[i], collazione)) scelti.push_back(static_cast<std::uint32_t>(i));
    }
    // The piece after the last ';' is not a pattern.
    return scelti;
}

}  // namespace

std::vector<std::string> FiltraFile(const std::vector<std::string>& file, std::string_view maschere,
                                    const Collazione& collazione) {
    // The temporary copy picks the overload that moves names out, so the caller's list stays
    // whole.
    return FiltraFile(std::vector<std::string>(file), maschere, collazione);
}

std::vector<std::string> FiltraFile(std::vector<std::string>&& file, std::string_view maschere,
                                    const Collazione& collazione) {
    const std::vector<std::uint32_t> scelti = Scelti(file, maschere, collazione);
    // A name taken by one pattern only (nearly always) is moved, not copied;
    // one taken by several is copied but for the last time.
    std::vector<std::uint32_t> usi(file.size(), 0);
    for (const auto i : scelti) ++usi[i];
    std::vector<std::string> risultato;
    risultato.reserve(scelti.size());
    for (const auto i : scelti) {
        // For a name two patterns take, the count starts at 2: the first pass leaves 1 and copies,
        // the second leaves 0 and moves.
        if (--usi[i] == 0)
            risultato.push_back(std::move(file[i]));
        else
            risultato.push_back(file[i]);
    }
    OrdinaTesti(risultato, collazione);
    return risultato;
}

void OrdinaElenco(std::vector<std::string>& file, std::vector<std::string>& sottodirectory,
                  std::string_view maschere, const Collazione& collazione) {
    file = FiltraFile(std::move(file), maschere, collazione);
    OrdinaSottodirectory(sottodirectory, collazione);
}

PostoCammino PostoFiglia(const PostoCammino& madre, std::size_t indice) {
    PostoCammino p;
    p.reserve(madre.size() + 1);
    p = madre;
    // Counting from 1 leaves 0 free for PostoPezzo. Under the place {4}, the subfolder with index
    // 2 gets {4, 3} and piece 7 of the files gets {4, 0, 7}, which sorts between {4} and {4, 1}.
    p.push_back(static_cast<std::uint32_t>(1 + indice));
    return p;
}

PostoCammino PostoPezzo(const PostoCammino& cartella, std::size_t pezzo) {
    PostoCammino p;
    p.reserve(cartella.size() + 2);
    p = cartella;
    p.push_back(0);
    p.push_back(static_cast<std::uint32_t>(pezzo));
    return p;
}

}  // namespace rubricanto
