// The volumes the drive list offers: the system's mount table, and the
// shares the desktop keeps open through its FUSE bridges (GNOME's gvfs,
// KDE's kio-fuse), read from fixture folders laid out as theirs are; a
// mount that does not answer must not hold the list.

#include "ui/Volumi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <future>
#include <memory>
#include <thread>

using rubricanto::ui::Volume;
namespace ui = rubricanto::ui;

namespace {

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

std::vector<Volume> Ordinati(std::vector<Volume> v) {
    std::sort(v.begin(), v.end(),
              [](const Volume& a, const Volume& b) { return a.puntoMontaggio < b.puntoMontaggio; });
    return v;
}

void Cartelle(const QString& radice, const QStringList& cartelle) {
    for (const QString& c : cartelle) QVERIFY2(QDir(radice).mkpath(c), qPrintable(c));
}

}  // namespace

class TestVolumi : public QObject {
    Q_OBJECT

private slots:
    void LaTabellaDeiMontaggi();
    void NomiDelleCondivisioniGvfs_data();
    void NomiDelleCondivisioniGvfs();
    void CartelleDeiPonti();
    void UnMontaggioCheNonRispondeNonFermaLElenco();
};

void TestVolumi::LaTabellaDeiMontaggi() {
    // Lines as the kernel writes them: optional fields before the "-",
    // blanks escaped in octal, and a line cut short that is left out.
    const QByteArray tabella =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 0:35 / /media/mario/La\\040mia\\040chiavetta rw shared:20 master:3 - vfat /dev/sdb1 rw\n"
        "41 22 0:36 / /run/user/1000/gvfs rw,nosuid,nodev - fuse.gvfsd-fuse gvfsd-fuse rw,user_id=1000\n"
        "42 22 0:37 / /mnt/nas rw - nfs4 nas:/export/musica rw\n"
        "43 22 0:38 / /rotta rw\n"
        "\n";
    const std::vector<ui::Montaggio> m = ui::LeggiMontaggi(tabella);
    QCOMPARE(m.size(), std::size_t{4});
    QCOMPARE(m[0].punto, QStringLiteral("/"));
    QCOMPARE(m[0].tipo, QStringLiteral("ext4"));
    QCOMPARE(m[1].punto, QStringLiteral("/media/mario/La mia chiavetta"));
    QCOMPARE(m[1].sorgente, QStringLiteral("/dev/sdb1"));
    QCOMPARE(m[2].tipo, QStringLiteral("fuse.gvfsd-fuse"));
    QCOMPARE(ui::PonteDi(m[2]), ui::Ponte::Gvfs);
    QCOMPARE(m[3].sorgente, QStringLiteral("nas:/export/musica"));
    QCOMPARE(ui::PonteDi(m[3]), ui::Ponte::Nessuno);
    QCOMPARE(ui::PonteDi({QStringLiteral("/run/user/1000/kio-fuse-AbCdEf"), QStringLiteral("fuse"), {}}),
             ui::Ponte::KioFuse);
    QCOMPARE(ui::PonteDi({QStringLiteral("/run/user/1000/kio-fuse-AbCdEf"), QStringLiteral("fuse.kio-fuse"), {}}),
             ui::Ponte::KioFuse);
}

void TestVolumi::NomiDelleCondivisioniGvfs_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("voce");  // the drive list's text, after the mount point and a blank

    QTest::newRow("smb") << "smb-share:server=nas,share=musica" << "rete" << "//nas/musica";
    QTest::newRow("smb, user and domain") << "smb-share:domain=CASA,server=NAS.local,share=Musica,user=mario"
                                          << "rete" << "//nas.local/musica";
    QTest::newRow("smb, escaped blank") << "smb-share:server=nas,share=la%20mia%20musica" << "rete"
                                        << "//nas/la mia musica";
    QTest::newRow("sftp") << "sftp:host=nas,user=mario" << "rete" << "sftp://mario@nas";
    QTest::newRow("sftp, port") << "sftp:host=192.168.1.20,port=2222" << "rete" << "sftp://192.168.1.20:2222";
    QTest::newRow("ftp") << "ftp:host=ftp.example.org" << "rete" << "ftp://ftp.example.org";
    QTest::newRow("webdav over TLS") << "dav:host=cloud.example.org,ssl=true,prefix=%2Fremote.php%2Fdav"
                                     << "rete" << "davs://cloud.example.org/remote.php/dav";
    QTest::newRow("nfs") << "nfs:host=nas,prefix=%2Fexport%2Fmusica" << "rete" << "nfs://nas/export/musica";
    QTest::newRow("afp") << "afp-volume:host=mac.local,user=anna,volume=Musica" << "rete"
                         << "afp://anna@mac.local/musica";
    QTest::newRow("a phone") << "mtp:host=SAMSUNG_Galaxy_R58M12345" << "rimovibile"
                             << "[samsung_galaxy_r58m12345]";
    QTest::newRow("a camera") << "gphoto2:host=%5Busb%3A001%2C007%5D" << "rimovibile" << "[[usb:001,007]]";
    QTest::newRow("unknown, no host") << "qualcosa:chiave=valore" << "rete" << "qualcosa:chiave=valore";
}

void TestVolumi::NomiDelleCondivisioniGvfs() {
    QFETCH(QString, nome);
    QFETCH(QString, tipo);
    QFETCH(QString, voce);
    const QString ponte = QStringLiteral("/run/user/1000/gvfs");
    const Volume v = ui::VolumeGvfs(ponte, nome);
    QCOMPARE(v.puntoMontaggio, ponte + QLatin1Char('/') + nome);
    QCOMPARE(QString::fromLatin1(NomeTipo(v.tipo)), tipo);
    QCOMPARE(ui::TestoVoce(v), v.puntoMontaggio + QLatin1Char(' ') + voce);
}

void TestVolumi::CartelleDeiPonti() {
    QTemporaryDir tmp;
    const QString gvfs = tmp.path() + QStringLiteral("/run/user/1000/gvfs");
    const QString kio = tmp.path() + QStringLiteral("/run/user/1000/kio-fuse-Xy12Ab");
    Cartelle(tmp.path(), {QStringLiteral("run/user/1000/gvfs/smb-share:server=nas,share=musica/Rock"),
                          QStringLiteral("run/user/1000/gvfs/sftp:host=nas,user=mario"),
                          QStringLiteral("run/user/1000/kio-fuse-Xy12Ab/smb/mario@nas/musica/Jazz"),
                          QStringLiteral("run/user/1000/kio-fuse-Xy12Ab/smb/mario@nas/foto"),
                          QStringLiteral("run/user/1000/kio-fuse-Xy12Ab/ftp/user@server/directory"),
                          QStringLiteral("run/user/1000/kio-fuse-Xy12Ab/sftp/nas")});
    // kio-fuse's own control file and gvfs's plain files are no shares.
    QFile controllo(kio + QStringLiteral("/_control"));
    QVERIFY(controllo.open(QIODevice::WriteOnly));
    controllo.close();

    const auto g = Ordinati(ui::CondivisioniGvfs(gvfs));
    QCOMPARE(g.size(), std::size_t{2});
    QCOMPARE(g[0].puntoMontaggio, gvfs + QStringLiteral("/sftp:host=nas,user=mario"));
    QCOMPARE(g[0].connessione, QStringLiteral("sftp://mario@nas"));
    QCOMPARE(g[1].connessione, QStringLiteral("//nas/musica"));
    QVERIFY(g[1].tipo == Volume::Tipo::Rete);

    const auto k = Ordinati(ui::CondivisioniKioFuse(kio));
    QStringList testi;
    for (const Volume& v : k) {
        QVERIFY(v.tipo == Volume::Tipo::Rete);
        testi << v.puntoMontaggio.mid(kio.size()) + QLatin1Char(' ') + v.connessione;
    }
    QCOMPARE(testi, QStringList({QStringLiteral("/ftp/user@server ftp://user@server"),
                                 QStringLiteral("/sftp/nas sftp://nas"),
                                 QStringLiteral("/smb/mario@nas/foto //nas/foto"),
                                 QStringLiteral("/smb/mario@nas/musica //nas/musica")}));
    QVERIFY(ui::CondivisioniGvfs(tmp.path() + QStringLiteral("/nessuno")).empty());
}

void TestVolumi::UnMontaggioCheNonRispondeNonFermaLElenco() {
    QTemporaryDir tmp;
    const QString gvfs = tmp.path() + QStringLiteral("/gvfs");
    Cartelle(tmp.path(), {QStringLiteral("gvfs/smb-share:server=nas,share=musica"), QStringLiteral("dati"),
                          QStringLiteral("nas")});
    QFile tabella(tmp.path() + QStringLiteral("/mountinfo"));
    QVERIFY(tabella.open(QIODevice::WriteOnly));
    const QByteArray t = tmp.path().toUtf8();
    tabella.write("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                  "23 22 0:5 / /proc rw - proc proc rw\n"
                  "24 22 0:6 / " + t + "/tmpfs rw - tmpfs tmpfs rw\n"
                  "25 22 8:2 / " + t + "/dati rw - ext4 /dev/sda2 rw\n"
                  "26 22 0:40 / " + t + "/nas rw - nfs4 nas:/export rw\n"
                  "27 22 0:41 / " + gvfs.toUtf8() + " rw - fuse.gvfsd-fuse gvfsd-fuse rw\n");
    tabella.close();

    // The NFS mount hangs until the test ends; the bridge's shares are the
    // fixture's folders, looked at as ever; the disks answer at once with
    // their label (as QStorageInfo would for mounts of the real table, which
    // these are not).
    auto sblocca = std::make_shared<std::promise<void>>();
    std::shared_future<void> sbloccato = sblocca->get_future().share();
    auto chiamato = std::make_shared<std::promise<std::thread::id>>();
    std::future<std::thread::id> daChi = chiamato->get_future();
    const QString nas = tmp.path() + QStringLiteral("/nas");
    ui::VolumiSistema volumi(
        tabella.fileName(),
        [=](const ui::Montaggio& m) {
            if (ui::PonteDi(m) != ui::Ponte::Nessuno) return ui::VolumiSistema::Osserva(m);
            if (m.punto != nas) {
                const QString etichetta = m.punto == QLatin1String("/") ? QStringLiteral("Sistema") : QStringLiteral("DATI");
                return std::vector<Volume>{{m.punto, etichetta, {}, Volume::Tipo::Fisso, true}};
            }
            chiamato->set_value(std::this_thread::get_id());
            sbloccato.wait();
            return std::vector<Volume>{};
        },
        std::chrono::milliseconds(300));

    const auto v = Ordinati(volumi.Volumi());
    // It was looked at, off this thread, and it is still hanging.
    QVERIFY(daChi.get() != std::this_thread::get_id());
    sblocca->set_value();
    QStringList trovati;
    for (const Volume& x : v)
        trovati << QStringLiteral("%1 %2 %3").arg(ui::TestoVoce(x), QString::fromLatin1(NomeTipo(x.tipo)),
                                                 x.pronto ? QStringLiteral("pronto") : QStringLiteral("no"));
    QCOMPARE(trovati.size(), 4);
    QCOMPARE(trovati[0], QStringLiteral("/ [sistema] fisso pronto"));
    QCOMPARE(trovati[1], tmp.path() + QStringLiteral("/dati [dati] fisso pronto"));
    QCOMPARE(trovati[2], gvfs + QStringLiteral("/smb-share:server=nas,share=musica //nas/musica rete pronto"));
    // The hanging mount is offered, not ready, with its connection.
    QCOMPARE(trovati[3], nas + QStringLiteral(" nas:/export rete no"));
}

QTEST_GUILESS_MAIN(TestVolumi)
#include "test_Volumi.moc"
