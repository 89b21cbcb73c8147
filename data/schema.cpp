/*
 * Sets up and migrates the program's database over one named administrative connection. Every
 * statement goes through Run, which throws DbError carrying the server's text, the statement and
 * the native error code. Migration files come from the compiled-in :/schema resources, are split
 * into statements at line-ending semicolons and are run one by one. Upgrade calls CurrentVersion
 * first, because CurrentVersion creates the database, selects it with USE and creates the version
 * table that Upgrade reads and fills. GrantClient fills placeholders into grants.sql, and
 * AddDemoData wraps demo.sql in a transaction.
 */
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "data/config.h"
#include "data/query.h"
#include "data/transaction.h"

// Resources of a static library must be registered by hand.
static void InitSchemaResources() {
    Q_INIT_RESOURCE(schema);
}

namespace tavlora {

namespace {
QString ReadResource(const QString& path) {
    // Registration is repeated on each read, so the resources exist no matter which function in
    // this file is called first.
    InitSchemaResources();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Şema dosyası okunamadı: %1").arg(path), QString(), 0);
    return QString::fromUtf8(f.readAll());
}

QString QuoteName(const QString& name) {
    QString n = name;
    // A backtick inside the name is doubled, so a`b becomes `a``b`, which is one identifier.
    n.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}
}  // namespace

SchemaInstaller::SchemaInstaller(QString connectionName, QString database)
    : connectionName_(std::move(connectionName)), database_(std::move(database)) {}

QStringList SchemaInstaller::MigrationFiles() {
    InitSchemaResources();
    // Only names with a three-digit prefix and an underscore that end in .sql count, such as
    // 007_index.sql; grants.sql and demo.sql are left out. Because the prefix has a fixed width,
    // name order is version order.
    static const QRegularExpression pattern(QStringLiteral("^\\d{3}_.*\\.sql$"));
    QStringList files;
    const auto entries = QDir(QStringLiteral(":/schema")).entryList(QDir::Files, QDir::Name);
    for (const QString& e : entries)
        if (pattern.match(e).hasMatch()) files.append(e);
    return files;
}

int SchemaInstaller::LatestVersion() {
    const QStringList files = MigrationFiles();
    // The last name carries the highest number; with no files the version is 0.
    return files.isEmpty() ? 0 : files.last().left(3).toInt();
}

QStringList SchemaInstaller::SplitStatements(const QString& sql) {
    QStringList statements;
    QString current;
    const auto lines = sql.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Only whole-line -- comments are dropped; a comment after code on the same line stays in
        // the statement.
        if (line.isEmpty() || line.startsWith(QStringLiteral("--"))) continue;
        // The untrimmed line is kept, so indentation inside a statement survives.
        current += raw + QLatin1Char('\n');
        // A semicolon splits only at a line's end, so one in the middle of a line stays in the
        // statement. Trimming first makes the semicolon the last character, and chop(1) removes
        // exactly it.
        if (line.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            statements.append(current);
            current.clear();
        }
    }
    // A final statement without a semicolon is still run.
    if (!current.trimmed().isEmpty()) statements.append(current.trimmed());
    return statements;
}

void SchemaInstaller::Run(const QString& sql) {
    // The existing connection is used without opening it; if it is closed, exec fails and this
    // throws.
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    if (!q.exec(sql)) {
        const QSqlError e = q.lastError();
        // The server's own message is preferred; Qt's text is used when the driver gives none.
        throw DbError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), sql,
                      e.nativeErrorCode().toInt());
    }
}

void SchemaInstaller::RunFile(const QString& resource) {
    QString sql = ReadResource(resource);
    // The placeholder is replaced before splitting, so it may appear in any statement.
    sql.replace(QStringLiteral("@PROGRAM_VERSION@"), kProgramVersion);
    for (const QString& statement : SplitStatements(sql)) Run(statement);
}

int SchemaInstaller::CurrentVersion() {
    // IF NOT EXISTS makes the call repeatable on every start.
    Run(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 "
                       "COLLATE utf8mb4_uca1400_turkish_nopad_ai_ci")
            .arg(QuoteName(database_)));
    Run(QStringLiteral("USE %1").arg(QuoteName(database_)));
    Run(
        QStringLiteral("CREATE TABLE IF NOT EXISTS DB_SCHEMA_VERSION ("
                       " VERSION INT NOT NULL PRIMARY KEY,"
                       " APPLIED_AT DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP) ENGINE=InnoDB"));
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    // MAX over an empty table is NULL, and IFNULL turns it into 0.
    if (!q.exec(QStringLiteral("SELECT IFNULL(MAX(VERSION), 0) FROM DB_SCHEMA_VERSION")) ||
        !q.next())
        throw DbError(q.lastError().text(), QStringLiteral("SELECT MAX(VERSION)"), 0);
    return q.value(0).toInt();
}

int SchemaInstaller::Upgrade(int upTo) {
    // Called only for its side effects; the returned version is not used.
    CurrentVersion();  // the database and its version table
    // Versions are numbered as they are planned, not as they land: a database
    // may hold a later one without an earlier, which is then applied too.
    QSet<int> recorded;
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    if (!q.exec(QStringLiteral("SELECT VERSION FROM DB_SCHEMA_VERSION")))
        throw DbError(q.lastError().text(), QStringLiteral("SELECT VERSION"), 0);
    while (q.next()) recorded.insert(q.value(0).toInt());
    int applied = 0;
    for (const QString& file : MigrationFiles()) {
        const int version = file.left(3).toInt();
        // With recorded {1,3}, files 001 to 004 and upTo 10, versions 2 and 4 are applied and 2 is
        // returned.
        if (recorded.contains(version) || version > upTo) continue;
        // DDL commits implicitly in MariaDB, so a failed file is reported with
        // its statement and the version stays unrecorded for a rerun.
        RunFile(QStringLiteral(":/schema/") + file);
        // The version is recorded only after every statement of its file has run.
        Run(QStringLiteral("INSERT INTO DB_SCHEMA_VERSION (VERSION) VALUES (%1)").arg(version));
        ++applied;
    }
    return applied;
}

void SchemaInstaller::GrantClient(const QString& clientHost) {
    QString sql = ReadResource(QStringLiteral(":/schema/grants.sql"));
    QString host = clientHost;
    // Single quotes are removed from the host and backticks from the database name before each
    // replaces its placeholder.
    host.replace(QLatin1Char('\''), QString());
    QString db = database_;
    db.replace(QLatin1Char('`'), QString());
    sql.replace(QStringLiteral("@CLIENT_HOST@"), host);
    sql.replace(QStringLiteral("@DATABASE@"), db);
    for (const QString& statement : SplitStatements(sql)) Run(statement);
}

bool SchemaInstaller::HasUsers() {
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    // The table name is qualified with the database, so this works without a prior USE.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1.OS_KULLANICI").arg(QuoteName(database_))) ||
        !q.next())
        throw DbError(q.lastError().text(), QStringLiteral("SELECT COUNT(*) FROM OS_KULLANICI"), 0);
    return q.value(0).toInt() > 0;
}

void SchemaInstaller::AddDemoData() {
    Run(QStringLiteral("USE %1").arg(QuoteName(database_)));
    // Whole or not at all: a half-seeded book would never be completed, since
    // the seed runs only while there are no users.
    Transaction tx(connectionName_);
    RunFile(QStringLiteral(":/schema/demo.sql"));
    tx.Commit();
}

}  // namespace tavlora
