#pragma once

#include <QString>
#include <type_traits>
#include <utility>

#include "data/query.h"

namespace tavlora {

// Rolls back unless committed: a multi-row save either lands whole or not at all.
class Transaction {
public:
    explicit Transaction(const QString& connectionName);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    QString connectionName_;
    bool open_ = false;
};

// Runs a unit of work in a transaction. After a deadlock (the server undid
// the unit) it is started again. A lock-wait time-out is not: the user is told
// that another user is saving and tries again himself, rather than waiting
// several times over. A unit cut off by a lost connection is not run again
// either: its commit may have reached the server. Other errors go to the caller.
template <typename Work>
auto InTransaction(const QString& connectionName, Work&& work, int attempts = 4) {
    for (int attempt = 1;; ++attempt) {
        Transaction tx(connectionName);  // when this fails, nothing was written
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                tx.Commit();
                return;
            } else {
                auto result = work();
                tx.Commit();
                return result;
            }
        } catch (DbError& e) {
            if (e.isConnectionLoss()) {
                e.SetUnfinishedWrite();
                throw;
            }
            if (!e.isDeadlock() || attempt >= attempts) throw;
        }
    }
}

}  // namespace tavlora
