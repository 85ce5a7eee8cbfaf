// The POSIX listing: a stop or a signal is answered inside a folder's
// listing, as between files. On a share whose listing tells no entry's
// kind each entry is a round trip: the listing looks at the stop before
// every one it must ask about.

#include "platform/file_system_posix.h"
#include "platform/lettura_albero.h"

#include "support/finti.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace rubricanto {
namespace {

namespace fsys = std::filesystem;

class Cartella {
public:
    Cartella() {
        char modello[] = "/tmp/rubricanto-elenco-XXXXXX";
        percorso = mkdtemp(modello);
        percorso += '/';
    }
    ~Cartella() { fsys::remove_all(percorso); }
    std::string percorso;
};

// Symbolic links: kinds a listing never tells, so each one is looked at.
TEST(ElencaCartella, TheStopIsLookedAtBeforeEveryEntryWhoseKindMustBeAsked) {
    Cartella c;
    fsys::create_directory(c.percorso + "vera");
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(symlink("vera", (c.percorso + "link" + std::to_string(i)).c_str()), 0);
    std::vector<std::string> file, sottodirectory;
    std::vector<char> buffer;
    int chiesto = 0;
    const std::function<bool()> abbandonato = [&chiesto] { return ++chiesto == 5; };
    EXPECT_THROW(ElencaCartella(c.percorso, file, sottodirectory, buffer, abbandonato), CamminoAbbandonato);
    EXPECT_EQ(chiesto, 5);

    // Never stopped: the whole listing, and the stop was asked about each.
    chiesto = 0;
    file.clear();
    sottodirectory.clear();
    const int fd = ElencaCartella(c.percorso, file, sottodirectory, buffer, [&chiesto] { return ++chiesto < 0; });
    close(fd);
    EXPECT_EQ(sottodirectory, std::vector<std::string>{"vera"});  // links to folders are not followed
    EXPECT_GE(chiesto, 200);
}

// The file system's own listing passes the walk's giving up on.
TEST(ElencaCartella, TheFileSystemsListingEndsOnceTheWalkIsGivenUp) {
    Cartella c;
    for (int i = 0; i < 50; ++i) ASSERT_EQ(symlink("nessuno", (c.percorso + "l" + std::to_string(i)).c_str()), 0);
    PosixFileSystem posix;
    std::vector<std::string> file, sottodirectory;
    EXPECT_THROW(posix.Elenca(c.percorso, file, sottodirectory, [] { return true; }), CamminoAbbandonato);
    EXPECT_NO_THROW(posix.Elenca(c.percorso, file, sottodirectory, [] { return false; }));
    EXPECT_TRUE(file.empty());  // dangling links are left out
}

}  // namespace
}  // namespace rubricanto
