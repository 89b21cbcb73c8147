#pragma once

#include <QApplication>
#include <QTranslator>
#include <exception>

namespace tavlora {

// The application object. An error that no handler caught ends that handler
// only: it is shown in a message box and the program goes on.
class TavloraApplication : public QApplication {
    Q_OBJECT
public:
    TavloraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Qt's own Turkish texts: the buttons and details of the standard dialogs.
    QTranslator qtTurkish_;
};

// The general error report for an exception: its main line in Turkish, what
// happened and what to do; the server's own text and the statement as details.
struct ErrorReport {
    QString text;
    QString detail;
};
ErrorReport ErrorReportFor(const std::exception& e);
// Shows the general error report for the exception being handled.
void ReportUncaughtError(std::exception_ptr error);

// Program start: settings, the database target, the main window, the event loop.
int RunProgram(int argc, char** argv);

}  // namespace tavlora
