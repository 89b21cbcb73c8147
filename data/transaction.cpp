#include "data/transaction.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace tavlora {

Transaction::Transaction(const QString& connectionName) : connectionName_(connectionName) {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.transaction()) {
        const QSqlError e = db.lastError();
        throw DbError(e.text(), QStringLiteral("START TRANSACTION"), e.nativeErrorCode().toInt());
    }
    open_ = true;
}

Transaction::~Transaction() {
    if (open_) QSqlDatabase::database(connectionName_, false).rollback();
}

void Transaction::Commit() {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.commit()) {
        const QSqlError e = db.lastError();
        throw DbError(e.text(), QStringLiteral("COMMIT"), e.nativeErrorCode().toInt());
    }
    open_ = false;
}

}  // namespace tavlora
