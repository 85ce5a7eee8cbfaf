// rubricanto-batch over the hostile tree: all five output kinds, checked
// as a reader of each would check them.

#include "albero_ostile.h"
#include "batch_prova.h"
#include "controlli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace rubricanto {
namespace {

using test::AlberoOstile;
using test::EsitoBatch;

class BatchOstile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_cartella = new test::CartellaTemporanea;
        s_albero = new AlberoOstile(test::CreaAlberoOstile(s_cartella->Percorso(), {}));
        s_impostazioni = s_cartella->Percorso() + "impostazioni.txt";
        test::ScriviFile(s_impostazioni, test::ImpostazioniOstili(s_albero->radice));
    }
    static void TearDownTestSuite() {
        delete s_albero;
        delete s_cartella;
    }

    EsitoBatch Esegui(std::vector<std::string> argomenti) {
        argomenti.insert(argomenti.begin(), s_impostazioni);
        return test::EseguiBatch(argomenti, s_cartella->Percorso());
    }
    std::string Salva(const std::string& tipo, const std::string& nome, std::vector<std::string> altro = {}) {
        const std::string percorso = s_cartella->Percorso() + nome;
        std::vector<std::string> argomenti = {"--save", tipo, percorso, "--yes"};
        argomenti.insert(argomenti.end(), altro.begin(), altro.end());
        const EsitoBatch e = Esegui(argomenti);
        EXPECT_EQ(e.stato, 0) << e.errori;
        EXPECT_EQ(e.errori, "Salvataggio effettuato.\n");
        return test::LeggiTutto(percorso);
    }

    static std::multiset<std::string> PercorsiAttesi() {
        std::multiset<std::string> r;
        for (const auto& f : s_albero->Attesi(true)) r.insert(f.directory + f.nome);
        return r;
    }

    static test::CartellaTemporanea* s_cartella;
    static AlberoOstile* s_albero;
    static std::string s_impostazioni;
};

test::CartellaTemporanea* BatchOstile::s_cartella = nullptr;
AlberoOstile* BatchOstile::s_albero = nullptr;
std::string BatchOstile::s_impostazioni;

TEST_F(BatchOstile, TextAndAppendHoldEveryRecordOneLineEach) {
    const std::string testo = Salva("text", "lista.txt");
    bool completo = false;
    const auto righe = test::RigheCrLf(testo, completo);
    EXPECT_TRUE(completo);
    const auto attesi = s_albero->Attesi(true);
    ASSERT_EQ(righe.size(), attesi.size() + 2);
    std::multiset<std::string> nomi;
    std::multiset<std::string> nomiAttesi;
    for (std::size_t i = 1; i + 1 < righe.size(); ++i) {
        EXPECT_EQ(std::count(righe[i].begin(), righe[i].end(), '\t'), 10) << righe[i];
        nomi.insert(righe[i].substr(0, righe[i].find('\t')));
    }
    for (const auto& f : attesi) nomiAttesi.insert(f.mostrato);
    EXPECT_EQ(nomi, nomiAttesi);
    EXPECT_EQ(righe.back(), "TOT = " + std::to_string(attesi.size()) + std::string(10, '\t'));

    // Without --save the same bytes go to standard output.
    const EsitoBatch e = Esegui({});
    EXPECT_EQ(e.stato, 0) << e.errori;
    EXPECT_EQ(e.uscita, testo);

    // Appending keeps every earlier byte before the end-of-file mark.
    struct Caso {
        std::string prima;
        std::string tenuto;
    };
    const std::vector<Caso> casi = {
        {"vecchia lista\r\n", "vecchia lista\r\n"},
        {"senza a capo", "senza a capo"},
        {"vecchia\r\n\x1a", "vecchia\r\n"},
        {std::string(500, 'v') + "\x1a" + std::string(127, 'w'), std::string(500, 'v')},
        // The mark beyond the last 128 bytes. (Built by append: "\x1a" + std::string
        // makes GCC 12 at -O3 warn of an overlapping copy that is not there.)
        {std::string(1, '\x1a').append(200, 'v'), std::string(1, '\x1a').append(200, 'v')},
        {"", ""},
    };
    for (const auto& c : casi) {
        const std::string percorso = s_cartella->Percorso() + "vecchia.txt";
        test::ScriviFile(percorso, c.prima);
        const EsitoBatch a = Esegui({"--save", "append", percorso});
        EXPECT_EQ(a.stato, 0) << a.errori;
        EXPECT_EQ(test::LeggiTutto(percorso), c.tenuto + testo + "\r\n") << c.prima.size();
    }
}

TEST_F(BatchOstile, TheAlphabeticalListHoldsEveryRecordToo) {
    const EsitoBatch e = Esegui({"--set", "FASE2_ORDINAMENTO=Alfabetico"});
    ASSERT_EQ(e.stato, 0) << e.errori;
    bool completo = false;
    const auto righe = test::RigheCrLf(e.uscita, completo);
    EXPECT_TRUE(completo);
    EXPECT_EQ(righe.size(), s_albero->Attesi(true).size() + 2);
}

TEST_F(BatchOstile, HtmlPagesAreValidAndEveryLinkOpensItsFile) {
    struct Caso {
        const char* tipo;
        const char* link;  // nullptr: none given
        const char* separatore;
    };
    const Caso casi[] = {
        {"html", nullptr, "#9"},       {"html-links", nullptr, "#9"}, {"html-links", "Nome file", "#9"},
        {"html-links", "Percorso", "&"}, {"html-links", nullptr, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + " " + (c.link ? c.link : "[APRI]") + " sep \"" + c.separatore + "\"");
        std::vector<std::string> altro = {"--set", std::string("FASE4_SEPARATORE=") + c.separatore};
        if (c.link != nullptr) altro.insert(altro.end(), {"--link", c.link});
        const std::string pagina = Salva(c.tipo, "lista.htm", altro);
        EXPECT_TRUE(test::Utf8Corretto(pagina));
        const test::PaginaHtml p = test::LeggiHtml(pagina);
        ASSERT_TRUE(p.letta);
        EXPECT_TRUE(p.errori.empty()) << p.errori.front();
        EXPECT_EQ(p.righeTabella, static_cast<int>(s_albero->Attesi(true).size() + 2));
        if (std::string_view(c.tipo) == "html") {
            EXPECT_TRUE(p.link.empty());
            continue;
        }
        std::multiset<std::string> destinazioni;
        std::multiset<std::string> testi;
        for (const auto& l : p.link) {
            const std::string d = test::DecodificaPercento(l.href);
            EXPECT_TRUE(test::FileRegolare(d)) << l.href;
            destinazioni.insert(d);
            testi.insert(l.testo);
        }
        EXPECT_EQ(destinazioni, PercorsiAttesi());
        if (c.link != nullptr && std::string_view(c.link) == "Nome file") {
            std::multiset<std::string> nomi;
            for (const auto& f : s_albero->Attesi(true)) nomi.insert(test::ComeHtml(f.mostrato));
            EXPECT_EQ(testi, nomi);
        }
    }
}

TEST_F(BatchOstile, TheXmlDocumentIsWellFormedAndHoldsEveryRecord) {
    const std::string documento = Salva("xml", "lista.xml");
    EXPECT_TRUE(test::Utf8Corretto(documento));
    const test::DocumentoXml d = test::LeggiXml(documento);
    ASSERT_TRUE(d.letto) << (d.errori.empty() ? "" : d.errori.front());
    EXPECT_TRUE(d.errori.empty()) << d.errori.front();
    EXPECT_EQ(d.radice, "rubricanto_filelist");
    EXPECT_EQ(d.item.size(), s_albero->Attesi(true).size());
    // Every line of the document is an element line or an empty one.
    bool completo = false;
    for (const auto& riga : test::RigheCrLf(documento, completo))
        EXPECT_TRUE(riga.empty() || (riga.front() == '<' && riga.back() == '>')) << riga;
    EXPECT_TRUE(completo);
}

}  // namespace
}  // namespace rubricanto
