#include <QApplication>
#include <string>
#include <vector>

#include "app/qt/QtApplicationShell.h"
#include "ui/shell/SymbolIcons.h"

int main(int argc, char** argv) {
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
