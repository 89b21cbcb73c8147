#include "data/localserver.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

#include "data/query.h"
#include "data/schema.h"

namespace tavlora {

namespace {
bool ProcessAlive(qint64 pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

QStringList RunAsRootOption() {
    return ::geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}
}  // namespace

LocalServer::LocalServer(QString baseDir) : baseDir_(std::move(baseDir)) {}

QString LocalServer::DefaultBaseDir() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/tavlora");
}

QString LocalServer::FindServerBinary(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                   QStringLiteral("/usr/local/mysql/bin"), QStringLiteral("/usr/libexec")});
    return path;
}

qint64 LocalServer::ReadPid() const {
    QFile f(PidPath());
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().trimmed().toLongLong();
}

bool LocalServer::IsAnswering() const {
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    const bool ok = socket.waitForConnected(500);
    socket.abort();
    return ok;
}

bool LocalServer::Install(QString* error) {
    const QString installer = FindServerBinary(QStringLiteral("mariadb-install-db"));
    if (installer.isEmpty()) {
        *error = QStringLiteral("mariadb-install-db bulunamadı (mariadb-server kurulu mu?)");
        return false;
    }
    const QString staging = DataDir() + QStringLiteral(".new");
    QDir(staging).removeRecursively();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(installer,
            QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + staging,
                        QStringLiteral("--auth-root-authentication-method=normal"),
                        QStringLiteral("--skip-test-db")} +
                RunAsRootOption());
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("Veritabanı klasörü hazırlanamadı: %1")
                     .arg(QString::fromLocal8Bit(p.readAll()).right(2000));
        QDir(staging).removeRecursively();
        return false;
    }
    // Renamed only when complete, so an interrupted first start is redone.
    if (!QDir().rename(staging, DataDir())) {
        *error = QStringLiteral("Veritabanı klasörü taşınamadı: %1").arg(DataDir());
        return false;
    }
    return true;
}

bool LocalServer::Start(QString* error, int timeoutMs) {
    QString ignored;
    if (!error) error = &ignored;
    if (!QDir().mkpath(baseDir_)) {
        *error = QStringLiteral("Klasör oluşturulamadı: %1").arg(baseDir_);
        return false;
    }
    QFile::setPermissions(baseDir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Two copies starting at once must not both start a server.
    QLockFile lock(baseDir_ + QStringLiteral("/start.lock"));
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
    // second try on a clean folder is cheap.
    if (!QFileInfo::exists(DataDir() + QStringLiteral("/mysql")) && !Install(error) && !Install(error))
        return false;

    QDir().mkpath(TmpDir());
    const QString server = FindServerBinary(QStringLiteral("mariadbd"));
    if (server.isEmpty()) {
        *error = QStringLiteral("mariadbd bulunamadı (mariadb-server kurulu mu?)");
        return false;
    }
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
    if (!process.startDetached(&started)) {
        *error = QStringLiteral("mariadbd başlatılamadı.");
        return false;
    }
    QDeadlineTimer wait(timeoutMs);
    while (!wait.hasExpired()) {
        if (IsAnswering()) return true;
        if (!ProcessAlive(started) && !ProcessAlive(ReadPid())) break;
        QThread::msleep(20);
    }
    QFile log(LogPath());
    log.open(QIODevice::ReadOnly);
    *error = QStringLiteral("Yerel veritabanı başlamadı:\n%1")
                 .arg(QString::fromLocal8Bit(log.readAll()).right(2000));
    return false;
}

void LocalServer::Stop(int timeoutMs) {
    const qint64 pid = ReadPid();
    if (!ProcessAlive(pid)) return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QDeadlineTimer wait(timeoutMs);
    while (ProcessAlive(pid) && !wait.hasExpired()) QThread::msleep(20);
}

bool LocalServer::Prepare(QString* error, const QString& database, bool demoData) {
    QString ignored;
    if (!error) error = &ignored;
    if (!Start(error)) return false;
    const QString name = QStringLiteral("tavlora-local-admin");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(QStringLiteral("localhost"));
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + SocketPath() +
                             QStringLiteral(";MYSQL_OPT_CONNECT_TIMEOUT=10"));
        if (!db.open()) {
            *error =
                QStringLiteral("Yerel veritabanına bağlanılamadı: %1").arg(db.lastError().text());
        } else {
            try {
                SchemaInstaller installer(name, database);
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
