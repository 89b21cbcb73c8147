#pragma once

#include <QString>

namespace tavlora {

class DbError;

// What a failed statement means for the user, by the server's (or the client
// library's) error number.
enum class DbFailure {
    DataTooLong,     // a value does not fit its column
    LockWait,        // another session held the row longer than we wait
    Deadlock,        // a clash with another save, still there after the retries
    StorageFull,     // a full table or disk on the server
    ConnectionLost,  // the server cannot be reached or dropped the session
    DuplicateKey,    // the same key is already stored
    AccessDenied,    // the database user may not do this
    General,
};

// The server's text tells a full disk apart among the storage engine's errors.
DbFailure ClassifyDbError(int nativeCode, const QString& serverText = QString());

// The main line of the error report: what happened and what to do, in Turkish.
// The server's own text and the statement belong in the report's details.
QString DbFailureSummary(const DbError& error);

// Said when a save was cut off by a lost connection: its commit may or may
// not have reached the server.
inline const QString kUnfinishedWriteText = QStringLiteral(
    "Sunucu bağlantısı koptu; son kayıt tamamlanmamış olabilir. Listeyi yenileyip kontrol "
    "ediniz.");

}  // namespace tavlora
