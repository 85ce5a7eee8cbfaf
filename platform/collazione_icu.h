#pragma once

// The collation of the user's locale, by ICU.

#include "core/collazione.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace rubricanto {

// ICU collation of the user's LC_COLLATE locale, ignoring letter case
// (secondary strength: accents still count).
class CollazioneIcu : public Collazione {
public:
    // `locale` as an ICU or POSIX name ("it_IT.UTF-8"); empty: the user's.
    explicit CollazioneIcu(const std::string& locale = {});
    ~CollazioneIcu() override;
    CollazioneIcu(const CollazioneIcu&) = delete;
    CollazioneIcu& operator=(const CollazioneIcu&) = delete;

    bool Chiave(std::string_view testo, std::size_t massimo, std::string& chiave) const override;
    int Confronta(std::string_view a, std::string_view b) const override;
    char32_t Ripiega(char32_t c) const override;
    // An ICU collator serves one thread at a time: another thread gets a clone.
    std::unique_ptr<Collazione> PerAltroThread() const override;

    // The POSIX locale name as ICU wants it ("it_IT.UTF-8@euro" -> "it_IT").
    static std::string NomeIcu(const std::string& posix);
    // The collation locale named by the environment.
    static std::string LocaleAmbiente();

private:
    explicit CollazioneIcu(UCollator* collatore) : m_collatore(collatore) {}
    UCollator* m_collatore = nullptr;
};

}  // namespace rubricanto
