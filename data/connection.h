#pragma once

#include <QString>
#include <functional>

#include "data/query.h"

class QSqlDatabase;
class QSqlError;

namespace tavlora {

// Seconds a statement of the client waits for a row another session holds
// (the account's row during a save) before it gives up; short, so a client
// stopped in the middle of a save holds the others up only briefly.
int LockWaitSeconds();
void SetLockWaitSeconds(int seconds);

// Prepares a freshly opened session of the client: Unicode texts and the short
// lock wait. False when a statement of it failed (why, in *failure).
bool PrepareSession(QSqlDatabase& db, DbError* failure);

// How a named connection is opened again after it was lost; without one the
// connection is closed and opened with the settings it already has.
using Reopener = std::function<bool()>;
void SetReopener(const QString& connectionName, Reopener reopener);

// Drops the named connection and opens it again; false when the server cannot
// be reached (the connection is then closed, and the next statement tries again).
bool Reconnect(const QString& connectionName);

// A failure of the driver as the program's error, with the server's own text.
DbError ErrorOf(const QSqlError& error, const QString& statement);
// The connection's last failure (of opening it, or of a transaction step),
// or "not open" when it has no session and no other reason is known.
DbError ConnectionError(const QSqlDatabase& db, const QString& statement);

// Whether a transaction is open on the named connection (statements in it
// must not be run again on a new session: what came before them is gone).
bool InOpenTransaction(const QString& connectionName);
void NoteTransactionOpened(const QString& connectionName);
void NoteTransactionClosed(const QString& connectionName);

}  // namespace tavlora
