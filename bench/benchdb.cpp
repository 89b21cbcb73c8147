/*
 * Starts a private MariaDB server for the benchmarks, installs the schema into one database
 * through a root connection, and points FrmData at that database. Instance builds it on first use,
 * so the server starts once per process. Exec, Scalar and ReadAll end the process on the first
 * failing statement. Shutdown stops the server and deletes its folder.
 */
#include "benchdb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <cstdlib>

#include "data/frmdata.h"
#include "data/localserver.h"
#include "data/schema.h"

namespace tavlora::bench {

namespace {
const QString kAdmin = QStringLiteral("bench-admin");
// One server folder per build folder: benchmarks of two checkouts may run at once.
QString ServerDir() {
    // The hash of the executable's path, in hex, gives each build folder its own server folder.
    return QStringLiteral("/tmp/tavlora-bench-%1")
        .arg(qHash(QCoreApplication::applicationFilePath()), 0, 16);
}

[[noreturn]] void Die(const QString& what) {
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}
}  // namespace

BenchDb& BenchDb::Instance() {
    static BenchDb db;
    return db;
}

BenchDb::BenchDb() {
    const QString kDir = ServerDir();
    LocalServer server(kDir);
    // A server left running in this folder by an earlier run is stopped and its files deleted, so
    // each run starts from an empty data directory.
    server.Stop();
    QDir(kDir).removeRecursively();
    // Commits skip the per-transaction log flush and there is no binary log, which trades
    // durability for speed on a server that is thrown away.
    server.SetExtraOptions({QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
                            QStringLiteral("--innodb-buffer-pool-size=2G"),
                            QStringLiteral("--skip-log-bin")});
    QString error;
    if (!server.Start(&error, 60000)) Die(error);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kAdmin);
    db.setHostName(QStringLiteral("localhost"));
    db.setUserName(QStringLiteral("root"));
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + server.SocketPath());
    if (!db.open()) Die(db.lastError().text());
    // Upgrade installs the schema into the bench database, and GrantClient lets the client user
    // that FrmData connects as reach it from localhost.
    try {
        SchemaInstaller installer(kAdmin, Database());
        installer.Upgrade();
        installer.GrantClient(QStringLiteral("localhost"));
    } catch (const std::exception& e) {
        Die(QString::fromLocal8Bit(e.what()));
    }
    DbTarget target;
    target.socket = server.SocketPath();
    target.database = Database();
    FrmData::SetTarget(target);
}

void BenchDb::Shutdown() {
    QSqlDatabase::removeDatabase(kAdmin);
    LocalServer(ServerDir()).Stop();
    QDir(ServerDir()).removeRecursively();
}

void BenchDb::Exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    if (!q.exec(sql)) Die(q.lastError().text() + QStringLiteral("\n") + sql);
}

QVariant BenchDb::Scalar(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    if (!q.exec(sql)) Die(q.lastError().text() + QStringLiteral("\n") + sql);
    return q.next() ? q.value(0) : QVariant();
}

// Returns false only on the first call for a name, so seeding runs once even when a benchmark
// repeats. The set is never cleared.
bool BenchDb::Seeded(const QString& what) {
    static QSet<QString> done;
    if (done.contains(what)) return true;
    done.insert(what);
    return false;
}

void ReadAll(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) Die(q.lastError().text() + QStringLiteral("\n") + sql);
    const int n = q.record().count();
    // DoNotOptimize keeps each converted value alive, so the timing includes turning every cell
    // into a QVariant.
    while (q.next())
        for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(q.value(i));
}

}  // namespace tavlora::bench
