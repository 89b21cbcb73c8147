#include <gtest/gtest.h>

#include "app/application.h"

// The program's own application object, so an uncaught error in a handler is
// reported the way the program reports it.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tavlora::TavloraApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
