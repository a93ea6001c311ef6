// Test entry for suites that draw or create widgets (offscreen platform).
#include <QApplication>
#include <gtest/gtest.h>

#include "IsolatedUserSettings.h"

int main(int argc, char** argv)
{
    UseProgramFolderForUserSettings();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
