// The volumes the drive list offers: the system's mount table, and the
// shares the desktop keeps open through its FUSE bridges (GNOME's gvfs,
// KDE's kio-fuse), read from fixture folders laid out as theirs are; a
// label read as udev lists it; a mount that does not answer must not hold
// the list.

#include "platform/volumi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>
#include <unistd.h>

namespace rubricanto {
namespace {

namespace fs = std::filesystem;

// Turns the kind into a word so that a failed comparison prints something readable. The switch has
// no default, which lets a compiler that checks enums warn when a kind is added; the "?" after it
// serves values outside the cases above.
const char* NomeTipo(Volume::Tipo t) {
    switch (t) {
        case Volume::Tipo::Fisso: return "fisso";
        case Volume::Tipo::Rimovibile: return "rimovibile";
        case Volume::Tipo::Ottico: return "ottico";
        case Volume::Tipo::Rete: return "rete";
        case Volume::Tipo::Ram: return "ram";
    }
    return "?";
}

// Takes its own copy and sorts it by mount point, byte by byte, so the expectations below do not
// depend on the order in which folders are listed: "sftp:..." comes before "smb-share:..." because
// 'f' is less than 'm'.
std::vector<Volume> Ordinati(std::vector<Volume> v) {
    std::sort(v.begin(), v.end(), [](const Volume& a, const Volume& b) { return a.puntoMontaggio < b.puntoMontaggio; });
    return v;
}

// A folder of the test's own, removed at the end.
struct Cartella {
    Cartella() {
        std::string modello = (fs::temp_directory_path() / "rubricanto-volumi-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and the name is
        // copied into percorso after the call has filled it in.
        percorso = ::mkdtemp(modello.data()) ? modello : std::string();
    }
    ~Cartella() {
        // With an error code remove_all reports a file system error instead of throwing it; an
        // exception leaving a destructor would end the whole test program.
        std::error_code e;
        fs::remove_all(percorso, e);
    }
    // Paths are relative to the folder. Missing parents are made too, so one nested entry lays out
    // a whole chain, and entries that share parents do not clash. It changes the disk and not the
    // object, hence const.
    void Crea(std::initializer_list<std::string> cartelle) const {
        for (const std::string& c : cartelle) fs::create_directories(percorso + '/' + c);
    }
    std::string percorso;
};

TEST(Volumi, TheMountTable) {
    // Lines as the kernel writes them: optional fields before the "-",
    // blanks escaped in octal, and a line cut short that is left out.
    const std::string tabella =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 0:35 / /media/mario/La\\040mia\\040chiavetta rw shared:20 master:3 - vfat /dev/sdb1 rw\n"
        "41 22 0:36 / /run/user/1000/gvfs rw,nosuid,nodev - fuse.gvfsd-fuse gvfsd-fuse rw,user_id=1000\n"
        "42 22 0:37 / /mnt/nas rw - nfs4 nas:/export/musica rw\n"
        "43 22 0:38 / /rotta rw\n"
        "\n";
    const std::vector<Montaggio> m = LeggiMontaggi(tabella);
    // Six lines give four mounts: the one for /rotta has no "-" with a type and source after it,
    // and the last is empty.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].punto, "/");
    EXPECT_EQ(m[0].tipo, "ext4");
    // The doubled backslash puts the four characters \040 in the table; octal 40 is 32, a blank.
    // This line also has two optional fields where the first has one and the others none, so type
    // and source must be found from the "-" and not by counting fields.
    EXPECT_EQ(m[1].punto, "/media/mario/La mia chiavetta");
    EXPECT_EQ(m[1].sorgente, "/dev/sdb1");
    EXPECT_EQ(m[2].tipo, "fuse.gvfsd-fuse");
    EXPECT_EQ(PonteDi(m[2]), Ponte::Gvfs);
    EXPECT_EQ(m[3].sorgente, "nas:/export/musica");
    EXPECT_EQ(PonteDi(m[3]), Ponte::Nessuno);
    // With the bare type "fuse" and no source, the folder's name is what tells this bridge; the
    // next line has the same path with the full type.
    EXPECT_EQ(PonteDi({"/run/user/1000/kio-fuse-AbCdEf", "fuse", {}}), Ponte::KioFuse);
    EXPECT_EQ(PonteDi({"/run/user/1000/kio-fuse-AbCdEf", "fuse.kio-fuse", {}}), Ponte::KioFuse);
}

TEST(Volumi, TheNamesOfGvfsShares) {
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* connessione;
        const char* etichetta;
    };
    // A name is a scheme, a colon and key=value pairs parted by commas, with values
    // percent-escaped. The pairs must be split before unescaping: %5Busb%3A001%2C007%5D holds an
    // escaped comma and has to come out whole as [usb:001,007]. ssl=true turns dav into davs, a
    // share's domain and user are left out of its connection, and an unknown scheme keeps its raw
    // name as a network volume.
    const Caso casi[] = {
        {"smb-share:server=nas,share=musica", "rete", "//nas/musica", ""},
        {"smb-share:domain=CASA,server=NAS.local,share=Musica,user=mario", "rete", "//NAS.local/Musica", ""},
        {"smb-share:server=nas,share=la%20mia%20musica", "rete", "//nas/la mia musica", ""},
        {"sftp:host=nas,user=mario", "rete", "sftp://mario@nas", ""},
        {"sftp:host=192.168.1.20,port=2222", "rete", "sftp://192.168.1.20:2222", ""},
        {"ftp:host=ftp.example.org", "rete", "ftp://ftp.example.org", ""},
        {"dav:host=cloud.example.org,ssl=true,prefix=%2Fremote.php%2Fdav", "rete",
         "davs://cloud.example.org/remote.php/dav", ""},
        {"nfs:host=nas,prefix=%2Fexport%2Fmusica", "rete", "nfs://nas/export/musica", ""},
        {"afp-volume:host=mac.local,user=anna,volume=Musica", "rete", "afp://anna@mac.local/Musica", ""},
        {"mtp:host=SAMSUNG_Galaxy_R58M12345", "rimovibile", "", "SAMSUNG_Galaxy_R58M12345"},
        {"gphoto2:host=%5Busb%3A001%2C007%5D", "rimovibile", "", "[usb:001,007]"},
        {"qualcosa:chiave=valore", "rete", "qualcosa:chiave=valore", ""},
    };
    const std::string ponte = "/run/user/1000/gvfs";
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const Volume v = VolumeGvfs(ponte, c.nome);
        // The mount point keeps the name still escaped, since that is the folder on disk;
        // unescaping is for the connection and the label.
        EXPECT_EQ(v.puntoMontaggio, ponte + '/' + c.nome);
        EXPECT_STREQ(NomeTipo(v.tipo), c.tipo);
        EXPECT_EQ(v.connessione, c.connessione);
        EXPECT_EQ(v.etichetta, c.etichetta);
    }
}

TEST(Volumi, TheFoldersOfTheBridges) {
    const Cartella tmp;
    const std::string gvfs = tmp.percorso + "/run/user/1000/gvfs";
    const std::string kio = tmp.percorso + "/run/user/1000/kio-fuse-Xy12Ab";
    // The two bridges nest differently: gvfs has one folder per share, while kio-fuse has scheme,
    // then host, and for smb one level more for the share. Rock, Jazz and directory lie inside
    // shares and must not be listed.
    tmp.Crea({"run/user/1000/gvfs/smb-share:server=nas,share=musica/Rock", "run/user/1000/gvfs/sftp:host=nas,user=mario",
              "run/user/1000/kio-fuse-Xy12Ab/smb/mario@nas/musica/Jazz",
              "run/user/1000/kio-fuse-Xy12Ab/smb/mario@nas/foto",
              "run/user/1000/kio-fuse-Xy12Ab/ftp/user@server/directory", "run/user/1000/kio-fuse-Xy12Ab/sftp/nas"});
    // kio-fuse's own control file and gvfs's plain files are no shares.
    std::ofstream(kio + "/_control").put('x');
    std::ofstream(gvfs + "/un file").put('x');

    const auto g = Ordinati(CondivisioniGvfs(gvfs));
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].puntoMontaggio, gvfs + "/sftp:host=nas,user=mario");
    EXPECT_EQ(g[0].connessione, "sftp://mario@nas");
    EXPECT_EQ(g[1].connessione, "//nas/musica");
    EXPECT_EQ(g[1].tipo, Volume::Tipo::Rete);

    std::vector<std::string> testi;
    for (const Volume& v : Ordinati(CondivisioniKioFuse(kio))) {
        EXPECT_EQ(v.tipo, Volume::Tipo::Rete);
        // Cutting off the bridge's path removes the temporary folder's random name, so the texts
        // can be compared with fixed ones. The user in mario@nas stays in the path but not in the
        // smb connection.
        testi.push_back(v.puntoMontaggio.substr(kio.size()) + ' ' + v.connessione);
    }
    EXPECT_EQ(testi, (std::vector<std::string>{"/ftp/user@server ftp://user@server", "/sftp/nas sftp://nas",
                                               "/smb/mario@nas/foto //nas/foto", "/smb/mario@nas/musica //nas/musica"}));
    // A bridge folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(CondivisioniGvfs(tmp.percorso + "/nessuno").empty());
}

TEST(Volumi, ALabelAsUdevListsIt) {
    // udev names each link after the label, blanks and slashes escaped.
    const Cartella tmp;
    tmp.Crea({"by-label"});
    const std::string dispositivo = tmp.percorso + "/sdb1";
    std::ofstream(dispositivo).put('x');
    std::ofstream(tmp.percorso + "/sdc1").put('x');
    // A second link to another device, so that the label has to be chosen by where the link leads.
    // The targets are relative to by-label itself, not to the working directory.
    fs::create_symlink("../sdc1", tmp.percorso + "/by-label/ALTRO");
    fs::create_symlink("../sdb1", tmp.percorso + "/by-label/La\\x20mia\\x2fchiavetta");
    EXPECT_EQ(EtichettaDispositivo(dispositivo, tmp.percorso + "/by-label"), "La mia/chiavetta");
    // No link leads to sdd1, and in the next line the folder of links is absent: both give an
    // empty label.
    EXPECT_EQ(EtichettaDispositivo(tmp.percorso + "/sdd1", tmp.percorso + "/by-label"), "");
    EXPECT_EQ(EtichettaDispositivo(dispositivo, tmp.percorso + "/nessuna"), "");
}

TEST(Volumi, AMountThatDoesNotAnswerDoesNotHoldTheList) {
    const Cartella tmp;
    const std::string& t = tmp.percorso;
    const std::string gvfs = t + "/gvfs";
    tmp.Crea({"gvfs/smb-share:server=nas,share=musica", "dati", "nas"});
    const std::string tabella = t + "/mountinfo";
    // The temporary stream is closed at the end of this statement, so the table is complete on
    // disk before it is read.
    std::ofstream(tabella) << "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                              "23 22 0:5 / /proc rw - proc proc rw\n"
                              "24 22 0:6 / " + t + "/tmpfs rw - tmpfs tmpfs rw\n"
                              "25 22 8:2 / " + t + "/dati rw - ext4 /dev/sda2 rw\n"
                              "26 22 0:40 / " + t + "/nas rw - nfs4 nas:/export rw\n"
                              "27 22 0:41 / " + gvfs + " rw - fuse.gvfsd-fuse gvfsd-fuse rw\n";

    // The NFS mount hangs until the test ends; the bridge's shares are the
    // fixture's folders, looked at as ever; the disks answer at once with
    // their label.
    auto sblocca = std::make_shared<std::promise<void>>();
    // A shared future can be copied into the lambda and waited on there through a const copy,
    // which a plain future does not allow.
    std::shared_future<void> sbloccato = sblocca->get_future().share();
    // Held by a shared pointer that the lambda copies, so the promise lasts as long as the lambda
    // does, even if the hanging look outlives this scope.
    auto chiamato = std::make_shared<std::promise<std::thread::id>>();
    std::future<std::thread::id> daChi = chiamato->get_future();
    const std::string nas = t + "/nas";
    VolumiSistema volumi(
        tabella,
        [=](const Montaggio& m) {
            if (PonteDi(m) != Ponte::Nessuno) return VolumiSistema::Osserva(m);
            // Any mount that reaches this line would get a label and appear in the result, so the
            // absence of proc and tmpfs below shows that they were dropped before being looked at.
            if (m.punto != nas)
                return std::vector<Volume>{{m.punto, m.punto == "/" ? "Sistema" : "DATI", {}, Volume::Tipo::Fisso, true}};
            // Set before the wait, because the test asks for this id before it releases the look.
            // A promise takes one value: a second look at the same mount would throw here.
            chiamato->set_value(std::this_thread::get_id());
            sbloccato.wait();
            return std::vector<Volume>{};
        },
        std::chrono::milliseconds(300));

    // This must return while the NFS look is still blocked, since the release comes after it; if
    // it waited for that look, the test would hang rather than fail.
    const auto v = Ordinati(volumi.Volumi());
    // It was looked at, off this thread, and it is still hanging.
    EXPECT_NE(daChi.get(), std::this_thread::get_id());
    sblocca->set_value();
    std::vector<std::string> trovati;
    for (const Volume& x : v)
        trovati.push_back(x.puntoMontaggio + " [" + x.etichetta + "] " + x.connessione + ' ' + NomeTipo(x.tipo) + ' ' +
                          (x.pronto ? "pronto" : "no"));
    // Two blanks stand before "fisso" because the connection between them is empty. The gvfs mount
    // itself is not listed, its share is.
    EXPECT_EQ(trovati, (std::vector<std::string>{
                           "/ [Sistema]  fisso pronto",
                           t + "/dati [DATI]  fisso pronto",
                           gvfs + "/smb-share:server=nas,share=musica [] //nas/musica rete pronto",
                           // The hanging mount is offered, not ready, with its connection.
                           nas + " [] nas:/export rete no",
                       }));
}

// The result is the length of the matching mount point, or -1, so the deeper of two matches has
// the larger number: 10 for /media/usb against 1 for the root. A match must end at a whole folder
// name, which /media/usb2 does not, and a relative path does not match even the root.
TEST(Volumi, APathOnAVolume) {
    EXPECT_EQ(CorrispondenzaMontaggio("/home/mario", "/"), 1);
    EXPECT_EQ(CorrispondenzaMontaggio("/media/usb/Musica", "/media/usb"), 10);
    EXPECT_EQ(CorrispondenzaMontaggio("/media/usb", "/media/usb"), 10);
    EXPECT_EQ(CorrispondenzaMontaggio("/media/usb2/Musica", "/media/usb"), -1);
    EXPECT_EQ(CorrispondenzaMontaggio("relativo", "/"), -1);
}

}  // namespace
}  // namespace rubricanto
