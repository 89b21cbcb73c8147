#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tavlora {

// The program's own MariaDB server, used when no shared server is configured:
// data under the user's data folder, reached through a Unix socket only. The
// server outlives the program, so a second copy and the next start reuse it.
class LocalServer {
public:
    explicit LocalServer(QString baseDir = DefaultBaseDir());

    static QString DefaultBaseDir();
    static QString FindServerBinary(const QString& name);

    QString BaseDir() const { return baseDir_; }
    QString DataDir() const { return baseDir_ + QStringLiteral("/data"); }
    QString SocketPath() const { return baseDir_ + QStringLiteral("/mysqld.sock"); }
    QString PidPath() const { return baseDir_ + QStringLiteral("/mysqld.pid"); }
    QString LogPath() const { return baseDir_ + QStringLiteral("/mysqld.err"); }
    // The server's own temporary files, away from other servers' and /tmp cleaners.
    QString TmpDir() const { return baseDir_ + QStringLiteral("/tmp"); }
    // The program's daily backups of this server, beside its data.
    QString BackupDir() const { return baseDir_ + QStringLiteral("/backups"); }

    // Extra server options (tests trade durability for speed).
    void SetExtraOptions(const QStringList& options) { extraOptions_ = options; }

    // The user's record of the folders that have held his books, beside tavlora.ini.
    static QString DefaultRecordFile();
    // Remembers in recordFile that this folder holds data, so that a start over
    // the same place found empty (folder deleted, disk not mounted) refuses
    // instead of creating new empty books. Throwaway servers leave it unset.
    void RememberDataIn(const QString& recordFile) { recordFile_ = recordFile; }
    bool HasData() const;
    // The record says this folder held data, and it holds none now.
    bool DataMissing() const;
    // Where the data was looked for, in the user's words.
    QString DataMissingText() const;
    // The user chose to create new, empty books in place of the missing ones.
    void AllowNewBooks() { allowNewBooks_ = true; }

    // Free bytes on the disk of a folder; replaceable so tests need no full disk.
    using FreeSpaceProbe = std::function<qint64(const QString& path)>;
    void SetFreeSpaceProbe(FreeSpaceProbe probe) { freeSpace_ = std::move(probe); }
    // What a first creation needs: the server's system tables, its redo log and
    // temporary tablespace, the schema, with room to start working.
    static constexpr qint64 kSpaceForCreation = 256LL * 1024 * 1024;
    QString NoSpaceText() const;

    // Creates the data folder on first use, clears a stale socket or pid file
    // and starts the server unless one already answers. False with a reason.
    bool Start(QString* error, int timeoutMs = 30000);
    bool IsAnswering() const;
    // A server of this folder is running (answering or still starting).
    bool IsRunning() const;
    // Stops the server started on this folder and waits for it to end; false
    // when it is still running after the wait.
    bool Stop(int timeoutMs = 30000);

    // Start, then install or upgrade the schema and the client's user; seeds the
    // demo user the first time when asked. Uses a connection of its own.
    bool Prepare(QString* error, const QString& database = QStringLiteral("system"),
                 bool demoData = true);

private:
    enum class InstallResult { Done, Failed, NoSpace };
    InstallResult Install(QString* error);
    bool Launch(QString* error, int timeoutMs);
    bool RecordedHere() const;
    void RecordData() const;
    qint64 ReadPid() const;

    QString baseDir_;
    QStringList extraOptions_;
    QString recordFile_;
    bool allowNewBooks_ = false;
    FreeSpaceProbe freeSpace_;
};

}  // namespace tavlora
