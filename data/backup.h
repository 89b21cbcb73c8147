#pragma once

#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavlora {

// A server reached with administrative rights by MariaDB's own command-line
// tools (mariadb-dump, mariadb).
struct ServerAccess {
    QString host;    // empty with a socket
    QString socket;  // Unix socket path; wins over host when set
    int port = 3306;
    QString user = QStringLiteral("root");
    QString password;
    QString database = QStringLiteral("system");
};

// What a backup file says about itself in its first lines.
struct BackupHeader {
    int schemaVersion = 0;
    QString database;
    QString created;
};

// Writes a consistent dump of access.database (one transaction's snapshot),
// gzip-compressed, with the schema version in the file's header. The file
// appears only when the dump is complete. False with a Turkish reason.
bool BackupDatabase(const ServerAccess& access, const QString& file, QString* error);

// Reads a whole backup file, checking that it is one of ours and complete;
// the plain SQL goes to sql when given. False with a Turkish reason.
bool ReadBackup(const QString& file, BackupHeader* header, QIODevice* sql, QString* error);

enum class RestoreMode { EmptyOnly, Replace };

// Loads a backup into access.database. The file is read and checked whole
// before anything on the server changes: a cut or foreign file, or one of a
// newer schema than this program knows, is refused. EmptyOnly refuses a
// database that holds tables; Replace drops it first.
bool RestoreDatabase(const ServerAccess& access, const QString& file, RestoreMode mode,
                     QString* error);

// The dated backups of one folder, newest last, kept to a number.
class BackupFolder {
public:
    explicit BackupFolder(QString folder) : folder_(std::move(folder)) {}

    static constexpr int kKeep = 7;

    QString Folder() const { return folder_; }
    // Backup file for a moment: tavlora-yyyyMMdd-HHmmss.sql.gz
    QString PathFor(const QDateTime& when) const;
    // Backup files by their names' time, oldest first.
    QStringList Files() const;
    std::optional<QDateTime> Newest() const;
    // None yet, or the newest is a day old (or from a clock that was ahead).
    bool Due(const QDateTime& now) const;
    // Deletes all but the newest `keep` backups.
    void Prune(int keep = kKeep) const;

private:
    static std::optional<QDateTime> TimeOf(const QString& fileName);
    QString folder_;
};

}  // namespace tavlora
