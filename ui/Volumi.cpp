#include "ui/Volumi.h"

#include "core/testo.h"
#include "ui/Aspetto.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStorageInfo>
#include <QUrl>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace rubricanto::ui {

namespace {

// Runs each task on a thread of its own and waits for them at most
// `attesa`: the answers that came in time, nothing for the others. A task
// that never ends keeps only its own thread, which writes into state it
// shares, so it may finish whenever it likes.
template <class T>
std::vector<std::optional<T>> ConAttesa(std::vector<std::function<T()>> compiti, std::chrono::milliseconds attesa) {
    struct Stato {
        std::mutex mutex;
        std::condition_variable finito;
        std::vector<std::optional<T>> esiti;
        std::size_t mancanti = 0;
    };
    auto stato = std::make_shared<Stato>();
    stato->esiti.resize(compiti.size());
    stato->mancanti = compiti.size();
    const auto scadenza = std::chrono::steady_clock::now() + attesa;
    for (std::size_t i = 0; i < compiti.size(); ++i) {
        auto svolgi = [stato, i, compito = std::move(compiti[i])] {
            std::optional<T> esito;
            try {
                esito = compito();
            } catch (...) {
                // No answer: as if it had not come in time.
            }
            const std::lock_guard<std::mutex> lock(stato->mutex);
            stato->esiti[i] = std::move(esito);
            if (--stato->mancanti == 0) stato->finito.notify_all();
        };
        try {
            std::thread(std::move(svolgi)).detach();
        } catch (const std::system_error&) {
            const std::lock_guard<std::mutex> lock(stato->mutex);
            --stato->mancanti;
        }
    }
    std::unique_lock<std::mutex> lock(stato->mutex);
    stato->finito.wait_until(lock, scadenza, [&stato] { return stato->mancanti == 0; });
    return stato->esiti;
}

// The text of /proc's mount table escapes blanks, tabs, newlines and
// backslashes as three octal digits.
QString Decodifica(const QByteArray& campo) {
    QByteArray r;
    r.reserve(campo.size());
    for (qsizetype i = 0; i < campo.size(); ++i) {
        if (campo[i] == '\\' && i + 3 < campo.size()) {
            bool ok = false;
            const int c = campo.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                r.append(static_cast<char>(c));
                i += 3;
                continue;
            }
        }
        r.append(campo[i]);
    }
    return QString::fromUtf8(r);
}

QStringList Cartelle(const QString& cartella) {
    return QDir(cartella).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// What comes after the user in an authority: "mario@nas:22" -> "nas:22".
QString Server(const QString& autorita) { return autorita.mid(autorita.lastIndexOf(QLatin1Char('@')) + 1); }

bool Raggiungibile(const QString& punto) {
    struct stat s {};
    return ::stat(QFile::encodeName(punto).constData(), &s) == 0 && S_ISDIR(s.st_mode);
}

}  // namespace

std::vector<Montaggio> LeggiMontaggi(const QByteArray& tabella) {
    std::vector<Montaggio> r;
    for (const QByteArray& riga : tabella.split('\n')) {
        // ID PARENT MAJOR:MINOR ROOT POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS
        const QList<QByteArray> campi = riga.split(' ');
        const qsizetype trattino = campi.indexOf(QByteArray("-"));
        if (campi.size() < 5 || trattino < 6 || trattino + 2 >= campi.size()) continue;
        r.push_back({Decodifica(campi[4]), Decodifica(campi[trattino + 1]), Decodifica(campi[trattino + 2])});
    }
    return r;
}

Ponte PonteDi(const Montaggio& m) {
    if (m.tipo == QLatin1String("fuse.gvfsd-fuse")) return Ponte::Gvfs;
    const QString nome = m.punto.mid(m.punto.lastIndexOf(QLatin1Char('/')) + 1);
    if (m.tipo == QLatin1String("fuse.kio-fuse") ||
        (m.tipo.startsWith(QLatin1String("fuse")) && nome.startsWith(QLatin1String("kio-fuse-"))))
        return Ponte::KioFuse;
    return Ponte::Nessuno;
}

Volume VolumeGvfs(const QString& ponte, const QString& nome) {
    Volume v;
    v.puntoMontaggio = ponte + QLatin1Char('/') + nome;
    v.tipo = Volume::Tipo::Rete;
    const qsizetype duePunti = nome.indexOf(QLatin1Char(':'));
    const QString schema = nome.left(duePunti);
    QMap<QString, QString> chiavi;
    if (duePunti > 0) {
        for (const QString& coppia : nome.mid(duePunti + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const qsizetype uguale = coppia.indexOf(QLatin1Char('='));
            if (uguale > 0)
                chiavi[coppia.left(uguale)] = QUrl::fromPercentEncoding(coppia.mid(uguale + 1).toUtf8());
        }
    }
    static const QStringList dispositivi = {QStringLiteral("mtp"), QStringLiteral("gphoto2"), QStringLiteral("afc"),
                                            QStringLiteral("cdda")};
    if (dispositivi.contains(schema)) {
        v.tipo = Volume::Tipo::Rimovibile;
        v.etichetta = chiavi.value(QStringLiteral("host"), nome);
        return v;
    }
    if (schema == QLatin1String("smb-share") && chiavi.contains(QStringLiteral("server"))) {
        v.connessione = QStringLiteral("//") + chiavi[QStringLiteral("server")] + QLatin1Char('/') +
                        chiavi.value(QStringLiteral("share"));
        return v;
    }
    if (schema == QLatin1String("smb-server") && chiavi.contains(QStringLiteral("server"))) {
        v.connessione = QStringLiteral("//") + chiavi[QStringLiteral("server")];
        return v;
    }
    if (!chiavi.contains(QStringLiteral("host"))) {
        v.connessione = nome;
        return v;
    }
    // The address the desktop shows: scheme://user@host:port/path.
    QString protocollo = schema;
    if (schema == QLatin1String("afp-volume")) protocollo = QStringLiteral("afp");
    if (schema == QLatin1String("dav") && chiavi.value(QStringLiteral("ssl")) == QLatin1String("true"))
        protocollo = QStringLiteral("davs");
    QString indirizzo = protocollo + QStringLiteral("://");
    if (chiavi.contains(QStringLiteral("user"))) indirizzo += chiavi[QStringLiteral("user")] + QLatin1Char('@');
    indirizzo += chiavi[QStringLiteral("host")];
    if (chiavi.contains(QStringLiteral("port"))) indirizzo += QLatin1Char(':') + chiavi[QStringLiteral("port")];
    QString percorso = chiavi.value(QStringLiteral("prefix"));
    if (schema == QLatin1String("afp-volume")) percorso = QLatin1Char('/') + chiavi.value(QStringLiteral("volume"));
    if (!percorso.isEmpty() && percorso != QLatin1String("/"))
        indirizzo += percorso.startsWith(QLatin1Char('/')) ? percorso : QLatin1Char('/') + percorso;
    v.connessione = indirizzo;
    return v;
}

std::vector<Volume> CondivisioniGvfs(const QString& ponte) {
    std::vector<Volume> r;
    for (const QString& nome : Cartelle(ponte)) r.push_back(VolumeGvfs(ponte, nome));
    return r;
}

std::vector<Volume> CondivisioniKioFuse(const QString& ponte) {
    std::vector<Volume> r;
    for (const QString& protocollo : Cartelle(ponte)) {
        for (const QString& autorita : Cartelle(ponte + QLatin1Char('/') + protocollo)) {
            const QString luogo = ponte + QLatin1Char('/') + protocollo + QLatin1Char('/') + autorita;
            if (protocollo == QLatin1String("smb")) {
                // A Windows share is the folder below the server, as the
                // system's own mounts name it.
                for (const QString& share : Cartelle(luogo))
                    r.push_back({luogo + QLatin1Char('/') + share, {},
                                 QStringLiteral("//") + Server(autorita) + QLatin1Char('/') + share,
                                 Volume::Tipo::Rete, true});
                continue;
            }
            r.push_back({luogo, {}, protocollo + QStringLiteral("://") + autorita, Volume::Tipo::Rete, true});
        }
    }
    return r;
}

VolumiSistema::VolumiSistema(QString tabella, Osservatore osserva, std::chrono::milliseconds attesa)
    : m_tabella(std::move(tabella)), m_osserva(std::move(osserva)), m_attesa(attesa) {}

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

bool VolumiSistema::DaOffrire(const Montaggio& m) {
    if (PonteDi(m) != Ponte::Nessuno) return true;
    if (m.punto == QLatin1String("/")) return true;
    if (FileSystemFittizio(m.tipo)) return false;
    // Mount points of the system itself, not storage the user browses.
    static const QStringList sistema = {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                        QStringLiteral("/run"), QStringLiteral("/snap")};
    for (const QString& s : sistema)
        if (m.punto == s || m.punto.startsWith(s + QLatin1Char('/'))) return false;
    return true;
}

std::vector<Volume> VolumiSistema::Osserva(const Montaggio& m) {
    switch (PonteDi(m)) {
        case Ponte::Gvfs: return CondivisioniGvfs(m.punto);
        case Ponte::KioFuse: return CondivisioniKioFuse(m.punto);
        case Ponte::Nessuno: break;
    }
    const QStorageInfo info(m.punto);
    Volume v;
    v.puntoMontaggio = m.punto;
    v.etichetta = info.name();
    v.pronto = info.isValid() && info.isReady();
    if (FileSystemDiRete(m.tipo)) {
        v.tipo = Volume::Tipo::Rete;
        v.connessione = m.sorgente;
    } else if (m.tipo == QLatin1String("iso9660") || m.tipo == QLatin1String("udf")) {
        v.tipo = Volume::Tipo::Ottico;
    } else if (m.punto.startsWith(QLatin1String("/media/")) || m.punto.startsWith(QLatin1String("/run/media/"))) {
        v.tipo = Volume::Tipo::Rimovibile;
    }
    return {v};
}

std::vector<Volume> VolumiSistema::Volumi() {
    QFile file(m_tabella);
    std::vector<Montaggio> montaggi;
    if (file.open(QIODevice::ReadOnly)) montaggi = LeggiMontaggi(file.readAll());
    std::vector<Montaggio> offerti;
    std::vector<std::function<std::vector<Volume>()>> sguardi;
    for (Montaggio& m : montaggi) {
        if (m.punto.size() > 1 && m.punto.endsWith(QLatin1Char('/'))) m.punto.chop(1);
        if (!DaOffrire(m)) continue;
        offerti.push_back(m);
        sguardi.push_back([osserva = m_osserva, m] { return osserva(m); });
    }
    const auto esiti = ConAttesa(std::move(sguardi), m_attesa);

    std::vector<Volume> volumi;
    std::vector<std::size_t> condivisioni;  // the shares of the bridges, to be reached once more
    bool radice = false;
    for (std::size_t i = 0; i < offerti.size(); ++i) {
        const Montaggio& m = offerti[i];
        const bool ponte = PonteDi(m) != Ponte::Nessuno;
        if (!esiti[i] && !ponte) {
            // No answer in time: offered, but not ready.
            Volume v{m.punto, {}, {}, FileSystemDiRete(m.tipo) ? Volume::Tipo::Rete : Volume::Tipo::Fisso, false};
            if (v.tipo == Volume::Tipo::Rete) v.connessione = m.sorgente;
            if (m.punto == QLatin1String("/")) {
                if (radice) continue;
                radice = true;
            }
            volumi.push_back(v);
            continue;
        }
        if (!esiti[i]) continue;
        for (const Volume& v : *esiti[i]) {
            if (v.puntoMontaggio == QLatin1String("/")) {
                if (radice) continue;  // a root mounted over another: the first is enough
                radice = true;
            }
            if (ponte) condivisioni.push_back(volumi.size());
            volumi.push_back(v);
        }
    }
    // Each share of a bridge answers for itself: one that does not is not ready.
    std::vector<std::function<bool()>> prove;
    for (const std::size_t i : condivisioni)
        prove.push_back([punto = volumi[i].puntoMontaggio] { return Raggiungibile(punto); });
    const auto raggiunte = ConAttesa(std::move(prove), m_attesa);
    for (std::size_t j = 0; j < condivisioni.size(); ++j)
        volumi[condivisioni[j]].pronto = raggiunte[j].value_or(false);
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
