#pragma once

// The created list: one text line per header, record and footer line. Each
// line also knows what it stands for: the header or the footer of the run
// that made it, or a record (the record itself, so its file is found
// whatever else the list holds), and the layout of that run, from which its
// cells are read without taking the line apart again.

#include "core/arena.h"
#include "core/elenco_file.h"
#include "core/forma_lista.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rubricanto {

enum class TipoRiga : std::uint8_t { Intestazione, Voce, Piede };

class ListaCreata {
public:
    ListaCreata() = default;
    ListaCreata(const ListaCreata&) = delete;
    ListaCreata& operator=(const ListaCreata&) = delete;

    // The lines that follow are one run's, laid out by `forma`, their
    // records in `elenco` (which is emptied only together with this list).
    void IniziaBlocco(const FormaLista& forma, const ElencoFile& elenco);
    void AggiungiIntestazione(std::string_view riga);
    // The footer, closing the run; `conta`: the records it counts.
    void AggiungiPiede(std::string_view riga, std::size_t conta);
    // A line of its own, standing for no record (one cell).
    void Aggiungi(std::string_view riga);
    // Room for one line per record of the run's `elenco`, in its order,
    // all empty and returned so that they can be filled (by several
    // threads, each line by one) before the list is read again; the bytes
    // they show are handed over with Adotta.
    std::string_view* PreparaVoci();
    void Adotta(Arena&& arena) { m_arena.Unisci(std::move(arena)); }

    std::size_t Conta() const { return m_righe.size(); }
    // The lines that stand for a file (a record), in every run the list holds.
    std::size_t ContaVoci() const;
    bool Vuota() const { return m_righe.empty(); }
    // The text of line i.
    std::string_view operator[](std::size_t i) const { return m_righe[i]; }
    TipoRiga Tipo(std::size_t i) const;
    // The record behind line i; false for a header, a footer or a line
    // that stands for none.
    bool Voce(std::size_t i, VistaVoce& voce) const;
    // The layout of the run that made line i.
    const FormaLista& Forma(std::size_t i) const;
    // The cells of line i: in a separated list (FormaLista::separata) the
    // header's names, the record's values as the line shows them, or the
    // footer's count and its empty cells; otherwise the whole line.
    void Celle(std::size_t i, std::vector<std::string>& celle) const;
    // The greatest number of cells a line of the list has.
    std::size_t MassimoCelle() const;
    // For each column c of `massimi`, raised to the length in characters of
    // cell c of every line of the separated blocks; no cell is made to
    // measure it.
    void LunghezzeCelle(std::vector<std::size_t>& massimi) const;

    void Svuota();

private:
    struct Blocco {
        std::size_t inizio = 0;  // its first line
        FormaLista forma;
        const ElencoFile* elenco = nullptr;
        bool conIntestazione = false;  // its first line is its header
        bool conPiede = false;         // it is closed by its footer, line `piede`
        std::size_t piede = 0;
        std::size_t conta = 0;         // what its footer counts
    };
    const Blocco& BloccoDi(std::size_t i) const;
    Blocco& Ultimo();

    Arena m_arena;
    std::vector<std::string_view> m_righe;
    // The record of each line, null for none (headers, footers, lines of
    // their own).
    std::vector<const char*> m_voci;
    std::vector<Blocco> m_blocchi;
};

}  // namespace rubricanto
