#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// The image readers are plugins that an application object finds, and the file panels are
// widgets; test discovery runs the executable without the test environment, so the platform is
// chosen here too.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
