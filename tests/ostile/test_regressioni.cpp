// Faults that the fuzz targets found, each kept here with its fix (the
// inputs themselves stay in fuzz/corpus/ as regression cases).

#include "batch_prova.h"
#include "controlli.h"

#include "core/impostazioni.h"

#include <gtest/gtest.h>

namespace rubricanto {
namespace {

// A carriage return inside a line of the settings file would put a line
// break into a value ("A value never contains a line break"), and from
// there into every line of the list (a separator "\r;").
TEST(Regressioni, ASettingsLineWithACarriageReturnInsideIsRefusedByItsNumber) {
    Impostazioni imp;
    const EsitoLettura e = CaricaImpostazioni("FASE1_DIRECTORY=/m\r\n# ok\r\nFASE4_SEPARATORE=\r;\r\n", imp);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.riga, 3);
    EXPECT_EQ(e.errore, "il valore contiene un ritorno a capo");
    EXPECT_FALSE(imp.Presente(chiavi::FASE4_SEPARATORE));

    // A CR LF line end is still just a line end.
    Impostazioni buone;
    EXPECT_TRUE(CaricaImpostazioni("FASE4_SEPARATORE=;\r\nFASE1_VOLUME=a\r", buone).ok);
    EXPECT_EQ(buone.Leggi(chiavi::FASE4_SEPARATORE), ";");
    EXPECT_EQ(buone.Leggi(chiavi::FASE1_VOLUME), "a");
}

}  // namespace
}  // namespace rubricanto
