/*
 * Carries out the backup and restore commands through the BackupDatabase and RestoreDatabase calls
 * with the given server access, turning missing arguments into exit code 2, a failed call into 1
 * (with its error text) and success into 0 with a one-line report.
 */
#include "admin/backup.h"

namespace tavlora {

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
    // The backup file is the second positional argument; RunAdmin has already checked there are
    // exactly two.
    const QString file = p.positionalArguments().value(1);
    if (file.isEmpty()) {
        err << "Yedek dosyası gerekli / backup file is required" << Qt::endl;
        return 2;
    }
    // Without --force only EmptyOnly mode is used; --force selects Replace.
    const RestoreMode mode =
        p.isSet(QStringLiteral("force")) ? RestoreMode::Replace : RestoreMode::EmptyOnly;
    if (!RestoreDatabase(access, file, mode, &error)) {
        err << error << Qt::endl;
        return 1;
    }
    out << "restore " << file << " -> " << access.database << Qt::endl;
    return 0;
}

}  // namespace tavlora
