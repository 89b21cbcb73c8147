/*
 * Keeps the daily-backup setup in a function-local static and starts a backup on its own QThread.
 * The thread's finished signal reaches the job on the starting thread, which prunes the folder or
 * warns, emits done and deletes both thread and job. The last started thread is tracked through a
 * QPointer so WaitForDailyBackup can wait for it; the pointer clears itself once the thread is
 * deleted.
 */
#include "app/dailybackup.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>

#include "app/runtime.h"

namespace tavlora {

namespace {
std::optional<DailyBackupSetup>& Slot() {
    static std::optional<DailyBackupSetup> setup;
    return setup;
}
QPointer<QThread>& Running() {
    static QPointer<QThread> thread;
    return thread;
}
}  // namespace

void SetDailyBackup(std::optional<DailyBackupSetup> setup) {
    Slot() = std::move(setup);
}

const std::optional<DailyBackupSetup>& DailyBackup() {
    return Slot();
}

DailyBackupJob* GunlukYedekAl(QObject* context, std::function<void(const QString&)> warn) {
    if (!Slot()) return nullptr;
    // Copied, so the worker lambda owns its setup even if SetDailyBackup replaces the slot
    // meanwhile.
    const DailyBackupSetup setup = *Slot();
    const BackupFolder folder(setup.folder);
    const QDateTime now = Simdi();
    if (!folder.Due(now)) return nullptr;

    auto* job = new DailyBackupJob(context);
    // Shared by the worker, which writes it, and the finished handler, which reads it only after
    // the thread has ended.
    auto result = std::make_shared<std::pair<bool, QString>>(false, QString());
    const QString file = folder.PathFor(now);
    QThread* thread = QThread::create([setup, file, result] {
        result->first = BackupDatabase(setup.access, file, &result->second);
    });
    QObject::connect(thread, &QThread::finished, job, [job, thread, folder, result, warn] {
        thread->deleteLater();
        if (result->first)
            folder.Prune();
        else if (warn)
            warn(QStringLiteral("Günlük yedek alınamadı: ") +
                 result->second.section(QLatin1Char('\n'), 0, 0));
        emit job->done(result->first, result->second);
        job->deleteLater();
    });
    Running() = thread;
    thread->start(QThread::LowPriority);
    return job;
}

void WaitForDailyBackup(int ms) {
    if (Running()) Running()->wait(QDeadlineTimer(ms));
}

}  // namespace tavlora
