/*
 * Sends the two statements of the account-counter protocol through Data()'s shared queries: a
 * SELECT … FOR UPDATE that takes the account row's lock, and an UPDATE that writes the counter
 * back.
 */
#include "data/accountlock.h"

#include "data/frmdata.h"

namespace tavlora {

void LockAccountRow(qint64 hesapId) {
    Query& lock = Data()->UniSQL;
    lock.Close();
    lock.Clear();
    lock.Add(QStringLiteral("SELECT T_HESAPID FROM OS_HESAP WHERE T_HESAPID = ") +
             QString::number(hesapId) + QStringLiteral(" FOR UPDATE"));
    lock.Open();
}

void AdvanceMovementCounter(qint64 hesapId, qint64 newId) {
    Query& g = Data()->UniGonder;
    g.Close();
    g.Clear();
    g.Add(QStringLiteral("UPDATE OS_HESAP SET T_HARDID = '") + QString::number(newId) +
          QStringLiteral("'"));
    g.Add(QStringLiteral(" WHERE T_HESAPID ='") + QString::number(hesapId) + QStringLiteral("'"));
    g.Execute();
}

}  // namespace tavlora
