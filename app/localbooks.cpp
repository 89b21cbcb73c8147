/*
 * Starts the user's local server before the program uses it. The data location is remembered
 * first. If the data has vanished, the user is asked before new books replace it and is pointed at
 * the newest daily backup when one exists. Then the server is prepared and the target's socket is
 * pointed at it.
 */
#include "app/localbooks.h"

#include "data/backup.h"
#include "ui/dialogs.h"

namespace tavlora {

bool StartLocalBooks(LocalServer& server, DbTarget* target) {
    const QString title = QStringLiteral("Tavlora");
    server.RememberDataIn(LocalServer::DefaultRecordFile());
    if (server.DataMissing()) {
        QString question =
            server.DataMissingText() +
            QStringLiteral(
                "\n\nDiski takıp ya da klasörü geri koyup programı yeniden açarsanız "
                "kayıtlarınız görünür (Hayır: program kapanır).");
        // Only the data may be gone: the daily backups beside it can bring the books back.
        const QStringList backups = BackupFolder(server.BackupDir()).Files();
        if (!backups.isEmpty())
            question += QStringLiteral(
                            "\n\nEn son günlük yedeğiniz duruyor: %1\nProgram kapalıyken şu "
                            "komutla geri yükleyebilirsiniz:\n"
                            "tavlora-admin --local --new-local-data restore \"%1\"")
                            .arg(backups.last());
        question += QStringLiteral("\n\nBunun yerine boş, yeni bir veritabanı oluşturulsun mu?");
        // Any answer but Yes ends startup with false before the server is prepared.
        if (!AskYesNoDefaultNo(nullptr, title, question)) return false;
        server.AllowNewBooks();
    }
    QString error;
    if (!server.Prepare(&error)) {
        ShowError(nullptr, title, error);
        return false;
    }
    target->socket = server.SocketPath();
    return true;
}

}  // namespace tavlora
