#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace lumora {

// One display as the report describes it: sizes in points, and the backing scale.
struct DisplayFacts {
    double width = 0;
    double height = 0;
    double visibleWidth = 0;
    double visibleHeight = 0;
    double scale = 1;

    bool operator==(const DisplayFacts&) const = default;
};

// The application and the machine, as the report's header prints them. A missing bundle value
// prints "Unknown".
struct SystemFacts {
    std::optional<std::string> version;
    std::optional<std::string> build;
    std::optional<std::string> bundleIdentifier;
    double uptimeSeconds = 0;
    std::string operatingSystemVersion;
    int processorCount = 0;
    std::uint64_t physicalMemoryBytes = 0;
    std::string localeIdentifier;
    std::string timeZoneIdentifier;
};

// Everything the report reads, injected so that a report can be built from fixed facts.
struct BugReportSources {
    std::function<std::chrono::system_clock::time_point()> now;
    // The local calendar time of an instant, in the current time zone.
    std::function<std::tm(std::chrono::system_clock::time_point)> localTime;
    std::function<SystemFacts()> system;
    std::function<std::vector<DisplayFacts>()> displays;
    // This process's log messages of the last hour, oldest first, or why they are unavailable.
    std::function<std::expected<std::vector<log::Entry>, std::string>()> recentLogEntries;
    // The home folder as the environment names it; its resolved form is abbreviated too.
    std::filesystem::path home;
    // None when the user has no cache folder: the temporary folder stands in.
    std::optional<std::filesystem::path> cachesFolder;
    std::filesystem::path temporaryFolder;
    // None when there is no storage root: no app log tails.
    std::optional<std::filesystem::path> storageRoot;
    std::filesystem::path crashReportsFolder = "/var/crash";
    // Masks credentials; fails when it cannot run (the default is redactingCredentials).
    std::function<std::expected<std::string, std::string>(std::string_view)> redact;
};

// The plain-text diagnostic file of "Report a Bug…": a header of application and system facts
// with the caller's state map, the process's log of the last hour, the tails of the newest
// log files under the storage root and the newest crash report of the last 14 days. Home
// folders are abbreviated and credentials masked before anything is written; when masking
// cannot run, the log and crash sections stay out. Keeps no state between reports.
class BugReport {
public:
    using AppState = std::map<std::string, std::string>;

    static constexpr std::size_t maxLogLines = 2000;
    static constexpr std::size_t maxLogCharacters = 500'000;
    static constexpr std::size_t maxLogFiles = 4;
    static constexpr std::uintmax_t maxLogFileBytes = 350'000;
    static constexpr std::uintmax_t maxCrashReportBytes = 250'000;
    static constexpr std::chrono::seconds crashReportMaxAge{1'209'600};

    explicit BugReport(BugReportSources sources);

    // The location of the written file, or the platform's error when the folder cannot be
    // created or the file cannot be written.
    std::expected<std::filesystem::path, std::string> writeBugReport(const AppState& appState);
    // The whole report text, abbreviated and masked, as it would be written.
    std::string reportText(const AppState& appState);

    std::filesystem::path reportFolder() const;
    std::string bugReportTimestamp() const;
    std::string bugReportHeader(const AppState& appState) const;
    static std::string displayDescription(std::size_t index, const DisplayFacts& display);
    std::string recentAppLogSection() const;
    std::vector<std::string> appLogTailSections() const;
    std::optional<std::string> latestCrashReportSection() const;
    // The file and its modification time when it qualifies as a crash report of this
    // application no older than the instant.
    static std::optional<std::pair<std::filesystem::path, std::filesystem::file_time_type>>
    crashReportCandidate(const std::filesystem::directory_entry& entry,
                         std::filesystem::file_time_type since);

    static std::optional<std::string> readTail(const std::filesystem::path& file,
                                               std::uintmax_t maxBytes);
    static std::optional<std::string> readHead(const std::filesystem::path& file,
                                               std::uintmax_t maxBytes);
    static std::string iso8601(std::chrono::system_clock::time_point instant);

private:
    std::vector<std::string> homePaths() const;

    BugReportSources sources_;
};

}  // namespace lumora
