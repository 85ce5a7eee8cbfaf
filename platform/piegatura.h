#pragma once

// Texts folded for a search that ignores letter case and accents: each
// character decomposed (NFD), its marks dropped, its case folded (ICU's full
// folding, so "ß" reads "ss"), as UTF-8. Both what is searched and what is
// searched for are folded alike, and one is then found in the other byte for
// byte. Bytes that are not UTF-8 stay as they are.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rubricanto {

class Piegatura {
public:
    // The one table, made at its first use (from any thread) and kept.
    static const Piegatura& Comune();

    // `testo` folded, in place of what `piegato` held.
    void Piega(std::string_view testo, std::string& piegato) const;
    std::string Piega(std::string_view testo) const;

private:
    Piegatura();
    // What ICU makes of one character beyond the table.
    static void PiegaConIcu(char32_t carattere, std::string& piegato);

    // For every character up to U+FFFF: where its folded bytes start in
    // m_testi (the upper 24 bits) and how many they are (the lower 8).
    std::vector<std::uint32_t> m_posti;
    std::string m_testi;
};

}  // namespace rubricanto
