/*
 * Backs up and restores a database by running MariaDB's command-line tools as child processes,
 * which get their credentials from a private option file. A backup streams mariadb-dump's output
 * into a gzip file behind a few header lines. It writes to a .part file, which is renamed only
 * when the dump's closing line was seen and every write succeeded. A restore first unpacks and
 * checks the whole file into a temporary SQL file, then feeds it to the mariadb client. When
 * tables already exist, it tries a scratch database first. BackupFolder names backups by their
 * time and uses those names to find, date and prune them.
 */
#include "data/backup.h"

#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include "data/localserver.h"
#include "data/schema.h"

namespace tavlora {

namespace {

// ReadBackup requires the magic as the very first line, and looks for the keyed lines only among
// the first eight lines.
const QByteArray kMagic = "-- Tavlora backup";
const QByteArray kVersionKey = "-- schema-version: ";
const QByteArray kDatabaseKey = "-- database: ";
const QByteArray kCreatedKey = "-- created: ";
// mariadb-dump's last line; a dump without it was cut short.
const QByteArray kDumpEnd = "\n-- Dump completed";
// Size of the unpacking buffer: 64 KiB.
constexpr int kChunk = 1 << 16;

// Appended to every error raised before the server was touched, so the user knows the database was
// left as it was.
QString Unchanged() {
    return QStringLiteral("\nVeritabanında hiçbir şey değiştirilmedi.");
}

// Only letters, digits and underscores pass. The name is pasted into backtick-quoted SQL and onto
// command lines, so anything else is refused before use.
bool SafeName(const QString& database) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]+$"));
    return pattern.match(database).hasMatch();
}

// Backslashes are doubled before quotes are escaped, so the escape added for a quote is not
// doubled again. For example, a"b is written as "a\"b".
QString OptionValue(QString v) {
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// The credentials go to the tools in a private option file, never on their
// command line where other users' process lists would show the password.
class OptionFile {
public:
    // Opens the temporary file, limits it to its owner and writes a [client] group. A socket path
    // selects a local connection; otherwise host, port and TCP are forced. QTemporaryFile deletes
    // the file with the object, so the OptionFile must outlive the tool's run.
    bool Write(const ServerAccess& a, QString* error) {
        if (!file_.open()) {
            *error = QStringLiteral("Geçici dosya oluşturulamadı: %1").arg(file_.errorString());
            return false;
        }
        file_.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QString text = QStringLiteral("[client]\nuser=%1\npassword=%2\n")
                           .arg(OptionValue(a.user), OptionValue(a.password));
        if (!a.socket.isEmpty())
            text += QStringLiteral("socket=%1\nhost=localhost\n").arg(OptionValue(a.socket));
        else
            text += QStringLiteral("host=%1\nport=%2\nprotocol=TCP\n")
                        .arg(OptionValue(a.host))
                        .arg(a.port);
        text += QStringLiteral("default-character-set=utf8mb4\n");
        file_.write(text.toUtf8());
        file_.flush();
        return true;
    }
    QString Argument() const { return QStringLiteral("--defaults-file=") + file_.fileName(); }

private:
    QTemporaryFile file_;
};

// Tries the current tool name first, then the older one. Returns empty when neither is found.
QString Tool(const QString& name, const QString& older) {
    QString path = LocalServer::FindServerBinary(name);
    if (path.isEmpty()) path = LocalServer::FindServerBinary(older);
    return path;
}

// Keeps the last 2000 characters of stderr, where the tool's final error appears. Falls back to
// QProcess's own error text, for example when the program never started.
QString ProcessFailure(QProcess& p, const QString& what) {
    QString detail = QString::fromLocal8Bit(p.readAllStandardError()).trimmed().right(2000);
    if (detail.isEmpty()) detail = p.errorString();
    return QStringLiteral("%1: %2").arg(what, detail);
}

// A crash and a nonzero exit code both count as failure.
bool Finished(QProcess& p) {
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Runs the mariadb client with a statement; its tab-separated output in out.
bool RunClient(const ServerAccess& access, const QString& sql, QByteArray* out, QString* error,
               const QString& database = QString(), const QString& inputFile = QString()) {
    const QString client = Tool(QStringLiteral("mariadb"), QStringLiteral("mysql"));
    if (client.isEmpty()) {
        *error = QStringLiteral("mariadb komutu bulunamadı (mariadb-client kurulu mu?)");
        return false;
    }
    OptionFile options;
    if (!options.Write(access, error)) return false;
    QStringList args{options.Argument(), QStringLiteral("--batch"),
                     QStringLiteral("--skip-column-names")};
    if (!sql.isEmpty()) args << QStringLiteral("--execute=") + sql;
    if (!database.isEmpty()) args << database;
    QProcess p;
    // Standard input is the SQL file to load, or the null device so the client never waits for
    // input.
    p.setStandardInputFile(inputFile.isEmpty() ? QProcess::nullDevice() : inputFile);
    p.start(client, args);
    if (!p.waitForFinished(-1) || !Finished(p)) {
        *error = ProcessFailure(p, QStringLiteral("Sunucu komutu başarısız"));
        return false;
    }
    if (out) *out = p.readAllStandardOutput();
    return true;
}

// Replaces database with a new, empty one and loads an SQL file into it.
bool LoadInto(const ServerAccess& access, const QString& database, const QString& sqlFile,
              QString* error) {
    // Two client runs. The first recreates the database as utf8mb4 with a Turkish collation. The
    // second feeds the file into it, and runs only if the first succeeded.
    return RunClient(access,
                     QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER "
                                    "SET utf8mb4 COLLATE utf8mb4_uca1400_turkish_nopad_as_ci")
                         .arg(database),
                     nullptr, error) &&
           RunClient(access, QString(), nullptr, error, database, sqlFile);
}

// Returns the rest of the first line that starts with the key, trimmed. It is empty when the key
// is absent, and toInt then reports failure.
QByteArray HeaderValue(const QList<QByteArray>& lines, const QByteArray& key) {
    for (const QByteArray& line : lines)
        if (line.startsWith(key)) return line.mid(key.size()).trimmed();
    return {};
}

// Closes a gzip file on every way out.
struct GzFile {
    gzFile handle = nullptr;
    ~GzFile() {
        if (handle) gzclose(handle);
    }
    // Returns gzclose's result, which tells whether the last compressed data was written. The
    // handle is cleared so the destructor does not close it a second time.
    int Close() {
        const int rc = handle ? gzclose(handle) : Z_OK;
        handle = nullptr;
        return rc;
    }
};

}  // namespace

bool BackupDatabase(const ServerAccess& access, const QString& file, QString* error) {
    QString ignored;
    // A null error pointer is pointed at a local, so the code below can always assign through it.
    if (!error) error = &ignored;
    if (!SafeName(access.database)) {
        *error = QStringLiteral("Geçersiz veritabanı adı: %1").arg(access.database);
        return false;
    }
    QByteArray version;
    // Asked before any file is created, so a database without the version table fails early. An
    // empty table gives 0 through IFNULL.
    if (!RunClient(access, QStringLiteral("SELECT IFNULL(MAX(VERSION), 0) FROM DB_SCHEMA_VERSION"),
                   &version, error, access.database))
        return false;
    const QString dumper = Tool(QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump"));
    if (dumper.isEmpty()) {
        *error = QStringLiteral("mariadb-dump bulunamadı (mariadb-client kurulu mu?)");
        return false;
    }
    OptionFile options;
    if (!options.Write(access, error)) return false;

    // Creates the folder if needed. The dump goes to name.part, so a failed run never leaves a
    // file under the final name.
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString part = file + QStringLiteral(".part");
    GzFile gz;
    // Opens for writing at gzip compression level 6.
    gz.handle = gzopen(QFile::encodeName(part).constData(), "wb6");
    if (!gz.handle) {
        *error = QStringLiteral("Yedek dosyası yazılamadı: %1").arg(part);
        return false;
    }
    // The header: the magic line, then the schema version read above, the database name, and the
    // local creation time in ISO form, each on its own line.
    const QByteArray header = kMagic + "\n" + kVersionKey + version.trimmed() + "\n" +
                              kDatabaseKey + access.database.toUtf8() + "\n" + kCreatedKey +
                              QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n";
    bool written = gzwrite(gz.handle, header.constData(), header.size()) == header.size();

    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    // One transaction's snapshot: other clients keep working while it runs.
    p.start(dumper, {options.Argument(), QStringLiteral("--single-transaction"),
                     QStringLiteral("--routines"), QStringLiteral("--triggers"),
                     QStringLiteral("--hex-blob"), access.database});
    QByteArray tail;
    // Appends whatever output is waiting to the gzip file. After one failed write, written stays
    // false and later writes are skipped. The last 256 bytes are kept so the dump's closing line
    // can be found.
    const auto drain = [&] {
        const QByteArray chunk = p.readAllStandardOutput();
        if (chunk.isEmpty()) return;
        written = written && gzwrite(gz.handle, chunk.constData(),
                                     static_cast<unsigned>(chunk.size())) == chunk.size();
        tail = (tail + chunk).right(256);
    };
    // Output is drained while the dump runs, so its pipe never fills and stalls it. The last drain
    // picks up what arrived after the final wait.
    if (p.waitForStarted(-1)) {
        while (p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(1000);
            drain();
        }
        drain();
    }
    // Success needs a clean exit and the completion line within the last 256 bytes of output.
    const bool complete = Finished(p) && tail.contains(kDumpEnd);
    const bool closed = gz.Close() == Z_OK;
    // A failed dump is reported ahead of a failed file write.
    if (!complete || !written || !closed) {
        QFile::remove(part);
        *error = !complete ? ProcessFailure(p, QStringLiteral("Yedek alınamadı"))
                           : QStringLiteral("Yedek dosyası yazılamadı: %1").arg(part);
        return false;
    }
    // An older file with the same name is deleted first, then the finished .part file takes its
    // name.
    QFile::remove(file);
    if (!QFile::rename(part, file)) {
        QFile::remove(part);
        *error = QStringLiteral("Yedek dosyası yazılamadı: %1").arg(file);
        return false;
    }
    return true;
}

bool ReadBackup(const QString& file, BackupHeader* header, QIODevice* sql, QString* error) {
    QString ignored;
    if (!error) error = &ignored;
    if (!QFileInfo(file).isFile()) {
        *error = QStringLiteral("Yedek dosyası bulunamadı: %1").arg(file);
        return false;
    }
    GzFile gz;
    gz.handle = gzopen(QFile::encodeName(file).constData(), "rb");
    if (!gz.handle) {
        *error = QStringLiteral("Yedek dosyası açılamadı: %1").arg(file);
        return false;
    }
    QByteArray head;
    QByteArray tail;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    int n = 0;
    bool writeOk = true;
    // Each chunk goes to sql as soon as it is read. The first 4096 bytes are kept for the header
    // and the last 256 for the completion line.
    while ((n = gzread(gz.handle, buffer.data(), kChunk)) > 0) {
        const QByteArray chunk = buffer.left(n);
        if (head.size() < 4096) head += chunk.left(4096 - head.size());
        tail = (tail + chunk).right(256);
        if (sql) writeOk = writeOk && sql->write(chunk) == chunk.size();
    }
    // gzread returns 0 only at the end of the data and a negative number on error, so n == 0 means
    // the whole file was read.
    const bool readOk = n == 0 && gz.Close() == Z_OK;

    const QList<QByteArray> lines = head.split('\n').mid(0, 8);
    bool versionOk = false;
    BackupHeader h;
    h.schemaVersion = HeaderValue(lines, kVersionKey).toInt(&versionOk);
    h.database = QString::fromUtf8(HeaderValue(lines, kDatabaseKey));
    h.created = QString::fromUtf8(HeaderValue(lines, kCreatedKey));
    // Checks run from the most basic problem down: a foreign file, then a cut-off file, then a
    // failed temporary write.
    if (!head.startsWith(kMagic + "\n") || !versionOk) {
        *error = QStringLiteral("Bu dosya bir Tavlora yedeği değil: %1").arg(file);
        return false;
    }
    if (!readOk || !tail.contains(kDumpEnd)) {
        *error = QStringLiteral("Yedek dosyası eksik ya da bozuk (yarıda kesilmiş): %1").arg(file);
        return false;
    }
    if (!writeOk) {
        *error = QStringLiteral("Yedek açılırken geçici dosya yazılamadı.");
        return false;
    }
    // The header is handed back only when every check passed.
    if (header) *header = h;
    return true;
}

bool RestoreDatabase(const ServerAccess& access, const QString& file, RestoreMode mode,
                     QString* error) {
    QString ignored;
    if (!error) error = &ignored;
    if (!SafeName(access.database)) {
        *error = QStringLiteral("Geçersiz veritabanı adı: %1").arg(access.database);
        return false;
    }
    QTemporaryFile sql;
    if (!sql.open()) {
        *error = QStringLiteral("Geçici dosya oluşturulamadı: %1").arg(sql.errorString());
        return false;
    }
    BackupHeader header;
    // The whole file is unpacked and checked before the server is contacted, so a failure here
    // leaves the database untouched.
    if (!ReadBackup(file, &header, &sql, error)) {
        *error += Unchanged();
        return false;
    }
    // Flushed so that the client, which opens the file by name, reads all of it.
    sql.flush();
    const int known = SchemaInstaller::LatestVersion();
    // Only a schema newer than LatestVersion is refused. Older backups go through.
    if (header.schemaVersion > known) {
        *error = QStringLiteral(
                     "Yedek, bu programın tanımadığı daha yeni bir veritabanı sürümüne ait "
                     "(yedek: %1, program: %2). Programın yeni sürümüyle geri yükleyin.")
                     .arg(header.schemaVersion)
                     .arg(known) +
                 Unchanged();
        return false;
    }
    QByteArray tables;
    if (!RunClient(access,
                   QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                  "WHERE TABLE_SCHEMA = '%1'")
                       .arg(access.database),
                   &tables, error))
        return false;
    if (mode == RestoreMode::EmptyOnly && tables.trimmed().toInt() > 0) {
        *error = QStringLiteral(
                     "%1 veritabanı boş değil (%2 tablo). Şimdiki verilerin yerine yedeği "
                     "yüklemek için --force verin.")
                     .arg(access.database, QString::fromUtf8(tables.trimmed())) +
                 Unchanged();
        return false;
    }
    const bool replaces = tables.trimmed().toInt() > 0;
    if (replaces) {
        // The books in place go only for a backup the server has loaded once
        // already, into a scratch database beside them.
        const QString scratch = access.database + QStringLiteral("_restore");
        const bool loads = LoadInto(access, scratch, sql.fileName(), error);
        // The scratch database is dropped whether or not the load succeeded, and a failure of that
        // drop is ignored.
        QString ignored;
        RunClient(access, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(scratch), nullptr,
                  &ignored);
        if (!loads) {
            *error = QStringLiteral("Sunucu yedeği yükleyemedi: ") + *error + Unchanged();
            return false;
        }
    }
    // LoadInto drops and recreates the target first, so a failure here can leave it partly loaded;
    // the message tells the user to fix the problem and restore with --force.
    if (!LoadInto(access, access.database, sql.fileName(), error)) {
        *error += QStringLiteral(
            "\nVeritabanı eksik yüklenmiş olabilir; sorunu giderip yedeği --force ile yeniden "
            "yükleyin.");
        return false;
    }
    return true;
}

// The time is written as yyyyMMdd-HHmmss, so sorting the names by text also sorts them by time.
QString BackupFolder::PathFor(const QDateTime& when) const {
    return folder_ + QStringLiteral("/tavlora-") +
           when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".sql.gz");
}

// Counts only names that match the pattern exactly and whose digits make a valid date and time.
// Anything else gives nullopt, and Files skips it.
std::optional<QDateTime> BackupFolder::TimeOf(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral("^tavlora-(\\d{8}-\\d{6})\\.sql\\.gz$"));
    const auto m = pattern.match(fileName);
    if (!m.hasMatch()) return std::nullopt;
    const QDateTime t = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
    if (!t.isValid()) return std::nullopt;
    return t;
}

QStringList BackupFolder::Files() const {
    QStringList files;
    // The name's digits sort as the time does.
    const QDir dir(folder_);
    for (const QString& name :
         dir.entryList({QStringLiteral("tavlora-*.sql.gz")}, QDir::Files, QDir::Name))
        if (TimeOf(name)) files << dir.filePath(name);
    return files;
}

std::optional<QDateTime> BackupFolder::Newest() const {
    const QStringList files = Files();
    if (files.isEmpty()) return std::nullopt;
    // The last name in sorted order is the newest.
    return TimeOf(QFileInfo(files.last()).fileName());
}

bool BackupFolder::Due(const QDateTime& now) const {
    const auto newest = Newest();
    if (!newest) return true;
    // Due when the newest backup is at least 86400 seconds old, or more than an hour ahead of now.
    // For example, a backup dated 90 minutes ahead makes now.secsTo(newest) equal 5400, which is
    // above 3600, so a backup is due.
    constexpr qint64 kDay = 24 * 60 * 60;
    // A backup dated ahead of the clock (the clock was wrong then) must not
    // hold the next ones back.
    return newest->secsTo(now) >= kDay || now.secsTo(*newest) > 60 * 60;
}

void BackupFolder::Prune(int keep) const {
    const QStringList files = Files();
    // Files are oldest first, so the first size − keep entries are deleted. For example, 9 files
    // with keep 7 removes indexes 0 and 1. When keep is at least the count, nothing is removed.
    for (qsizetype i = 0; i + keep < files.size(); ++i) QFile::remove(files[i]);
}

}  // namespace tavlora
