// The main of every GoogleTest program here: GoogleTest's own, but with
// the exit status CTest reads. A test that cannot run on this machine (it
// lacks root, a mount namespace, FUSE) skips (GTEST_SKIP) with the reason;
// a run in which any test was skipped and none failed then ends with 77,
// which CTest shows as skipped (SKIP_RETURN_CODE), never as passed, after
// one line per skipped test saying what it lacked. A run that found no test
// to run (a --gtest_filter naming a test that is no longer there) fails.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kSaltato = 77;

// The first line of the reason a skipped test gave.
std::string Motivo(const ::testing::TestResult& risultato) {
    for (int i = 0; i < risultato.total_part_count(); ++i) {
        const ::testing::TestPartResult& parte = risultato.GetTestPartResult(i);
        if (!parte.skipped()) continue;
        const std::string testo = parte.message();
        const std::string riga = testo.substr(0, testo.find('\n'));
        if (!riga.empty()) return riga;
    }
    return "no reason given";
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int esito = RUN_ALL_TESTS();
    if (esito != 0 || ::testing::GTEST_FLAG(list_tests)) return esito;
    const ::testing::UnitTest& prove = *::testing::UnitTest::GetInstance();
    if (prove.test_to_run_count() == 0) {
        std::fprintf(stderr, "FAIL: no test matches the filter \"%s\"\n", ::testing::GTEST_FLAG(filter).c_str());
        return 1;
    }
    if (prove.skipped_test_count() == 0) return 0;
    for (int s = 0; s < prove.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& gruppo = *prove.GetTestSuite(s);
        for (int t = 0; t < gruppo.total_test_count(); ++t) {
            const ::testing::TestInfo& prova = *gruppo.GetTestInfo(t);
            if (prova.should_run() && prova.result()->Skipped())
                std::printf("SKIP: %s.%s: %s\n", gruppo.name(), prova.name(), Motivo(*prova.result()).c_str());
        }
    }
    return kSaltato;
}
