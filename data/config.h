#pragma once

#include <QList>
#include <QString>

namespace tavlora {

// The program's own version text; also the release it expects in the database.
inline const QString kProgramVersion = QStringLiteral("v07-22.12.01");

// Where and how the client reaches its database. User, password, port and
// database name are fixed for the client; only the server's address varies.
struct DbTarget {
    // Empty with a socket: local server. Several servers of a cluster are
    // listed with commas, each "name" or "name:port" (port defaults to `port`);
    // they are tried in order, and after a lost connection the next one first.
    QString host;
    QString socket;  // Unix socket path; wins over host when set
    int port = 3306;
    // A CA file: the session is encrypted and the server's certificate must
    // be signed by it; a server that does not speak TLS is refused.
    QString tlsCa;
    QString user = QStringLiteral("dovra_vt");
    QString password = QStringLiteral("Tq7#mLw2Rb9!Kd4s");
    QString database = QStringLiteral("system");
};

struct DbServer {
    QString host;
    int port = 3306;
};
// The servers `host` names, in order.
QList<DbServer> ServersOf(const DbTarget& target);

// Values read from tavlora.ini. The file is looked for next to the executable
// first, then in the user's configuration folder (an installed program's own
// folder is usually not writable).
struct AppSettings {
    QString dbHost;
    QString dbSocket;
    QString dbTlsCa;
    QString updateHost;  // FTP server of the updater
    QString helpUrl;     // target of the help panel's footer link

    bool usesLocalServer() const { return dbHost.isEmpty() && dbSocket.isEmpty(); }
    static AppSettings Load();
    static QString FilePath();
};

// The folder of the executable, with a trailing separator.
QString ProgramFolder();

}  // namespace tavlora
