#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/qt/QtApplicationShell.h"
#include "ui/kit/KitAccessibility.h"

int main(int argc, char** argv) {
    // The strip places itself and keeps to every workspace through X11; a Wayland session
    // runs it through XWayland. A platform chosen in the environment still wins.
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    QApplication application(argc, argv);
    // After the application, whose widget factory would otherwise be asked first, and before
    // anything asks for the application's interface, which is kept once made.
    lumora::ui::installKitAccessibility();
    lumora::QtApplicationShell::describeApplication();

    std::vector<std::string> arguments(argv + 1, argv + argc);
    lumora::QtApplicationShell shell(arguments);
    return shell.run();
}
