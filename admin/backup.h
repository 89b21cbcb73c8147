#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QTextStream>

#include "data/backup.h"

namespace tavlora {

// tavlora-admin backup --out FILE / restore FILE [--force]: the database through
// MariaDB's own tools. Returns the process exit code; after a restore the
// caller upgrades the schema and grants the client as install does.
int RunBackupCommand(const QString& command, const QCommandLineParser& p,
                     const ServerAccess& access, QTextStream& out, QTextStream& err);

}  // namespace tavlora
