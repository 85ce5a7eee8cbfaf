#pragma once

// The walk's order, decided here once for whoever reads the tree: the
// files of a folder filtered by the masks and sorted, its subfolders
// sorted, and the folders taken depth first: the start folder, its files,
// then each subfolder in order, walked whole before the next one.

#include "core/collazione.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rubricanto {

// ---- The order of a folder's names ----------------------------------------------

// Sorts texts case-insensitively by the locale, ties by their bytes.
void OrdinaTesti(std::vector<std::string>& testi, const Collazione& collazione);

// Sorts the subfolder names of a listing in the order the walk visits them:
// as the texts "[" + name + "]", so a name that begins another one followed
// by a blank or punctuation ("Rock" and "Rock 2") comes after it.
void OrdinaSottodirectory(std::vector<std::string>& nomi, const Collazione& collazione);

// The file names of a listing that match the mask list ("*.mp3;*.wav;"):
// one entry per match of every pattern, sorted.
std::vector<std::string> FiltraFile(const std::vector<std::string>& file, std::string_view maschere,
                                    const Collazione& collazione);
// The same, taking the names it keeps out of `file`.
std::vector<std::string> FiltraFile(std::vector<std::string>&& file, std::string_view maschere,
                                    const Collazione& collazione);

// A raw listing made into the walk's: `file` filtered by the masks and
// sorted, `sottodirectory` sorted.
void OrdinaElenco(std::vector<std::string>& file, std::vector<std::string>& sottodirectory,
                  std::string_view maschere, const Collazione& collazione);

// ---- The order of the folders ------------------------------------------------------

// How deep below the start folder the walk goes: deeper than any path the
// system can name (each level takes two bytes at least, and a path at most
// 4096), so that only a file system that names endless paths (a loop, a
// tree made to be endless) meets it, and the walk ends there rather than
// filling the memory. Folders below it are left out, and said.
inline constexpr std::size_t kProfonditaMassima = 4096;

// A folder's place in the walk's order: the positions (from 1) of the
// folders that lead to it in their parents' sorted listings; the start
// folder's place is empty. Comparing two places as sequences orders the
// folders as the walk takes them. A folder's files come right after the
// folder and before its first subfolder: the place of a piece of them is
// the folder's place, then 0, then the piece's number.
using PostoCammino = std::vector<std::uint32_t>;

PostoCammino PostoFiglia(const PostoCammino& madre, std::size_t indice);
PostoCammino PostoPezzo(const PostoCammino& cartella, std::size_t pezzo);

// The walk's cursor: which folder the walk takes next. `Cartella` is what
// the reader keeps of a folder it gave the walk; the cursor only holds
// pointers to them, from Presa until it hands them back as left.
template <class Cartella>
class CursoreCammino {
public:
    explicit CursoreCammino(bool sottodirectory) : m_sottodirectory(sottodirectory) {}

    // The next folder: the start folder (madre null) first, then subfolder
    // `indice` of `madre`. False when the walk is over. Before that, every
    // folder the walk has left (its files and every folder below it done)
    // goes to `lascia`, deepest first.
    struct Passo {
        Cartella* madre = nullptr;
        std::size_t indice = 0;
    };
    template <class Lascia>
    bool Prossima(Passo& passo, Lascia&& lascia) {
        if (!m_iniziato) {
            m_iniziato = true;
            passo = Passo{};
            return true;
        }
        while (!m_pila.empty()) {
            Livello& l = m_pila.back();
            if (m_sottodirectory && l.prossima < l.sottocartelle) {
                passo = Passo{l.cartella, l.prossima++};
                return true;
            }
            Cartella* lasciata = l.cartella;
            m_pila.pop_back();
            lascia(lasciata);
        }
        return false;
    }

    // The folder the last Prossima named was taken: it has `sottocartelle`
    // subfolders. Returns how many of them the walk will enter: none below
    // kProfonditaMassima.
    std::size_t Presa(Cartella* cartella, std::size_t sottocartelle) {
        if (m_pila.size() >= kProfonditaMassima) sottocartelle = 0;
        m_pila.push_back({cartella, sottocartelle, 0});
        return sottocartelle;
    }

    // How deep the folder taken last lies below the start folder (0 for it).
    std::size_t Profondita() const { return m_pila.empty() ? 0 : m_pila.size() - 1; }

private:
    struct Livello {
        Cartella* cartella;
        std::size_t sottocartelle;
        std::size_t prossima;
    };
    const bool m_sottodirectory;  // without it the start folder is the whole walk
    bool m_iniziato = false;
    std::vector<Livello> m_pila;  // the folders the walk is in, the start folder first
};

}  // namespace rubricanto
