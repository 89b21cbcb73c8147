#include "data/transaction.h"

#include <QSqlDatabase>
#include <QSqlError>

#include "data/connection.h"

namespace tavlora {

Transaction::Transaction(const QString& connectionName) : connectionName_(connectionName) {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // Nothing of the unit has been sent yet, so a session lost meanwhile is
    // simply replaced by a new one.
    const QString begin = QStringLiteral("START TRANSACTION");
    const bool reopened = !db.isOpen();
    if (reopened) Reconnect(connectionName_);
    bool started = db.isOpen() && db.transaction();
    if (!started && !reopened && ConnectionError(db, begin).isConnectionLoss() &&
        Reconnect(connectionName_))
        started = db.transaction();
    if (!started) throw ConnectionError(db, begin);
    open_ = true;
    NoteTransactionOpened(connectionName_);
}

Transaction::~Transaction() {
    if (!open_) return;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isOpen()) db.rollback();
    NoteTransactionClosed(connectionName_);
}

void Transaction::Commit() {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.isOpen() || !db.commit()) {
        const DbError error = ConnectionError(db, QStringLiteral("COMMIT"));
        // Whatever the server made of the commit, this session is over.
        if (error.isConnectionLoss()) db.close();
        throw error;
    }
    open_ = false;
    NoteTransactionClosed(connectionName_);
}

}  // namespace tavlora
