/*
 * Runs a private MariaDB server for local data: LocalServer creates the data folder with
 * mariadb-install-db, starts mariadbd detached and reachable only through its Unix socket, and
 * stops it by signal. Start guards Launch with checks for a data folder that was recorded earlier
 * but is gone now, and for too little disk space. It records the folder once a start succeeds.
 * Launch holds a lock file so one process at a time starts a server, and reuses one that is
 * answering or still starting. Prepare starts the server, then installs or upgrades the schema
 * over a temporary root connection.
 */
#include "data/localserver.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <csignal>

#include "data/query.h"
#include "data/schema.h"

namespace tavlora {

namespace {
bool ProcessAlive(qint64 pid) {
    // Signal 0 only checks that the process exists; pid 0 or below is rejected because kill would
    // then address process groups.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

QStringList RunAsRootOption() {
    // When this program runs as root, the server tools are told explicitly to run as root, which
    // mariadbd otherwise refuses.
    return ::geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}

// A folder not created yet is measured on the disk it will be created on.
qint64 FreeBytesAt(const QString& path) {
    QFileInfo at(path);
    // Climbs to the nearest existing parent: a missing .../share/tavlora is measured at .../share.
    while (!at.exists() && !at.isRoot() && at.absolutePath() != at.absoluteFilePath())
        at = QFileInfo(at.absolutePath());
    const QStorageInfo storage(at.absoluteFilePath());
    // -1 means unknown; callers refuse to go on only when a known figure is too small.
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

bool LogSaysDiskFull(const QString& log) {
    // Any of these in the installer's output counts as a full disk, even when the measured free
    // space looks sufficient; 28 is the no-space code dberror.cpp also lists.
    static const QStringList signs{QStringLiteral("No space left"), QStringLiteral("errno: 28"),
                                   QStringLiteral("Errcode: 28"), QStringLiteral("disk full"),
                                   QStringLiteral("Disk full")};
    for (const QString& sign : signs)
        if (log.contains(sign)) return true;
    return false;
}

// Settings key holding the absolute path of every data folder a successful start has used.
const QString kRecordKey = QStringLiteral("LocalServer/DataFolders");
}  // namespace

LocalServer::LocalServer(QString baseDir)
    : baseDir_(std::move(baseDir)), freeSpace_(&FreeBytesAt) {}

QString LocalServer::DefaultRecordFile() {
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/tavlora/localserver.ini");
}

bool LocalServer::HasData() const {
    // The mysql folder holds the system tables, so its presence marks a data folder as installed.
    return QFileInfo::exists(DataDir() + QStringLiteral("/mysql"));
}

bool LocalServer::RecordedHere() const {
    // Without a record file nothing is recorded, so DataMissing never holds.
    if (recordFile_.isEmpty()) return false;
    const QSettings record(recordFile_, QSettings::IniFormat);
    return record.value(kRecordKey)
        .toStringList()
        .contains(QFileInfo(DataDir()).absoluteFilePath());
}

void LocalServer::RecordData() const {
    if (recordFile_.isEmpty() || RecordedHere()) return;
    QSettings record(recordFile_, QSettings::IniFormat);
    QStringList folders = record.value(kRecordKey).toStringList();
    folders.append(QFileInfo(DataDir()).absoluteFilePath());
    record.setValue(kRecordKey, folders);
}

bool LocalServer::DataMissing() const {
    // Recorded before but absent now, for example when the disk holding it is not mounted.
    return !HasData() && RecordedHere();
}

QString LocalServer::DataMissingText() const {
    return QStringLiteral(
               "Kayıtlarınız bulunamadı: daha önce verilerinizin bulunduğu \"%1\" klasörü boş "
               "ya da yok. Klasör silinmiş, taşınmış ya da bulunduğu disk takılı olmayabilir.")
        .arg(QDir::toNativeSeparators(QFileInfo(DataDir()).absoluteFilePath()));
}

QString LocalServer::NoSpaceText() const {
    return QStringLiteral(
               "Yerel veritabanı için \"%1\" klasörünün bulunduğu diskte en az %2 MB boş yer "
               "gerekiyor; yer açıp programı yeniden başlatın.")
        .arg(QDir::toNativeSeparators(QFileInfo(baseDir_).absoluteFilePath()))
        .arg(kSpaceForCreation / (1024 * 1024));
}

QString LocalServer::DefaultBaseDir() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/tavlora");
}

QString LocalServer::FindServerBinary(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    // Falls back to system folders that are often missing from an ordinary user's PATH.
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                   QStringLiteral("/usr/local/mysql/bin"), QStringLiteral("/usr/libexec")});
    return path;
}

qint64 LocalServer::ReadPid() const {
    QFile f(PidPath());
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // A missing or unreadable pid file gives 0, which ProcessAlive treats as no process.
    return f.readAll().trimmed().toLongLong();
}

bool LocalServer::IsAnswering() const {
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    // Only the socket connection is tried, within 500 ms; no statement is sent.
    const bool ok = socket.waitForConnected(500);
    socket.abort();
    return ok;
}

LocalServer::InstallResult LocalServer::Install(QString* error) {
    const QString installer = FindServerBinary(QStringLiteral("mariadb-install-db"));
    if (installer.isEmpty()) {
        *error = QStringLiteral("mariadb-install-db bulunamadı (mariadb-server kurulu mu?)");
        return InstallResult::Failed;
    }
    // A staging folder beside the data folder; leftovers of an earlier try are removed first.
    const QString staging = DataDir() + QStringLiteral(".new");
    QDir(staging).removeRecursively();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(installer,
            QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + staging,
                        QStringLiteral("--auth-root-authentication-method=normal"),
                        QStringLiteral("--skip-test-db")} +
                RunAsRootOption());
    // Running past two minutes, crashing or exiting non-zero all count as failure.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString log = QString::fromLocal8Bit(p.readAll());
        // Measured before the half-made folder is removed: that is when the disk is full.
        const qint64 free = freeSpace_(baseDir_);
        QDir(staging).removeRecursively();
        // NoSpace is kept apart from Failed so Launch does not retry it.
        if (LogSaysDiskFull(log) || (free >= 0 && free < kSpaceForCreation)) {
            *error = NoSpaceText();
            return InstallResult::NoSpace;
        }
        *error = QStringLiteral("Veritabanı klasörü hazırlanamadı: %1").arg(log.right(2000));
        return InstallResult::Failed;
    }
    // Renamed only when complete, so an interrupted first start is redone.
    if (!QDir().rename(staging, DataDir())) {
        *error = QStringLiteral("Veritabanı klasörü taşınamadı: %1").arg(DataDir());
        return InstallResult::Failed;
    }
    return InstallResult::Done;
}

bool LocalServer::Start(QString* error, int timeoutMs) {
    QString ignored;
    if (!error) error = &ignored;
    // Checked before anything is created, so an unmounted disk's mount point stays empty.
    if (DataMissing() && !allowNewBooks_) {
        *error = DataMissingText();
        return false;
    }
    // Only a folder still to be created needs kSpaceForCreation free; an existing one starts
    // whatever the free space.
    if (!HasData()) {
        const qint64 free = freeSpace_(baseDir_);
        if (free >= 0 && free < kSpaceForCreation) {
            *error = NoSpaceText();
            return false;
        }
    }
    // Recorded only after a successful launch, so a failed first start leaves no record that would
    // later read as missing data.
    if (!Launch(error, timeoutMs)) return false;
    RecordData();
    return true;
}

bool LocalServer::Launch(QString* error, int timeoutMs) {
    if (!QDir().mkpath(baseDir_)) {
        *error = QStringLiteral("Klasör oluşturulamadı: %1").arg(baseDir_);
        return false;
    }
    // Limits the base folder, which holds the start lock, to its owner.
    QFile::setPermissions(baseDir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Two copies starting at once must not both start a server.
    QLockFile lock(baseDir_ + QStringLiteral("/start.lock"));
    // A lock left by a process that died is taken over after a minute; tryLock waits up to
    // timeoutMs, and the lock is released when Launch returns.
    lock.setStaleLockTime(60000);
    if (!lock.tryLock(timeoutMs)) {
        *error = QStringLiteral("Yerel veritabanı başka bir işlem tarafından başlatılıyor.");
        return false;
    }
    if (IsAnswering()) return true;

    const qint64 pid = ReadPid();
    if (ProcessAlive(pid)) {
        // Still starting up (or shutting down): give it the time it needs.
        QDeadlineTimer wait(timeoutMs);
        // Polls every 25 ms; if the recorded process exits first, the loop ends and its leftover
        // files are removed below.
        while (!wait.hasExpired()) {
            if (IsAnswering()) return true;
            if (!ProcessAlive(pid)) break;
            QThread::msleep(25);
        }
        if (IsAnswering()) return true;
        if (ProcessAlive(pid)) {
            *error = QStringLiteral("Yerel veritabanı yanıt vermiyor (pid %1).").arg(pid);
            return false;
        }
    }
    // Left over from a crash: a socket or pid file without a live server.
    QFile::remove(SocketPath());
    QFile::remove(PidPath());

    // The system tables' bootstrap has been seen to fail once under heavy load; a
    // second try on a clean folder is cheap, unless the disk is full.
    if (!HasData()) {
        InstallResult installed = Install(error);
        // A second try follows only Failed; NoSpace or a second failure ends the start with its
        // message.
        if (installed == InstallResult::Failed) installed = Install(error);
        if (installed != InstallResult::Done) return false;
    }

    QDir().mkpath(TmpDir());
    const QString server = FindServerBinary(QStringLiteral("mariadbd"));
    if (server.isEmpty()) {
        *error = QStringLiteral("mariadbd bulunamadı (mariadb-server kurulu mu?)");
        return false;
    }
    // --no-defaults keeps any system option file out, and --skip-networking leaves the socket as
    // the only way in.
    QStringList args{QStringLiteral("--no-defaults"),
                     QStringLiteral("--datadir=") + DataDir(),
                     QStringLiteral("--socket=") + SocketPath(),
                     QStringLiteral("--pid-file=") + PidPath(),
                     QStringLiteral("--log-error=") + LogPath(),
                     QStringLiteral("--tmpdir=") + TmpDir(),
                     QStringLiteral("--skip-networking"),
                     QStringLiteral("--character-set-server=utf8mb4"),
                     QStringLiteral("--collation-server=utf8mb4_uca1400_turkish_nopad_ai_ci")};
    // Options naming the user (a cluster node runs as mysql) win over root.
    if (extraOptions_.filter(QStringLiteral("--user=")).isEmpty()) args += RunAsRootOption();
    args += extraOptions_;
    qint64 started = 0;
    QProcess process;
    process.setProgram(server);
    process.setArguments(args);
    process.setWorkingDirectory(baseDir_);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(LogPath(), QIODevice::Append);
    // Detached, so the server keeps running after this program exits; started receives its pid.
    if (!process.startDetached(&started)) {
        *error = QStringLiteral("mariadbd başlatılamadı.");
        return false;
    }
    QDeadlineTimer wait(timeoutMs);
    while (!wait.hasExpired()) {
        if (IsAnswering()) return true;
        // Gives up early only once neither the launched process nor the pid file's process is
        // alive; otherwise it waits for the socket until timeoutMs.
        if (!ProcessAlive(started) && !ProcessAlive(ReadPid())) break;
        QThread::msleep(20);
    }
    QFile log(LogPath());
    // The last 2000 characters of the error log, which also receives the server's standard error,
    // become the message.
    log.open(QIODevice::ReadOnly);
    *error = QStringLiteral("Yerel veritabanı başlamadı:\n%1")
                 .arg(QString::fromLocal8Bit(log.readAll()).right(2000));
    return false;
}

bool LocalServer::IsRunning() const {
    return ProcessAlive(ReadPid()) || IsAnswering();
}

bool LocalServer::Stop(int timeoutMs) {
    const qint64 pid = ReadPid();
    // With no live recorded process, success means nothing answers on the socket either.
    if (!ProcessAlive(pid)) return !IsAnswering();
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QDeadlineTimer wait(timeoutMs);
    while (ProcessAlive(pid) && !wait.hasExpired()) QThread::msleep(20);
    return !ProcessAlive(pid);
}

bool LocalServer::Prepare(QString* error, const QString& database, bool demoData) {
    QString ignored;
    if (!error) error = &ignored;
    if (!Start(error)) return false;
    const QString name = QStringLiteral("tavlora-local-admin");
    bool ok = false;
    {
        // The admin connection lives in its own scope so every handle to it is gone before
        // removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(QStringLiteral("localhost"));
        db.setUserName(QStringLiteral("root"));
        // Root over the Unix socket, matching the server Launch starts with --skip-networking.
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + SocketPath() +
                             QStringLiteral(";MYSQL_OPT_CONNECT_TIMEOUT=10"));
        if (!db.open()) {
            *error =
                QStringLiteral("Yerel veritabanına bağlanılamadı: %1").arg(db.lastError().text());
        } else {
            try {
                SchemaInstaller installer(name, database);
                // Version 0 before Upgrade marks a new schema; demo data goes only into such a
                // schema, and only while it has no users.
                const bool fresh = installer.CurrentVersion() == 0;
                installer.Upgrade();
                installer.GrantClient(QStringLiteral("localhost"));
                if (fresh && demoData && !installer.HasUsers()) installer.AddDemoData();
                ok = true;
            } catch (const DbError& e) {
                *error = e.message() + QStringLiteral("\n") + e.statement();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace tavlora
