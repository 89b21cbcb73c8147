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
    if (QFileInfo::exists(beside)) return beside;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/tavlora/tavlora.ini");
    return user;
}

AppSettings AppSettings::Load() {
    AppSettings s;
    QSettings ini(FilePath(), QSettings::IniFormat);
    s.dbHost = ini.value(QStringLiteral("Database/Host")).toString().trimmed();
    s.dbSocket = ini.value(QStringLiteral("Database/Socket")).toString().trimmed();
    s.updateHost = ini.value(QStringLiteral("Update/FtpHost")).toString().trimmed();
    s.helpUrl =
        ini.value(QStringLiteral("Help/Url"), QStringLiteral("https://tavlora.com.tr/yardim"))
            .toString()
            .trimmed();
    return s;
}

}  // namespace tavlora
