#pragma once

// The order of texts: case-insensitive and by the locale.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rubricanto {

// Case-insensitive, locale-aware ordering of texts.
class Collazione {
public:
    virtual ~Collazione() = default;

    // Puts in `chiave` at most `massimo` bytes of the binary sort key of
    // `testo`; comparing two keys byte by byte (a proper prefix is smaller)
    // orders the texts as Confronta does. Returns true when the key is
    // complete, false when it was cut at `massimo` bytes.
    virtual bool Chiave(std::string_view testo, std::size_t massimo, std::string& chiave) const = 0;

    // Three-way comparison; 0 means equal apart from letter case.
    virtual int Confronta(std::string_view a, std::string_view b) const = 0;

    // Simple case folding of one character, used by wildcard matching.
    virtual char32_t Ripiega(char32_t c) const;

    // A copy for another thread, to be used there while this one is used
    // here; null when this object may itself be used by several threads at
    // once (the default: a collation that keeps no state).
    virtual std::unique_ptr<Collazione> PerAltroThread() const { return nullptr; }
};

}  // namespace rubricanto
