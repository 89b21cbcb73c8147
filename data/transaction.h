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

// Runs a unit of work in a transaction, starting it again after a deadlock or a
// lock-wait time-out (the server undid it). Other errors go to the caller.
template <typename Work>
auto InTransaction(const QString& connectionName, Work&& work, int attempts = 4) {
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(connectionName);
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                tx.Commit();
                return;
            } else {
                auto result = work();
                tx.Commit();
                return result;
            }
        } catch (const DbError& e) {
            if (!e.isRetryable() || attempt >= attempts) throw;
        }
    }
}

}  // namespace tavlora
