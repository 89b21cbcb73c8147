#pragma once

#include <QString>
#include <QStringList>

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

    // Extra server options (tests trade durability for speed).
    void SetExtraOptions(const QStringList& options) { extraOptions_ = options; }

    // Creates the data folder on first use, clears a stale socket or pid file
    // and starts the server unless one already answers. False with a reason.
    bool Start(QString* error, int timeoutMs = 30000);
    bool IsAnswering() const;
    // Stops the server started on this folder and waits for it to end.
    void Stop(int timeoutMs = 30000);

    // Start, then install or upgrade the schema and the client's user; seeds the
    // demo user the first time when asked. Uses a connection of its own.
    bool Prepare(QString* error, const QString& database = QStringLiteral("system"),
                 bool demoData = true);

private:
    bool Install(QString* error);
    qint64 ReadPid() const;

    QString baseDir_;
    QStringList extraOptions_;
};

}  // namespace tavlora
