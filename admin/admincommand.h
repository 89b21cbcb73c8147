#pragma once

#include <QStringList>
#include <QTextStream>

namespace tavlora {

// tavlora-admin: installs or upgrades the database on a server and keeps its
// users, accounts and their links. Returns the process exit code.
int RunAdmin(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace tavlora
