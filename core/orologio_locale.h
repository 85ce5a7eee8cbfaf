#pragma once

// The clock and the locale: the present moment, local time, and the
// separators the user's locale prints numbers and dates with.

#include <chrono>
#include <cstdint>
#include <string>

namespace rubricanto {

struct DataOra {
    std::int64_t anno = 1970;  // any year a 64-bit stamp can name
    int mese = 1;
    int giorno = 1;
    int ora = 0;
    int minuti = 0;
    int secondi = 0;
};

class Orologio {
public:
    virtual ~Orologio() = default;
    virtual std::int64_t Adesso() const = 0;                  // seconds since the epoch
    virtual DataOra OraLocale(std::int64_t istante) const = 0;  // local broken-down time
    // A clock that only moves forward, whatever is done to the date, for
    // the time a walk has taken so far.
    virtual std::chrono::milliseconds Monotono() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};

// The user's locale: separators used when printing numbers and dates.
class Locale {
public:
    virtual ~Locale() = default;
    virtual std::string SeparatoreMigliaia() const = 0;
    virtual std::string SeparatoreData() const = 0;
    virtual std::string SeparatoreOra() const = 0;
};

}  // namespace rubricanto
