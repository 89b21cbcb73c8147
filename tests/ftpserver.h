#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tavlora::testing {

// A real FTP server (pyftpdlib) on 127.0.0.1, serving a temporary folder to
// one user; stopped when the object goes.
class FtpServer {
public:
    FtpServer(QString user, QString password);
    ~FtpServer();

    // Starts the server on a free port and waits until it accepts connections.
    bool Start(QString* error);

    // The served folder (the FTP root), without a trailing separator.
    QString Root() const { return root_.path(); }
    int Port() const { return port_; }
    // "127.0.0.1:port", the form the program's settings take.
    QString Address() const;

    // A loopback port nothing listens on (a moment ago).
    static int FreePort();

private:
    QString user_;
    QString password_;
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace tavlora::testing
