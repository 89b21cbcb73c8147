/*
 * Keeps process-wide connection state for the data layer: the lock wait each new session gets, a
 * reopen callback per connection name and a count of open transactions per name. Reconnect prefers
 * a registered callback over closing and reopening, and ErrorOf and ConnectionError turn Qt's SQL
 * errors into DbError.
 */
#include "data/connection.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tavlora {

namespace {
int g_lockWaitSeconds = 10;

QHash<QString, Reopener>& Reopeners() {
    static QHash<QString, Reopener> reopeners;
    return reopeners;
}

QHash<QString, int>& OpenTransactions() {
    static QHash<QString, int> open;
    return open;
}
}  // namespace

int LockWaitSeconds() {
    return g_lockWaitSeconds;
}

void SetLockWaitSeconds(int seconds) {
    // Zero or a negative value becomes one second.
    g_lockWaitSeconds = qMax(1, seconds);
}

bool PrepareSession(QSqlDatabase& db, DbError* failure) {
    QSqlQuery q(db);
    // The wait is read at each call, so a changed value reaches only sessions prepared afterwards;
    // the first failing statement ends the loop.
    for (const QString& statement : {QStringLiteral("SET NAMES utf8mb4"),
                                     QStringLiteral("SET SESSION innodb_lock_wait_timeout = ") +
                                         QString::number(g_lockWaitSeconds)}) {
        if (!q.exec(statement)) {
            if (failure) *failure = ErrorOf(q.lastError(), statement);
            return false;
        }
    }
    return true;
}

void SetReopener(const QString& connectionName, Reopener reopener) {
    if (reopener)
        Reopeners().insert(connectionName, std::move(reopener));
    else
        Reopeners().remove(connectionName);
}

bool Reconnect(const QString& connectionName) {
    const auto found = Reopeners().constFind(connectionName);
    if (found != Reopeners().constEnd()) return (*found)();
    // Passing false looks the connection up without opening it; an unknown name gives an invalid
    // handle and so false.
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isValid()) return false;
    db.close();
    return db.open();
}

DbError ErrorOf(const QSqlError& e, const QString& statement) {
    const QString server = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    return DbError(server, statement, e.nativeErrorCode().toInt());
}

DbError ConnectionError(const QSqlDatabase& db, const QString& statement) {
    const QSqlError e = db.lastError();
    // A code of 0 means no reason is known; 2006 is what ClassifyDbError reports as a lost
    // connection.
    if (e.nativeErrorCode().toInt() != 0) return ErrorOf(e, statement);
    // The client library's "server has gone away": no session to send to.
    return DbError(QStringLiteral("Veritabanı bağlantısı açık değil."), statement, 2006);
}

bool InOpenTransaction(const QString& connectionName) {
    return OpenTransactions().value(connectionName) > 0;
}

void NoteTransactionOpened(const QString& connectionName) {
    // A count, so a name opened twice and closed once still reads as open.
    ++OpenTransactions()[connectionName];
}

void NoteTransactionClosed(const QString& connectionName) {
    auto it = OpenTransactions().find(connectionName);
    if (it != OpenTransactions().end() && --*it <= 0) OpenTransactions().erase(it);
}

}  // namespace tavlora
