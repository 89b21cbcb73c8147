#include "app/localbooks.h"

#include "ui/dialogs.h"

namespace tavlora {

bool StartLocalBooks(LocalServer& server, DbTarget* target) {
    const QString title = QStringLiteral("Tavlora");
    server.RememberDataIn(LocalServer::DefaultRecordFile());
    if (server.DataMissing()) {
        const QString question =
            server.DataMissingText() +
            QStringLiteral(
                "\n\nDiski takıp ya da klasörü geri koyup programı yeniden açarsanız "
                "kayıtlarınız görünür (Hayır: program kapanır).\n\n"
                "Bunun yerine boş, yeni bir veritabanı oluşturulsun mu?");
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
