#include "ui/Volumi.h"

#include "core/testo.h"
#include "ui/Aspetto.h"

#include <QStorageInfo>

namespace rubricanto::ui {

bool VolumiSistema::FileSystemFittizio(const QString& tipo) {
    static const QStringList fittizi = {
        QStringLiteral("proc"),       QStringLiteral("sysfs"),       QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),     QStringLiteral("tmpfs"),       QStringLiteral("ramfs"),
        QStringLiteral("cgroup"),     QStringLiteral("cgroup2"),     QStringLiteral("pstore"),
        QStringLiteral("securityfs"), QStringLiteral("debugfs"),     QStringLiteral("tracefs"),
        QStringLiteral("configfs"),   QStringLiteral("fusectl"),     QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"),  QStringLiteral("bpf"),         QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),   QStringLiteral("rpc_pipefs"),
        QStringLiteral("nsfs"),       QStringLiteral("squashfs"),    QStringLiteral("fuse.gvfsd-fuse"),
        QStringLiteral("fuse.portal"), QStringLiteral("nfsd"),       QStringLiteral("selinuxfs")};
    return fittizi.contains(tipo);
}

bool VolumiSistema::FileSystemDiRete(const QString& tipo) {
    static const QStringList rete = {QStringLiteral("nfs"),  QStringLiteral("nfs4"),      QStringLiteral("cifs"),
                                     QStringLiteral("smb3"), QStringLiteral("smbfs"),     QStringLiteral("fuse.sshfs"),
                                     QStringLiteral("9p"),   QStringLiteral("afs"),       QStringLiteral("ncpfs"),
                                     QStringLiteral("davfs"), QStringLiteral("fuse.rclone")};
    return rete.contains(tipo);
}

std::vector<Volume> VolumiSistema::Volumi() {
    std::vector<Volume> volumi;
    bool radice = false;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        const QString tipo = QString::fromUtf8(info.fileSystemType());
        QString punto = info.rootPath();
        if (punto.size() > 1 && punto.endsWith(QLatin1Char('/'))) punto.chop(1);
        if (punto != QLatin1String("/")) {
            if (FileSystemFittizio(tipo)) continue;
            // Mount points of the system itself, not storage the user browses.
            static const QStringList sistema = {QStringLiteral("/proc"), QStringLiteral("/sys"),
                                                QStringLiteral("/dev"), QStringLiteral("/run"),
                                                QStringLiteral("/snap")};
            bool escluso = false;
            for (const QString& s : sistema)
                if (punto == s || punto.startsWith(s + QLatin1Char('/'))) escluso = true;
            if (escluso) continue;
        }
        Volume v;
        v.puntoMontaggio = punto;
        v.etichetta = info.name();
        v.pronto = info.isValid() && info.isReady();
        if (FileSystemDiRete(tipo)) {
            v.tipo = Volume::Tipo::Rete;
            v.connessione = QString::fromUtf8(info.device());
        } else if (tipo == QLatin1String("iso9660") || tipo == QLatin1String("udf")) {
            v.tipo = Volume::Tipo::Ottico;
        } else if (punto.startsWith(QLatin1String("/media/")) || punto.startsWith(QLatin1String("/run/media/"))) {
            v.tipo = Volume::Tipo::Rimovibile;
        }
        if (punto == QLatin1String("/")) {
            if (radice) continue;  // a root mounted over another: the first is enough
            radice = true;
        }
        volumi.push_back(v);
    }
    if (!radice) volumi.insert(volumi.begin(), Volume{QStringLiteral("/"), {}, {}, Volume::Tipo::Fisso, true});
    return volumi;
}

QString TestoVoce(const Volume& volume) {
    // The text rule of the whole program: only the ASCII letters change case.
    const auto minuscolo = [](const QString& testo) { return Q(MinuscoloAscii(S(testo))); };
    if (volume.tipo == Volume::Tipo::Rete && !volume.connessione.isEmpty())
        return volume.puntoMontaggio + QLatin1Char(' ') + minuscolo(volume.connessione);
    return volume.puntoMontaggio + QStringLiteral(" [") + minuscolo(volume.etichetta) + QLatin1Char(']');
}

int CorrispondenzaMontaggio(const QString& percorso, const QString& puntoMontaggio) {
    if (puntoMontaggio == QLatin1String("/")) return percorso.startsWith(QLatin1Char('/')) ? 1 : -1;
    if (percorso == puntoMontaggio) return static_cast<int>(puntoMontaggio.size());
    if (percorso.startsWith(puntoMontaggio + QLatin1Char('/'))) return static_cast<int>(puntoMontaggio.size());
    return -1;
}

}  // namespace rubricanto::ui
