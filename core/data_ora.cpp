#include "core/data_ora.h"

#include "core/testo.h"

#include <cstdio>

namespace rubricanto {

namespace {

void DueCifre(std::string& out, int n) {
    out += static_cast<char>('0' + (n / 10) % 10);
    out += static_cast<char>('0' + n % 10);
}

void Anno(std::string& out, std::int64_t anno) {
    // Every real stamp's year has four digits: written without the cost of
    // a format string, once per record.
    if (anno >= 0 && anno <= 9999) {
        const int a = static_cast<int>(anno);
        DueCifre(out, a / 100);
        DueCifre(out, a % 100);
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04lld", static_cast<long long>(anno));
    out += buffer;
}

// The decimal digits of `n`, in `cifre` (room for 20); returns how many.
int Cifre(std::uint64_t n, char* cifre) {
    char rovescio[20];
    int k = 0;
    do {
        rovescio[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (int i = 0; i < k; ++i) cifre[i] = rovescio[k - 1 - i];
    return k;
}

void AccodaCifre(std::string& out, const char* cifre, int n, const std::string& separatoreMigliaia) {
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separatoreMigliaia;
        out += cifre[i];
    }
}

}  // namespace

void AccodaDimensione(std::string& out, std::uint64_t byte, const std::string& separatoreMigliaia) {
    char cifre[24];
    const int n = Cifre(byte, cifre);
    const auto gruppi = static_cast<std::size_t>((n - 1) / 3);
    const std::size_t caratteri = static_cast<std::size_t>(n) + gruppi * LunghezzaCaratteri(separatoreMigliaia);
    if (caratteri < 8) out.append(8 - caratteri, ' ');
    AccodaCifre(out, cifre, n, separatoreMigliaia);
}

std::string NumeroConMigliaia(std::uint64_t n, const std::string& separatoreMigliaia) {
    char cifre[24];
    std::string testo;
    AccodaCifre(testo, cifre, Cifre(n, cifre), separatoreMigliaia);
    return testo;
}

std::string FormattaDimensione(std::uint64_t byte, const std::string& separatoreMigliaia) {
    std::string testo;
    AccodaDimensione(testo, byte, separatoreMigliaia);
    return testo;
}

namespace {

// Once per record, into a text that keeps its room from one record to the
// next.
void AccodaData(std::string& r, const DataOra& d, const std::string& separatoreData,
                const std::string& separatoreOra) {
    DueCifre(r, d.giorno);
    r += separatoreData;
    DueCifre(r, d.mese);
    r += separatoreData;
    Anno(r, d.anno);
    r += ' ';
    DueCifre(r, d.ora);
    r += separatoreOra;
    DueCifre(r, d.minuti);
    r += separatoreOra;
    DueCifre(r, d.secondi);
}

std::string FormattaData(const DataOra& d, const std::string& separatoreData, const std::string& separatoreOra) {
    std::string r;
    r.reserve(20);
    AccodaData(r, d, separatoreData, separatoreOra);
    return r;
}

const std::string kSeparatoreOraFile = ":";

}  // namespace

std::string FormattaDataFile(const DataOra& d, const std::string& separatoreData) {
    return FormattaData(d, separatoreData, kSeparatoreOraFile);
}

void AccodaDataFile(std::string& out, const DataOra& d, const std::string& separatoreData) {
    AccodaData(out, d, separatoreData, kSeparatoreOraFile);
}

std::string FormattaDataCreazione(const DataOra& d, const Locale& locale) {
    return FormattaData(d, locale.SeparatoreData(), locale.SeparatoreOra());
}

DataOra ScomponiIstante(std::int64_t istante, std::int64_t scostamento) {
    const std::int64_t t = istante + scostamento;
    std::int64_t giorni = t / 86400;
    std::int64_t resto = t % 86400;
    if (resto < 0) {
        resto += 86400;
        --giorni;
    }
    // Civil date from a day count (proleptic Gregorian calendar).
    const std::int64_t z = giorni + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t giorno = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t mese = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t anno = yoe + era * 400 + (mese <= 2 ? 1 : 0);
    DataOra d;
    d.anno = anno;
    d.mese = static_cast<int>(mese);
    d.giorno = static_cast<int>(giorno);
    d.ora = static_cast<int>(resto / 3600);
    d.minuti = static_cast<int>((resto / 60) % 60);
    d.secondi = static_cast<int>(resto % 60);
    return d;
}

}  // namespace rubricanto
