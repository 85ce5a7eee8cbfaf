#pragma once

// The user's locale, clock and folders, read from the system.

#include "core/orologio_locale.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace rubricanto {

// The separators of the user's locale (LC_NUMERIC and LC_TIME, as the
// environment names them); the C locale's when that locale is missing.
class LocaleUtente : public Locale {
public:
    LocaleUtente();
    std::string SeparatoreMigliaia() const override { return m_migliaia; }
    std::string SeparatoreData() const override { return m_data; }
    std::string SeparatoreOra() const override { return m_ora; }

    // The separator between the first two fields of a strftime pattern
    // ("%d/%m/%Y" gives "/"); `riserva` when there is none.
    static std::string SeparatoreDaFormato(const std::string& formato, const std::string& riserva);

private:
    std::string m_migliaia;
    std::string m_data = "/";
    std::string m_ora = ":";
};

// Local time from the system's time zone, read once. Offsets are kept per
// quarter of an hour, so converting a million stamps costs little.
class OrologioSistema : public Orologio {
public:
    OrologioSistema();
    std::int64_t Adesso() const override;
    DataOra OraLocale(std::int64_t istante) const override;

private:
    std::int64_t Scostamento(std::int64_t istante) const;

    struct Voce {
        std::int64_t quarto = INT64_MIN;
        std::int64_t scostamento = 0;
        bool uniforme = false;
    };
    mutable std::array<Voce, 256> m_cache{};
};

// The user's home folder and the process's working directory.
std::string CartellaHome();
std::string DirectoryCorrente();

}  // namespace rubricanto
