/*
 * Gathers the machine facts for a bug report from Linux system files, sysconf, Qt and the process
 * environment. The result mixes two kinds of source: the folders are worked out once, when the
 * function is called, while the time, system facts, displays and log entries are callbacks that
 * read afresh each time they are run. Facts that cannot be read fall back to plain values such as
 * "Linux", "UTC" or 0.
 */
#include "app/qt/SystemBugReportSources.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <fstream>
#include <thread>

#include "platform/Clock.h"
#include "text/Text.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

// Takes the text after the 12 characters of PRETTY_NAME= and drops a matching pair of quotes, so
// PRETTY_NAME="Debian GNU/Linux" gives Debian GNU/Linux. The size test keeps a lone quote from
// being taken for both ends.
std::string operatingSystemName() {
    std::ifstream release("/etc/os-release");
    std::string line;
    while (std::getline(release, line)) {
        if (line.starts_with("PRETTY_NAME=")) {
            auto value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return "Linux";
}

// Tries TZ first, then the target of the /etc/localtime link, then the first line of
// /etc/timezone. A leading colon, which POSIX allows in TZ, is dropped: ":Europe/Paris" gives
// "Europe/Paris".
std::string timeZoneIdentifier() {
    if (const char* zone = std::getenv("TZ"); zone && *zone) {
        return zone[0] == ':' ? zone + 1 : zone;
    }
    std::error_code error;
    const auto target = fs::read_symlink("/etc/localtime", error).string();
    if (const auto found = target.find("zoneinfo/"); !error && found != std::string::npos) {
        // Skips the 9 characters of "zoneinfo/": /usr/share/zoneinfo/Europe/Paris gives
        // Europe/Paris. Where localtime is a regular file, read_symlink sets the error and the
        // next source is tried.
        return target.substr(found + 9);
    }
    std::ifstream named("/etc/timezone");
    std::string zone;
    if (std::getline(named, zone) && !zone.empty()) {
        return zone;
    }
    return "UTC";
}

// sysconf returns -1 on failure, which ends as 0 here. Both factors are widened before
// multiplying, so the product cannot overflow a 32-bit long.
std::uint64_t physicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
}

}  // namespace

// The callbacks hold the clock by reference, so it must outlive the returned sources; nothing
// keeps a reference to paths.
BugReportSources systemBugReportSources(const platform::XdgPaths& paths, platform::Clock& clock) {
    std::error_code error;
    auto temporary = fs::temp_directory_path(error);
    const auto home = platform::processEnvironment()("HOME");
    return BugReportSources{
        .now = [&clock] { return clock.now(); },
        .localTime =
            [](std::chrono::system_clock::time_point instant) {
                const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
                std::tm local{};
                localtime_r(&seconds, &local);
                return local;
            },
        .system =
            [&clock] {
                return SystemFacts{
                    .version = LUMORA_VERSION,
                    .bundleIdentifier = "lumora",
                    .uptimeSeconds = clock.uptime(),
                    .operatingSystemVersion = operatingSystemName(),
                    .processorCount = static_cast<int>(std::thread::hardware_concurrency()),
                    .physicalMemoryBytes = physicalMemory(),
                    .localeIdentifier = text::currentLocale(),
                    .timeZoneIdentifier = timeZoneIdentifier(),
                };
            },
        .displays =
            [] {
                std::vector<DisplayFacts> displays;
                // Qt gives these sizes in device-independent pixels, hence the pixel ratio beside
                // them.
                for (const auto* screen : QGuiApplication::screens()) {
                    const auto frame = screen->geometry();
                    const auto visible = screen->availableGeometry();
                    displays.push_back({double(frame.width()), double(frame.height()),
                                        double(visible.width()), double(visible.height()),
                                        screen->devicePixelRatio()});
                }
                return displays;
            },
        .recentLogEntries =
            [] {
                return std::expected<std::vector<log::Entry>, std::string>(log::recentEntries());
            },
        .home = home ? fs::path(*home) : fs::path(),
        .cachesFolder = platform::XdgPaths::cacheHome(platform::processEnvironment()),
        .temporaryFolder = error ? fs::path("/tmp") : temporary,
        .storageRoot = paths.storageRoot(),
    };
}

}  // namespace lumora
