/*
 * Finds the settings file and the program folder, and reads the connection and service settings
 * from the INI file into AppSettings. ServersOf splits a comma-separated host list into servers,
 * each with an optional port.
 */
#include "data/config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace tavlora {

QString ProgramFolder() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

QString AppSettings::FilePath() {
    const QString beside = ProgramFolder() + QStringLiteral("tavlora.ini");
    // A file beside the executable wins. Otherwise the per-user path is returned, even if no file
    // exists there yet.
    if (QFileInfo::exists(beside)) return beside;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/tavlora/tavlora.ini");
    return user;
}

QList<DbServer> ServersOf(const DbTarget& target) {
    QList<DbServer> servers;
    const QStringList names = target.host.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString name : names) {
        name = name.trimmed();
        if (name.isEmpty()) continue;
        DbServer s{name, target.port};
        // A trailing :port is split off only when it parses as 1 to 65535 and the colon is not the
        // first character. For example, "db2:3307" gives db2 on port 3307, while "db2:x" keeps the
        // whole text as the host, with the default port.
        const int colon = name.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const int port = colon > 0 ? name.mid(colon + 1).toInt(&ok) : 0;
        if (ok && port > 0 && port < 65536) s = {name.left(colon), port};
        servers.append(s);
    }
    // A host with no usable names still yields one entry, so callers always get at least one
    // server.
    if (servers.isEmpty()) servers.append({target.host.trimmed(), target.port});
    return servers;
}

AppSettings AppSettings::Load() {
    AppSettings s;
    QSettings ini(FilePath(), QSettings::IniFormat);
    // A value with commas (several servers) comes back as a list.
    auto text = [&ini](const QString& key) {
        const QVariant v = ini.value(key);
        return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(','))
                                                    : v.toString();
    };
    s.dbHost = text(QStringLiteral("Database/Host")).trimmed();
    s.dbSocket = ini.value(QStringLiteral("Database/Socket")).toString().trimmed();
    s.dbTlsCa = text(QStringLiteral("Database/Tls")).trimmed();
    s.updateHost = ini.value(QStringLiteral("Update/FtpHost")).toString().trimmed();
    s.helpUrl =
        ini.value(QStringLiteral("Help/Url"), QStringLiteral("https://tavlora.com.tr/yardim"))
            .toString()
            .trimmed();
    return s;
}

}  // namespace tavlora
