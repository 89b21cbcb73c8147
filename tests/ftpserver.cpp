/*
 * Runs pyftpdlib as a child Python process that serves a temporary folder to one user on loopback.
 * Start picks a free port and launches the module with the folder, user and password as arguments.
 * It then polls the port until a connection succeeds, the process exits, or 15 seconds pass. The
 * destructor kills a server that is still running.
 */
#include "ftpserver.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace tavlora::testing {

namespace {
// Debian's interpreter carries the python3-pyftpdlib package; another one on
// the PATH (a pyenv shim, say) may not.
QString Python() {
    // The system interpreter is used when it is executable; otherwise python3 is looked up on the
    // PATH.
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFileInfo(system).isExecutable() ? system : QStringLiteral("python3");
}
}  // namespace

FtpServer::FtpServer(QString user, QString password)
    : user_(std::move(user)), password_(std::move(password)) {}

FtpServer::~FtpServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString FtpServer::Address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

// Listening on port 0 lets the system choose a port. The probe closes on return, so another
// process could take the port before the server binds it. Returns 0 if listening fails.
int FtpServer::FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

bool FtpServer::Start(QString* error) {
    if (!root_.isValid()) {
        *error = root_.errorString();
        return false;
    }
    port_ = FreePort();
    // Merged channels let readAll return the server's error output if it exits early.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setProgram(Python());
    process_.setArguments({QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                           QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                           QString::number(port_), QStringLiteral("-d"), root_.path(),
                           QStringLiteral("-u"), user_, QStringLiteral("-P"), password_});
    process_.start();
    if (!process_.waitForStarted(10000)) {
        *error = process_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(15000);
    // Each round checks whether the process exited, then tries a 200 ms connection and sleeps 50
    // ms, giving about 60 attempts before the deadline.
    while (!deadline.hasExpired()) {
        if (process_.state() == QProcess::NotRunning) {
            *error =
                QStringLiteral("FTP server ended: ") + QString::fromLocal8Bit(process_.readAll());
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
        if (probe.waitForConnected(200)) return true;
        QThread::msleep(50);
    }
    *error = QStringLiteral("FTP server did not accept connections on port %1").arg(port_);
    return false;
}

}  // namespace tavlora::testing
