#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/qt/QtApplicationShell.h"
#include "ui/kit/SymbolIcons.h"

int main(int argc, char** argv) {
    // The strip places itself and keeps to every workspace through X11; a Wayland session
    // runs it through XWayland. A platform chosen in the environment still wins.
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumora"));
    QApplication::setDesktopFileName(QStringLiteral("lumora"));
    QApplication::setWindowIcon(lumora::ui::applicationIcon());
    // Closing the strip hides it; the application keeps running as a menu-bar helper.
    QApplication::setQuitOnLastWindowClosed(false);

    std::vector<std::string> arguments(argv + 1, argv + argc);
    lumora::QtApplicationShell shell(arguments);
    return shell.run();
}
