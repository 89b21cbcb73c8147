#pragma once

#include <QString>
#include <QStringList>
#include <limits>

namespace tavlora {

// Installs or upgrades the database on a server through an administrative
// connection: versioned files applied in name order, the applied version
// recorded, the client's user with its grants, optional demo data.
class SchemaInstaller {
public:
    // connectionName: an open connection with rights to create databases and users.
    SchemaInstaller(QString connectionName, QString database = QStringLiteral("system"));

    static QStringList MigrationFiles();
    static int LatestVersion();
    // Statements of an SQL text, split at semicolons that end a line; comments dropped.
    static QStringList SplitStatements(const QString& sql);

    // Creates the database when missing; 0 when no version is recorded yet.
    int CurrentVersion();
    // Applies every migration up to `upTo` that the database has not
    // recorded; returns how many were applied. Throws DbError.
    int Upgrade(int upTo = std::numeric_limits<int>::max());
    void GrantClient(const QString& clientHost);
    void AddDemoData();
    bool HasUsers();

private:
    void Run(const QString& sql);
    void RunFile(const QString& resource);

    QString connectionName_;
    QString database_;
};

}  // namespace tavlora
