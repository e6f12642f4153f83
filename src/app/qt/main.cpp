#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/qt/QtApplicationShell.h"
#include "platform/linux/X11DisplayCheck.h"
#include "ui/kit/KitAccessibility.h"

int main(int argc, char** argv) {
    // The strip places itself and keeps to every workspace through X11; a Wayland session
    // runs it through XWayland. A platform chosen in the environment still wins.
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); !platform || !*platform) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    if (std::string_view(std::getenv("QT_QPA_PLATFORM")) == "xcb") {
        if (const auto problem =
                lumora::platform::x11DisplayProblem(lumora::platform::processEnvironment())) {
            std::fprintf(stderr, "Lumora needs a display: %s\n", problem->c_str());
            return 1;
        }
    }
    QApplication application(argc, argv);
    // After the application, whose widget factory would otherwise be asked first, and before
    // anything asks for the application's interface, which is kept once made.
    lumora::ui::installKitAccessibility();
    lumora::QtApplicationShell::describeApplication();

    std::vector<std::string> arguments(argv + 1, argv + argc);
    lumora::QtApplicationShell shell(arguments);
    return shell.run();
}
