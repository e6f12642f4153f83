/*
 * Gathers application facts, logs and a crash report through the injected sources and turns them
 * into one text file. writeBugReport makes the folder, takes the text from reportText and hands it
 * to the atomic writer. reportText joins the sections with blank lines, shortens home paths and
 * then masks credentials over the whole text, so a section added before the join is covered too. A
 * log or crash report that cannot be read is explained or left out and does not stop the report;
 * only making the folder and writing the file return an error.
 */
#include "app/BugReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "app/CredentialRedaction.h"
#include "platform/AtomicFile.h"
#include "text/Graphemes.h"
#include "text/Text.h"
#include "text/Utf8.h"

namespace lumora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view logHeading = "RECENT APP LOG (LAST 60 MINUTES)";

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            text += separator;
        }
        text += parts[index];
    }
    return text;
}

std::string orUnknown(const std::optional<std::string>& value) {
    return value ? *value : "Unknown";
}

bool isHidden(const fs::path& path) {
    return path.filename().string().starts_with('.');
}

std::string lowercasedAscii(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can hold, as in UTF-8 names.
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A regular file itself, never one reached through a symbolic link.
bool isRegularFileEntry(const fs::directory_entry& entry) {
    std::error_code error;
    const auto status = entry.symlink_status(error);
    return !error && fs::is_regular_file(status);
}

// "2.0", "1.5": the shortest form, with at least one decimal.
std::string scaleText(double scale) {
    // Whole scales need a fixed decimal, since the plain form may print 2.0 as "2"; 1.25 takes the
    // other path and stays "1.25".
    if (std::floor(scale) == scale) {
        return fmt::format("{:.1f}", scale);
    }
    return fmt::format("{}", scale);
}

}  // namespace

BugReport::BugReport(BugReportSources sources) : sources_(std::move(sources)) {
    // reportText calls redact without testing it, so an empty one is replaced here. The other
    // functions get no default and must be set by the caller.
    if (!sources_.redact) {
        sources_.redact = [](std::string_view text) { return redactingCredentials(text); };
    }
}

std::string BugReport::iso8601(std::chrono::system_clock::time_point instant) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm utc{};
    // Fills the local tm instead of the buffer that gmtime shares between threads.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

fs::path BugReport::reportFolder() const {
    const fs::path base = sources_.cachesFolder ? *sources_.cachesFolder : sources_.temporaryFolder;
    return base / "Lumora" / "BugReports";
}

std::string BugReport::bugReportTimestamp() const {
    // Local time, so the file name matches the user's clock; the times inside the report are UTC.
    const std::tm local = sources_.localTime(sources_.now());
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::expected<fs::path, std::string> BugReport::writeBugReport(const AppState& appState) {
    const auto folder = reportFolder();
    std::error_code error;
    // A folder that already exists is no error here, so later reports pass through the same call.
    fs::create_directories(folder, error);
    if (error) {
        return std::unexpected(error.message());
    }
    const auto file = folder / ("Lumora-Bug-Report-" + bugReportTimestamp() + ".txt");
    if (auto written = platform::writeFileAtomically(file, reportText(appState)); !written) {
        return std::unexpected(written.error());
    }
    return file;
}

std::string BugReport::reportText(const AppState& appState) {
    // Kept apart from the sections because the fallback below builds its text from the header
    // alone.
    const auto header = bugReportHeader(appState);
    std::vector<std::string> sections{header, recentAppLogSection()};
    for (auto& tail : appLogTailSections()) {
        sections.push_back(std::move(tail));
    }
    if (auto crash = latestCrashReportSection()) {
        sections.push_back(std::move(*crash));
    }
    const auto homes = homePaths();
    // Home paths are shortened first, so the masking runs last and sees the text exactly as it
    // would be written.
    auto redacted = sources_.redact(abbreviatingHome(joined(sections, "\n\n"), homes));
    if (redacted) {
        return std::move(*redacted);
    }
    // The logs may carry credentials that could not be masked: they stay on this machine.
    const std::string omitted =
        std::string(logHeading) +
        "\nOmitted: Lumora could not mask credentials, so the log and crash report sections "
        "are left out (" +
        redacted.error() + ").";
    return abbreviatingHome(header + "\n\n" + omitted, homes);
}

std::vector<std::string> BugReport::homePaths() const {
    std::vector<std::string> homes;
    if (sources_.home.empty()) {
        return homes;
    }
    homes.push_back(sources_.home.string());
    std::error_code error;
    // Logs may name the home folder by either path when it is reached through a link: with
    // /home/ann linking to /data/ann, both end up in the list. If resolving fails, the given path
    // alone is used.
    const auto resolved = fs::canonical(sources_.home, error);
    if (!error && resolved != sources_.home) {
        homes.push_back(resolved.string());
    }
    return homes;
}

std::string BugReport::bugReportHeader(const AppState& appState) const {
    const auto system = sources_.system();
    std::vector<std::string> lines{
        "LUMORA BUG REPORT",
        "Generated: " + iso8601(sources_.now()),
        "",
        "APP",
        "  Version: " + orUnknown(system.version) + " (" + orUnknown(system.build) + ")",
        "  Bundle ID: " + orUnknown(system.bundleIdentifier),
        "  System uptime: " + std::to_string(static_cast<std::int64_t>(system.uptimeSeconds)) +
            " seconds",
        "",
        "SYSTEM",
        "  Operating system: " + system.operatingSystemVersion,
        "  CPU cores: " + std::to_string(system.processorCount),
        fmt::format("  Memory: {:.1f} GB", double(system.physicalMemoryBytes) / 1073741824.0),
        "  Locale: " + system.localeIdentifier,
        "  Time zone: " + system.timeZoneIdentifier,
    };
    const auto displays = sources_.displays();
    for (std::size_t index = 0; index < displays.size(); ++index) {
        lines.push_back(displayDescription(index, displays[index]));
    }
    if (!appState.empty()) {
        lines.push_back("");
        lines.push_back("APP STATE");
        // The map iterates in key order, so the state lines come out sorted whatever order the
        // caller added them in.
        for (const auto& [key, value] : appState) {
            lines.push_back("  " + key + ": " + value);
        }
    }
    lines.push_back("");
    lines.push_back("PRIVACY");
    lines.push_back(
        "  This report excludes reference media, set notes, passwords, and account credentials.");
    return joined(lines, "\n");
}

std::string BugReport::displayDescription(std::size_t index, const DisplayFacts& display) {
    // Drops the fraction instead of rounding: 1512.5 points print as 1512.
    const auto whole = [](double value) {
        return std::to_string(static_cast<std::int64_t>(value));
    };
    // Displays are numbered from 1: index 0 with 1920 by 1080, 1920 by 1040 visible and scale 2
    // gives "Display 1: 1920x1080; visible 1920x1040; scale 2.0x".
    return "  Display " + std::to_string(index + 1) + ": " + whole(display.width) + "x" +
           whole(display.height) + "; visible " + whole(display.visibleWidth) + "x" +
           whole(display.visibleHeight) + "; scale " + scaleText(display.scale) + "x";
}

std::string BugReport::recentAppLogSection() const {
    const auto entries = sources_.recentLogEntries();
    // The failure becomes the section's text, so the reader sees why the log is absent and the
    // other sections still appear.
    if (!entries) {
        return std::string(logHeading) + "\nUnavailable: " + entries.error();
    }
    // Only the newest lines are kept.
    const std::size_t first = entries->size() > maxLogLines ? entries->size() - maxLogLines : 0;
    std::vector<std::string> lines;
    lines.reserve(entries->size() - first);
    for (std::size_t index = first; index < entries->size(); ++index) {
        lines.push_back(iso8601((*entries)[index].time) + " " + (*entries)[index].text);
    }
    std::string body =
        lines.empty() ? "No current-process log entries were available." : joined(lines, "\n");
    // Text never has more graphemes than bytes, so the cheap size test spares short logs the full
    // count. The cut works on graphemes and therefore never splits a character; the notice comes
    // on top of the limit.
    if (body.size() > maxLogCharacters && text::graphemeCount(body) > maxLogCharacters) {
        body = "[Earlier entries omitted]\n" + text::lastGraphemes(body, maxLogCharacters);
    }
    return std::string(logHeading) + "\n" + body;
}

std::vector<std::string> BugReport::appLogTailSections() const {
    if (!sources_.storageRoot) {
        return {};
    }
    struct Candidate {
        fs::path path;
        fs::file_time_type modified;
    };
    std::vector<Candidate> candidates;
    std::error_code error;
    fs::recursive_directory_iterator walk(*sources_.storageRoot,
                                          fs::directory_options::skip_permission_denied, error);
    if (error) {
        return {};
    }
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error) {
            break;
        }
        const auto& entry = *walk;
        if (isHidden(entry.path())) {
            // Skipping the entry alone would still descend into a hidden folder; this keeps the
            // walk out of everything below it. For a hidden file it changes nothing.
            walk.disable_recursion_pending();
            continue;
        }
        // The extension is compared in lower case, so "Sync.LOG" counts as well.
        if (lowercasedAscii(entry.path().extension().string()) != ".log" ||
            !isRegularFileEntry(entry)) {
            continue;
        }
        std::error_code timeError;
        auto modified = entry.last_write_time(timeError);
        // A file whose time cannot be read gets the earliest time: it sorts last but can still be
        // used when there are few logs.
        candidates.push_back({entry.path(), timeError ? fs::file_time_type::min() : modified});
    }
    std::ranges::stable_sort(
        candidates, [](const Candidate& a, const Candidate& b) { return a.modified > b.modified; });
    std::vector<std::string> sections;
    // The newest files are chosen before any is read, so one that cannot be read leaves fewer
    // sections and no older file takes its place.
    for (std::size_t index = 0; index < std::min(candidates.size(), maxLogFiles); ++index) {
        if (auto tail = readTail(candidates[index].path, maxLogFileBytes)) {
            sections.push_back("APP LOG: " + candidates[index].path.filename().string() +
                               " (RECENT TAIL)\n" + *tail);
        }
    }
    return sections;
}

std::optional<std::pair<fs::path, fs::file_time_type>> BugReport::crashReportCandidate(
    const fs::directory_entry& entry, fs::file_time_type since) {
    // The name may hold the word anywhere and in any case, as in "_usr_bin_Lumora.1000.crash".
    // Testing it first spares unrelated files the file system calls.
    if (lowercasedAscii(entry.path().filename().string()).find("lumora") == std::string::npos ||
        !isRegularFileEntry(entry)) {
        return std::nullopt;
    }
    std::error_code error;
    const auto modified = entry.last_write_time(error);
    // A file modified exactly at the cutoff still qualifies.
    if (error || modified < since) {
        return std::nullopt;
    }
    return std::pair{entry.path(), modified};
}

std::optional<std::string> BugReport::latestCrashReportSection() const {
    std::error_code error;
    fs::directory_iterator listing(sources_.crashReportsFolder, error);
    if (error) {
        return std::nullopt;
    }
    // File times use a clock whose epoch may differ from the system clock's, so the cutoff is
    // converted before it is compared. The age of 1,209,600 seconds is 14 days of 86,400.
    const auto since = fs::file_time_type::clock::from_sys(
        sources_.now() -
        std::chrono::duration_cast<std::chrono::system_clock::duration>(crashReportMaxAge));
    std::optional<std::pair<fs::path, fs::file_time_type>> latest;
    for (const fs::directory_iterator end; listing != end; listing.increment(error)) {
        if (error) {
            break;
        }
        if (isHidden(listing->path())) {
            continue;
        }
        auto candidate = crashReportCandidate(*listing, since);
        // Only a strictly newer file replaces the current one, so the first found wins a tie.
        if (candidate && (!latest || candidate->second > latest->second)) {
            latest = std::move(candidate);
        }
    }
    if (!latest) {
        return std::nullopt;
    }
    // Only the newest candidate is tried; when it cannot be read the section is left out, even if
    // an older report exists.
    const auto text = readHead(latest->first, maxCrashReportBytes);
    if (!text) {
        return std::nullopt;
    }
    return "LATEST LUMORA CRASH REPORT\nFile: " + latest->first.filename().string() + "\n" + *text;
}

std::optional<std::string> BugReport::readTail(const fs::path& file, std::uintmax_t maxBytes) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    stream.seekg(0, std::ios::end);
    const auto length = stream.tellg();
    if (length < 0) {
        return std::nullopt;
    }
    const auto size = static_cast<std::uintmax_t>(length);
    // A file of 1,000,000 bytes with a limit of 350,000 is read from byte 650,000; one within the
    // limit is read from the start.
    const auto start = size > maxBytes ? size - maxBytes : 0;
    stream.seekg(static_cast<std::streamoff>(start));
    std::string bytes(size - start, '\0');
    // The length was measured above, so a log that shrinks in between fails here, and one that
    // grows gives only the measured part. An empty file reads zero bytes and yields an empty text.
    if (!stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    // The start can fall inside a multi-byte character, so the bytes are repaired to valid UTF-8
    // before they join the report.
    auto text = text::repairedUtf8(bytes);
    return size > maxBytes ? "[Earlier content omitted]\n" + text : text;
}

std::optional<std::string> BugReport::readHead(const fs::path& file, std::uintmax_t maxBytes) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string bytes(maxBytes, '\0');
    stream.read(bytes.data(), static_cast<std::streamsize>(maxBytes));
    // A file shorter than the buffer sets the end and fail flags, which is normal here; only a
    // real read error counts.
    if (stream.bad()) {
        return std::nullopt;
    }
    // Cuts off the unused zero bytes, so a short report does not carry them into the text.
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    return text::repairedUtf8(bytes);
}

}  // namespace lumora
