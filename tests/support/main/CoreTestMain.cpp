// Test entry for headless suites: the platform layer runs on Qt's event loop,
// which needs an application object on the main thread.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "IsolatedUserSettings.h"

int main(int argc, char** argv)
{
    UseProgramFolderForUserSettings();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
