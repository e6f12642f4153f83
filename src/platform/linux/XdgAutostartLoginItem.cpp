/*
 * Keeps the login item as a single desktop entry file: registering writes it, unregistering
 * deletes it, and the status is read back from it on each call, so changes made by other programs
 * show up without any cached state. The command line passes through two layers of escaping, first
 * argument by argument, then over the joined text as a string value. Their order matters, because
 * the second layer has to cover the backslashes that the first one adds.
 */
#include "platform/linux/XdgAutostartLoginItem.h"

#include <fstream>
#include <system_error>

#include "platform/AtomicFile.h"

namespace lumora::platform {

namespace {

// The characters that make the desktop's command-line parser need a quoted argument.
constexpr std::string_view reservedCharacters = " \t\n\"'\\><~|&;$*?#()`";

// The argument a$b 50% becomes "a\$b 50%%", quotes included; the string value step then doubles
// the backslash, giving "a\\$b 50%%".
std::string quotedArgument(const std::string& argument) {
    std::string quoted;
    // An empty argument is quoted as well, or it would vanish from the command line and shift the
    // ones after it.
    const bool needsQuotes =
        argument.empty() || argument.find_first_of(reservedCharacters) != std::string::npos;
    if (needsQuotes) {
        quoted += '"';
    }
    for (const char character : argument) {
        // Each of these four characters is also a reserved one, so an argument holding any of them
        // is already being quoted.
        if (needsQuotes &&
            (character == '"' || character == '`' || character == '$' || character == '\\')) {
            quoted += '\\';
        }
        if (character == '%') {
            quoted += '%';
        }
        quoted += character;
    }
    if (needsQuotes) {
        quoted += '"';
    }
    return quoted;
}

// The string value rules come on top of the quoting: a backslash is written twice, and line
// breaks and tabs as escapes, so that the value stays one line.
std::string escapedStringValue(const std::string& value) {
    std::string escaped;
    for (const char character : value) {
        switch (character) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += character;
        }
    }
    return escaped;
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string desktopEntryExec(const std::vector<std::string>& arguments) {
    std::string command;
    for (const auto& argument : arguments) {
        // An empty command means the first argument, since even an empty argument adds its two
        // quotes.
        if (!command.empty()) {
            command += ' ';
        }
        command += quotedArgument(argument);
    }
    // A lone backslash leaves the quoting as two and this step as four, so that a reader undoing
    // both layers gets one back.
    return escapedStringValue(command);
}

XdgAutostartLoginItem::XdgAutostartLoginItem(std::filesystem::path autostartFolder,
                                             std::optional<std::filesystem::path> executable,
                                             std::vector<std::string> launchArguments)
    : autostartFolder_(std::move(autostartFolder)),
      executable_(std::move(executable)),
      launchArguments_(std::move(launchArguments)) {}

std::optional<std::filesystem::path> XdgAutostartLoginItem::ownExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a path, the status becomes notFound and registering fails with a message.
    if (error || path.empty()) {
        return std::nullopt;
    }
    return path;
}

LoginItemStatus XdgAutostartLoginItem::status() const {
    // Tested before the file, so an entry left on disk still reports notFound when there is no
    // program to start.
    if (!executable_) {
        return LoginItemStatus::notFound;
    }
    std::ifstream entry(entryFile());
    if (!entry) {
        return LoginItemStatus::notRegistered;
    }
    bool inMainGroup = false;
    std::string line;
    while (std::getline(entry, line)) {
        line = trimmed(line);
        if (line.starts_with('[')) {
            // Any other group header switches this off again, so a Hidden key in, say, an action's
            // group does not count.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto separator = line.find('=');
        if (!inMainGroup || separator == std::string::npos) {
            continue;
        }
        // Blanks around the equals sign are allowed, but the value must be exactly "true"; with
        // anything else the entry stays enabled.
        if (trimmed(line.substr(0, separator)) == "Hidden" &&
            trimmed(line.substr(separator + 1)) == "true") {
            return LoginItemStatus::notRegistered;
        }
    }
    return LoginItemStatus::enabled;
}

std::expected<void, std::string> XdgAutostartLoginItem::registerItem() {
    if (!executable_) {
        return std::unexpected("Lumora cannot find its own program to start at login.");
    }
    // The program goes first and is quoted like the other arguments, so a path with spaces remains
    // one argument.
    std::vector<std::string> command{executable_->string()};
    command.insert(command.end(), launchArguments_.begin(), launchArguments_.end());
    const std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Lumora\n"
        "Exec=" +
        desktopEntryExec(command) +
        "\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    std::error_code error;
    // An existing folder makes this return false without setting an error, which is why the error
    // code is tested and not the result.
    std::filesystem::create_directories(autostartFolder_, error);
    if (error) {
        return std::unexpected(error.message());
    }
    return writeFileAtomically(entryFile(), entry);
}

std::expected<void, std::string> XdgAutostartLoginItem::unregisterItem() {
    std::error_code error;
    // A file that is already gone is not an error, so unregistering twice succeeds.
    std::filesystem::remove(entryFile(), error);
    if (error) {
        return std::unexpected(error.message());
    }
    return {};
}

}  // namespace lumora::platform
