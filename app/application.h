#pragma once

#include <QApplication>
#include <exception>

namespace tavlora {

// The application object. An error that no handler caught ends that handler
// only: it is shown in a message box and the program goes on.
class TavloraApplication : public QApplication {
    Q_OBJECT
public:
    TavloraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Text of the general error report for an exception.
QString ErrorReportText(const std::exception& e);
// Shows the general error report for the exception being handled.
void ReportUncaughtError(std::exception_ptr error);

// Program start: settings, the database target, the main window, the event loop.
int RunProgram(int argc, char** argv);

}  // namespace tavlora
