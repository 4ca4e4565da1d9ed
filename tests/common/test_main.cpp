// Shared main of the test executables: a QApplication on the offscreen
// platform, so widget code runs without a display.
#include <QApplication>
#include <gtest/gtest.h>

#include "common/source_folder.h"

const char* TestBuildFolder()
{
    return AXTOOLS_BINARY_DIR;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
