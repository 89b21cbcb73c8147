/*
 * Builds and runs the program. TavloraApplication names the program, installs Qt's Turkish texts
 * and turns any exception that escapes an event handler into a message box, so the program keeps
 * running. ErrorReportFor picks the summary and detail lines by exception type, and
 * ReportUncaughtError rethrows a captured exception to reach it. RunProgram applies the skin and
 * loads the settings. It then either starts the local server with daily backups or takes the
 * shared server's address, hands that target to FrmData, runs the event loop and gives a running
 * backup time to finish.
 */
#include "app/application.h"

#include <QLibraryInfo>
#include <QMessageBox>

#include "app/dailybackup.h"
#include "app/localbooks.h"
#include "app/uanaform.h"
#include "data/config.h"
#include "data/dberror.h"
#include "data/frmdata.h"
#include "data/query.h"
#include "ui/dialogs.h"
#include "ui/skin.h"

namespace tavlora {

TavloraApplication::TavloraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("tavlora"));
    setApplicationDisplayName(QStringLiteral("Tavlora"));
    // The menu entry's name, so the desktop shows its icon for the windows.
    setDesktopFileName(QStringLiteral("tavlora"));
    // The translator is installed only when the Qt translations folder holds qtbase_tr; otherwise
    // the standard dialogs keep Qt's default texts.
    if (qtTurkish_.load(QStringLiteral("qtbase_tr"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTurkish_);
}

bool TavloraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportUncaughtError(std::current_exception());
        // Returning true marks the event as handled, so its delivery stops here.
        return true;
    }
}

ErrorReport ErrorReportFor(const std::exception& e) {
    // Database errors are tested first: the summary comes from DbFailureSummary, and the detail
    // adds the failing statement after a blank line when there is one.
    if (const auto* db = dynamic_cast<const DbError*>(&e)) {
        QString detail = db->message();
        if (!db->statement().isEmpty()) detail += QStringLiteral("\n\n") + db->statement();
        return {DbFailureSummary(*db), detail};
    }
    if (const auto* conv = dynamic_cast<const ConversionError*>(&e)) return {conv->message(), {}};
    return {QStringLiteral("Beklenmeyen bir hata oluştu; işlem tamamlanamadı. Tekrar deneyiniz."),
            QString::fromLocal8Bit(e.what())};
}

void ReportUncaughtError(std::exception_ptr error) {
    ErrorReport report;
    try {
        // Rethrowing is the only way to reach the object inside an exception_ptr; a thrown value
        // not derived from std::exception gets the generic line with no detail.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        report = ErrorReportFor(e);
    } catch (...) {
        report.text = QStringLiteral("Beklenmeyen bir hata oluştu; işlem tamamlanamadı.");
    }
    ShowMessage(nullptr, {QMessageBox::Critical, QStringLiteral("Tavlora"), report.text,
                          QMessageBox::Ok, report.detail});
}

int RunProgram(int argc, char** argv) {
    TavloraApplication app(argc, argv);
    Skin::Apply(app);
    const AppSettings settings = AppSettings::Load();
    DbTarget target;
    if (settings.usesLocalServer()) {
        LocalServer local;
        if (!StartLocalBooks(local, &target)) return 1;
        ServerAccess access;
        access.socket = local.SocketPath();
        SetDailyBackup(DailyBackupSetup{access, local.BackupDir()});
    } else {
        target.host = settings.dbHost;
        target.tlsCa = settings.dbTlsCa;
        target.socket = settings.dbSocket;
    }
    FrmData::SetTarget(target);

    FrmAnaForm mainWindow;
    FrmData data;
    mainWindow.show();
    const int rc = app.exec();
    // After the event loop ends, a running backup gets at most 60000 ms, one minute, before the
    // exit code is returned.
    WaitForDailyBackup(60000);
    return rc;
}

}  // namespace tavlora
