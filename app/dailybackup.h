#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "data/backup.h"

namespace tavlora {

// The local default keeps its own daily backups: where they go and how the
// server is reached. Unset (the default) for a shared server, which its
// administrator backs up.
struct DailyBackupSetup {
    ServerAccess access;
    QString folder;
};
void SetDailyBackup(std::optional<DailyBackupSetup> setup);
const std::optional<DailyBackupSetup>& DailyBackup();

// One backup running in a thread of its own; done arrives on the thread that
// started it, after the folder was pruned to the last seven.
class DailyBackupJob : public QObject {
    Q_OBJECT
public:
    explicit DailyBackupJob(QObject* parent = nullptr) : QObject(parent) {}
signals:
    void done(bool ok, const QString& error);
};

// At sign-in: when the newest backup is a day old (by the program's clock,
// Simdi) starts one in the background and returns its job, else nullptr. A
// failure reaches warn as one line; the user is never held up.
DailyBackupJob* GunlukYedekAl(QObject* context, std::function<void(const QString&)> warn);

// At the program's end: lets a running backup finish (its window is already
// closed), within ms milliseconds.
void WaitForDailyBackup(int ms);

}  // namespace tavlora
