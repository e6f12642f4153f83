#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/LoginItem.h"

namespace lumora::platform {

// The Exec value of a desktop entry that runs exactly these arguments: each argument quoted
// when it holds a reserved character, with the characters the quoting and the string value
// rules reserve escaped, and "%" doubled so that no argument reads as a field code.
std::string desktopEntryExec(const std::vector<std::string>& arguments);

// The login item as an XDG autostart entry, "lumora.desktop" in the autostart folder. It is
// enabled while the entry exists and is not hidden; without an executable of our own to start
// there is nothing to register.
class XdgAutostartLoginItem final : public LoginItem {
public:
    // `executable` is the program to start (none when it cannot be found); `launchArguments`
    // follow it on the command line.
    XdgAutostartLoginItem(std::filesystem::path autostartFolder,
                          std::optional<std::filesystem::path> executable,
                          std::vector<std::string> launchArguments);

    // The running program, as the kernel names it.
    static std::optional<std::filesystem::path> ownExecutable();

    std::filesystem::path entryFile() const { return autostartFolder_ / "lumora.desktop"; }

    LoginItemStatus status() const override;
    std::expected<void, std::string> registerItem() override;
    std::expected<void, std::string> unregisterItem() override;
    // An autostart entry never waits for approval, and the desktops have no one page listing
    // these entries: nothing to open.
    void openLoginItemsSettings() override {}

private:
    std::filesystem::path autostartFolder_;
    std::optional<std::filesystem::path> executable_;
    std::vector<std::string> launchArguments_;
};

}  // namespace lumora::platform
