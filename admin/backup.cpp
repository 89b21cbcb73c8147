#include "admin/backup.h"

#include <QSqlDatabase>
#include <QSqlError>

#include "data/query.h"
#include "data/schema.h"

namespace tavlora {

namespace {

// After a restore the database gets the schema versions this program adds
// and the client's user, so a fresh server is ready to use.
bool Finish(const ServerAccess& access, const QString& clientHost, QTextStream& err) {
    const QString name = QStringLiteral("tavlora-admin-restore");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(access.socket.isEmpty() ? access.host : QStringLiteral("localhost"));
        db.setPort(access.port);
        db.setUserName(access.user);
        db.setPassword(access.password);
        QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10");
        if (!access.socket.isEmpty()) options += QStringLiteral(";UNIX_SOCKET=") + access.socket;
        db.setConnectOptions(options);
        if (!db.open()) {
            err << "Bağlanılamadı / cannot connect: " << db.lastError().text() << Qt::endl;
        } else {
            try {
                SchemaInstaller installer(name, access.database);
                installer.Upgrade();
                installer.GrantClient(clientHost);
                ok = true;
            } catch (const DbError& e) {
                err << "Veritabanı hatası / database error: " << e.message() << Qt::endl;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace

int RunBackupCommand(const QString& command, const QCommandLineParser& p,
                     const ServerAccess& access, QTextStream& out, QTextStream& err) {
    QString error;
    if (command == QStringLiteral("backup")) {
        const QString file = p.value(QStringLiteral("out")).trimmed();
        if (file.isEmpty()) {
            err << "--out gerekli / is required" << Qt::endl;
            return 2;
        }
        if (!BackupDatabase(access, file, &error)) {
            err << error << Qt::endl;
            return 1;
        }
        out << "backup " << access.database << " -> " << file << Qt::endl;
        return 0;
    }
    const QString file = p.positionalArguments().value(1);
    if (file.isEmpty()) {
        err << "Yedek dosyası gerekli / backup file is required" << Qt::endl;
        return 2;
    }
    const RestoreMode mode =
        p.isSet(QStringLiteral("force")) ? RestoreMode::Replace : RestoreMode::EmptyOnly;
    if (!RestoreDatabase(access, file, mode, &error)) {
        err << error << Qt::endl;
        return 1;
    }
    const QString clientHost =
        p.value(QStringLiteral("client-host")).isEmpty()
            ? (access.socket.isEmpty() ? QStringLiteral("%") : QStringLiteral("localhost"))
            : p.value(QStringLiteral("client-host"));
    if (!Finish(access, clientHost, err)) return 1;
    out << "restore " << file << " -> " << access.database << Qt::endl;
    return 0;
}

}  // namespace tavlora
