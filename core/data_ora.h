#pragma once

// Printing of sizes and time stamps.

#include "core/orologio_locale.h"

#include <cstdint>
#include <string>

namespace rubricanto {

// `n` with the thousands separator between groups of three digits.
std::string NumeroConMigliaia(std::uint64_t n, const std::string& separatoreMigliaia);

// Size in bytes with the thousands separator between groups of three
// digits, right-aligned in a field of at least 8 characters.
std::string FormattaDimensione(std::uint64_t byte, const std::string& separatoreMigliaia);
// The same text appended to `out`, which keeps its room from one call to
// the next.
void AccodaDimensione(std::string& out, std::uint64_t byte, const std::string& separatoreMigliaia);

// "dd/mm/yyyy hh:nn:ss" of a record: the date separator from the locale,
// the time always with ':'.
std::string FormattaDataFile(const DataOra& d, const std::string& separatoreData);
void AccodaDataFile(std::string& out, const DataOra& d, const std::string& separatoreData);

// "dd/mm/yyyy hh:nn:ss" of FASE0_DATACREAZIONE: date and time separators
// both from the locale.
std::string FormattaDataCreazione(const DataOra& d, const Locale& locale);

// Broken-down time of a moment, given its offset from UTC in seconds.
DataOra ScomponiIstante(std::int64_t istante, std::int64_t scostamento);

}  // namespace rubricanto
