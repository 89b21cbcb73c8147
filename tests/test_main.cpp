#include <gtest/gtest.h>

#include <cstdio>

#include "app/application.h"
#include "ui/dialogs.h"

// The program's own application object, so an uncaught error in a handler is
// reported the way the program reports it. A message box no test expected is
// printed and answered at once instead of waiting for a click that never comes.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tavlora::TavloraApplication app(argc, argv);
    tavlora::SetMessageHandler([](const tavlora::MessageRequest& r) {
        std::fprintf(stderr, "Unexpected message box: %s | %s\n", qPrintable(r.title), qPrintable(r.text));
        ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
        return (r.buttons & QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
