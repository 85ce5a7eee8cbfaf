#pragma once

// Append-only byte storage in large blocks: the addresses it hands out stay
// valid until Svuota, and growing never copies what is already stored.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace rubricanto {

class Arena {
public:
    explicit Arena(std::size_t blocco = 1u << 20) : m_blocco(blocco) {}
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    Arena(Arena&&) noexcept = default;
    Arena& operator=(Arena&&) noexcept = default;

    // Reserves `n` bytes and returns their address.
    char* Riserva(std::size_t n);
    // Copies a text in and returns the stored copy.
    std::string_view Copia(std::string_view testo);
    void Svuota();
    // Takes over the blocks of `altra`, whose addresses stay valid; `altra`
    // is left empty.
    void Unisci(Arena&& altra);

private:
    struct Blocco {
        std::unique_ptr<char[]> dati;
        std::size_t capacita = 0;
        std::size_t usati = 0;
    };
    std::vector<Blocco> m_blocchi;
    std::size_t m_blocco;
};

}  // namespace rubricanto
