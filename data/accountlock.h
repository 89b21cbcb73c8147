#pragma once

#include <QtGlobal>

namespace tavlora {

// Every save that draws a number from the account (company and product numbers,
// the movement counter of invoices and payments) first locks the account's own
// row, inside the save's transaction. Saves of one account then queue here and
// each sees what the previous one committed.
void LockAccountRow(qint64 hesapId);

// Writes the account's movement counter back after a movement took the id
// `newId` (the counter plus one read under the lock).
void AdvanceMovementCounter(qint64 hesapId, qint64 newId);

}  // namespace tavlora
