// The fast collation sort against a plain reference sort, and the events it
// lets run on long lists.

#include "core/formattazione.h"
#include "core/piano_giro.h"
#include "core/ordinamento.h"
#include "platform/collazione_icu.h"
#include "support/finti.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rubricanto {
namespace {

void ControllaControRiferimento(const Collazione& collazione) {
    // Long lists go by sort keys, a folder's few names by comparisons alone:
    // both must give the reference order.
    for (const std::size_t n : {3000, 65, 64, 7}) {
        const auto testi = test::TestiDifficili(n);
        const std::vector<std::string_view> viste(testi.begin(), testi.end());
        const auto ordine = OrdineCollazione(viste, collazione);

        std::vector<std::uint32_t> atteso(testi.size());
        for (std::uint32_t i = 0; i < atteso.size(); ++i) atteso[i] = i;
        std::stable_sort(atteso.begin(), atteso.end(), [&](std::uint32_t a, std::uint32_t b) {
            return ConfrontaTesti(testi[a], testi[b], collazione) < 0;
        });
        EXPECT_EQ(ordine, atteso) << n << " texts";
    }
}

TEST(Ordinamento, AgreesWithAPlainSortUnderTheSimpleCollation) { ControllaControRiferimento(test::CollazioneSemplice()); }

TEST(Ordinamento, AgreesWithAPlainSortUnderIcu) { ControllaControRiferimento(CollazioneIcu("it_IT")); }

TEST(Ordinamento, ALongSortedListDropsIdenticalRecordsAndKeepsItsOrder) {
    test::MondoFinto mondo;
    Archivio archivio;
    archivio.elencoFile.ImpostaOrdinato(true, &mondo.collazione);
    for (const auto& t : test::TestiDifficili(20000)) {
        VoceFile v;
        v.Campo(CampoNome) = t;
        v.Campo(CampoPercorso) = "/m/";
        archivio.elencoFile.Aggiungi(v);
    }
    archivio.elencoFile.Consolida();
    const std::size_t n = archivio.elencoFile.Conta();
    EXPECT_LT(n, 20000u);  // identical records were dropped
    for (std::size_t i = 1; i < n; ++i)
        ASSERT_LT(ConfrontaTesti(archivio.elencoFile[i - 1].Riga(), archivio.elencoFile[i].Riga(), mondo.collazione), 0);

    archivio.impostazioni.Scrivi(chiavi::FASE3_CONTENUTI, " Nome file;");
    archivio.impostazioni.Scrivi(chiavi::FASE3_LUNGHEZZA, "Variabile");
    EXPECT_TRUE(FormattaLista(archivio, LeggiPiano(archivio.impostazioni).forma, mondo.messaggi));
    EXPECT_EQ(archivio.listaCreata.Conta(), n);
}

TEST(Ordinamento, SortingKeepsTheIdenticalRecordsPresentAndDropsNewOnes) {
    test::MondoFinto mondo;
    ElencoFile elenco;
    const auto voce = [](const char* nome) {
        VoceFile v;
        v.Campo(CampoNome) = nome;
        v.Campo(CampoPercorso) = "/m/";
        return v;
    };
    // Added unsorted, two identical records stay when sorting is turned on.
    for (const char* nome : {"b", "a", "b"}) elenco.Aggiungi(voce(nome));
    elenco.ImpostaOrdinato(true, &mondo.collazione);
    ASSERT_EQ(elenco.Conta(), 3u);
    // Added sorted: a record identical to one present, or to another new one, is not.
    for (const char* nome : {"b", "c", "a", "c"}) elenco.Aggiungi(voce(nome));
    EXPECT_EQ(elenco.InAttesa(), 4u);
    elenco.Consolida();
    EXPECT_EQ(elenco.InAttesa(), 0u);
    std::vector<std::string> nomi;
    for (std::size_t i = 0; i < elenco.Conta(); ++i) nomi.emplace_back(elenco[i].Campo(CampoNome));
    EXPECT_EQ(nomi, (std::vector<std::string>{"a", "b", "b", "c"}));
}

}  // namespace
}  // namespace rubricanto
