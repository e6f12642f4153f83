/*
 * Checks the text of a bug report section by section, then the file it is written to. BugReport
 * gets its clock, system facts, log entries, folders and masking through BugReportSources, which
 * the fixture fills from its own fields, so a test changes a field or places a file and then calls
 * report(). The clock stands still at reportInstant and file times are set relative to it, which
 * makes time stamps, age limits and the file name exact. Each test has its own temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/BugReport.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;

// 2026-12-15T14:39:05Z
const system_clock::time_point reportInstant = system_clock::from_time_t(1'797'345'545);

class BugReportTest : public ::testing::Test {
protected:
    // The cache and tmp folders are left out on purpose of this list: writing a report has to
    // create the folders it needs.
    BugReportTest() {
        fs::create_directories(folder / "home");
        fs::create_directories(folder / "Lumora");
        fs::create_directories(folder / "crash");
    }

    // The callbacks read the fixture's fields when they are called. The folders and `redact` are
    // handed over when this runs, so a test has to set them before it calls report().
    BugReportSources sources() {
        return BugReportSources{
            .now = [this] { return now; },
            // A zone two hours ahead of UTC.
            .localTime =
                [](system_clock::time_point instant) {
                    // Shifting the instant by 7200 s and splitting it as UTC gives the local
                    // fields without depending on the machine's time zone: 14:39:05Z becomes
                    // 16:39:05.
                    const std::time_t seconds = system_clock::to_time_t(instant) + 7200;
                    std::tm local{};
                    gmtime_r(&seconds, &local);
                    return local;
                },
            .system = [this] { return system; },
            .displays = [this] { return displays; },
            .recentLogEntries =
                [this] {
                    // A set logFailure wins over any entries.
                    return logFailure
                               ? std::expected<std::vector<log::Entry>, std::string>(
                                     std::unexpected(*logFailure))
                               : std::expected<std::vector<log::Entry>, std::string>(entries);
                },
            .home = folder / "home",
            .cachesFolder = cachesFolder,
            .temporaryFolder = folder / "tmp",
            .storageRoot = folder / "Lumora",
            .crashReportsFolder = folder / "crash",
            .redact = redact,
        };
    }
    // Builds a new report on each call, so a change to the fixture between two calls takes effect.
    BugReport report() { return BugReport(sources()); }

    // The age counts back from the fixture's `now`, not from the real time. The time is set after
    // the bytes are written, as writing would reset it.
    fs::path writeAged(const fs::path& path, const std::string& bytes, std::chrono::seconds age) {
        fs::create_directories(path.parent_path());
        writeFile(path, bytes);
        fs::last_write_time(path, fs::file_time_type::clock::from_sys(now - age));
        return path;
    }

    // Comes before cachesFolder, whose initialiser uses it.
    TemporaryDirectory folder;
    system_clock::time_point now = reportInstant;
    // The uptime has a fraction to show that it is cut, not rounded: 3600.9 is reported as 3600.
    // The memory is 16 times 1024 to the third power, reported as 16.0 GB.
    SystemFacts system{.version = "1.4",
                       .build = "140",
                       .bundleIdentifier = "lumora",
                       .uptimeSeconds = 3600.9,
                       .operatingSystemVersion = "Debian GNU/Linux 12 (bookworm)",
                       .processorCount = 8,
                       .physicalMemoryBytes = 17'179'869'184,
                       .localeIdentifier = "en_US",
                       .timeZoneIdentifier = "Europe/Berlin"};
    std::vector<DisplayFacts> displays;
    std::vector<log::Entry> entries;
    std::optional<std::string> logFailure;
    // Without a value the report goes under the temporary folder instead.
    std::optional<fs::path> cachesFolder = folder / "cache";
    // Empty unless a test sets it; passwords and tokens are masked in that case too.
    std::function<std::expected<std::string, std::string>(std::string_view)> redact;
};

TEST_F(BugReportTest, HeaderListsFactsDisplaysStateInKeyOrderAndPrivacy) {
    // The width 1920.7 is cut to 1920 in the header, while the scale keeps one decimal.
    displays = {{1512, 982, 1512, 944, 2}, {1920.7, 1080, 1920, 1050, 1.5}};
    // The keys are given out of order and are expected back sorted.
    const auto header = report().bugReportHeader(
        {{"Theme", "White"}, {"Session mode", "Vura Zezarud"}, {"Dual-session window", "Enabled"}});
    EXPECT_EQ(header,
              "LUMORA BUG REPORT\n"
              "Generated: 2026-12-15T14:39:05Z\n"
              "\n"
              "APP\n"
              "  Version: 1.4 (140)\n"
              "  Bundle ID: lumora\n"
              "  System uptime: 3600 seconds\n"
              "\n"
              "SYSTEM\n"
              "  Operating system: Debian GNU/Linux 12 (bookworm)\n"
              "  CPU cores: 8\n"
              "  Memory: 16.0 GB\n"
              "  Locale: en_US\n"
              "  Time zone: Europe/Berlin\n"
              "  Display 1: 1512x982; visible 1512x944; scale 2.0x\n"
              "  Display 2: 1920x1080; visible 1920x1050; scale 1.5x\n"
              "\n"
              "APP STATE\n"
              "  Dual-session window: Enabled\n"
              "  Session mode: Vura Zezarud\n"
              "  Theme: White\n"
              "\n"
              "PRIVACY\n"
              "  This report excludes reference media, set notes, passwords, and account "
              "credentials.");
}

TEST_F(BugReportTest, HeaderWithoutScreensStateOrBundleValues) {
    // The build number stays, so the version line reads "Unknown (140)" and only the missing part
    // is replaced.
    system.version.reset();
    system.bundleIdentifier.reset();
    const auto header = report().bugReportHeader({});
    EXPECT_NE(header.find("  Version: Unknown (140)\n  Bundle ID: Unknown\n"), std::string::npos);
    EXPECT_NE(header.find("  Time zone: Europe/Berlin\n\nPRIVACY\n"), std::string::npos)
        << "no display line and no empty APP STATE block";
}

TEST_F(BugReportTest, RecentLogLinesAndLimits) {
    // Every entry is 60 s older than the report, hence the stamp 14:38:05Z; the number in the text
    // tells which entries were kept.
    const auto line = [](int index) {
        return log::Entry{reportInstant - std::chrono::seconds(60),
                          "line " + std::to_string(index)};
    };
    struct Case {
        const char* name;
        int messages;
        const char* firstKept;
    };
    for (const Case c :
         {Case{"2000 stay", 2000, "line 0"}, Case{"2001 lose one", 2001, "line 1"}}) {
        SCOPED_TRACE(c.name);
        entries.clear();
        for (int index = 0; index < c.messages; ++index) {
            entries.push_back(line(index));
        }
        const auto section = report().recentAppLogSection();
        EXPECT_TRUE(section.starts_with("RECENT APP LOG (LAST 60 MINUTES)\n2026-12-15T14:38:05Z " +
                                        std::string(c.firstKept) + "\n"));
        // One break follows the heading and 1999 separate the 2000 lines; the last line has none.
        // The count is therefore the same in both cases.
        EXPECT_EQ(std::count(section.begin(), section.end(), '\n'), 2000);
    }

    // An empty log and a log that could not be read are told apart in the text, and neither drops
    // the section.
    entries.clear();
    EXPECT_EQ(report().recentAppLogSection(),
              "RECENT APP LOG (LAST 60 MINUTES)\nNo current-process log entries were available.");
    logFailure = "the log ring is gone";
    EXPECT_EQ(report().recentAppLogSection(),
              "RECENT APP LOG (LAST 60 MINUTES)\nUnavailable: the log ring is gone");
}

TEST_F(BugReportTest, LogBodyIsCutToItsLastCharacters) {
    // The time stamp and its space take 21 of the characters the limit allows, so they are
    // subtracted from the message below.
    const std::string prefix = "2026-12-15T14:39:05Z ";
    for (const std::size_t body : {BugReport::maxLogCharacters, BugReport::maxLogCharacters + 1}) {
        SCOPED_TRACE(body);
        // "é" as two bytes keeps characters and bytes apart.
        std::string message = "a";
        // Starts at 1 because the "a" is already the first character; the message ends up with
        // exactly body minus 21 characters, though nearly twice as many bytes.
        for (std::size_t index = 1; index < body - prefix.size(); ++index) {
            message += "\xC3\xA9";
        }
        entries = {{reportInstant, message}};
        const auto section = report().recentAppLogSection();
        const std::string heading = "RECENT APP LOG (LAST 60 MINUTES)\n";
        if (body == BugReport::maxLogCharacters) {
            EXPECT_EQ(section, heading + prefix + message);
        } else {
            // One character too many costs exactly the first one, the "2" of the year. The notice
            // about omitted entries comes on top of the limit.
            EXPECT_EQ(section,
                      heading + "[Earlier entries omitted]\n" + prefix.substr(1) + message);
        }
    }
}

TEST_F(BugReportTest, TailsAndHeadsOfFiles) {
    const auto file = folder / "data.log";
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> tail;
    };
    const std::string exact(350'000, 'x');
    // The limit counts bytes read from the file; the notice and the replacement characters are
    // added to that. In the third case 3 + 349,998 bytes are one too many, so the first byte of
    // the character is lost and each of the two left over becomes a replacement character of its
    // own.
    const Case cases[] = {
        {"exactly the limit", exact, exact},
        {"one byte more", "y" + exact, "[Earlier content omitted]\n" + exact},
        // The cut leaves the last two bytes of a three-byte character.
        {"cut inside a character", "\xE2\x82\xAC" + std::string(349'998, 'z'),
         "[Earlier content omitted]\n\xEF\xBF\xBD\xEF\xBF\xBD" + std::string(349'998, 'z')},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, c.bytes);
        EXPECT_EQ(BugReport::readTail(file, BugReport::maxLogFileBytes), c.tail);
    }
    // The six bytes read are "head", the invalid 0xFF and one "h". The invalid byte turns into a
    // three-byte replacement character, so the result is longer than the limit.
    writeFile(file, "head\xFF" + std::string(10, 'h'));
    EXPECT_EQ(BugReport::readHead(file, 6), "head\xEF\xBF\xBDh");
    // A missing file gives no value, unlike an empty file, which gives an empty string.
    EXPECT_EQ(BugReport::readTail(folder / "missing.log", 10), std::nullopt);
}

TEST_F(BugReportTest, NewestFourLogFilesUnderTheStorageRoot) {
    const auto root = folder / "Lumora";
    // By age the order is APP.LOG (10 s), e.log, c.log, d.log, a.log (50 s), so a.log is the fifth
    // and drops out. Subfolders are searched and the extension matches in capitals too.
    writeAged(root / "a.log", "A", std::chrono::seconds(50));
    writeAged(root / "deep" / "APP.LOG", "B", std::chrono::seconds(10));
    writeAged(root / "c.log", "C", std::chrono::seconds(30));
    writeAged(root / "d.log", "D", std::chrono::seconds(40));
    writeAged(root / "e.log", "E", std::chrono::seconds(20));
    // This file and the next ones are only 1 s old. If a rotated log, a hidden file, a file in a
    // hidden folder or a symbolic link counted, it would come first in the result.
    writeAged(root / "app.log.1", "not a log", std::chrono::seconds(1));
    writeAged(root / ".x.log", "hidden", std::chrono::seconds(1));
    writeAged(root / ".hidden" / "in.log", "hidden folder", std::chrono::seconds(1));
    writeAged(folder / "outside.log", "outside", std::chrono::seconds(1));
    fs::create_symlink(folder / "outside.log", root / "link.log");

    EXPECT_EQ(report().appLogTailSections(),
              (std::vector<std::string>{
                  "APP LOG: APP.LOG (RECENT TAIL)\nB", "APP LOG: e.log (RECENT TAIL)\nE",
                  "APP LOG: c.log (RECENT TAIL)\nC", "APP LOG: d.log (RECENT TAIL)\nD"}));

    // An unreadable one among the four leaves three; no fifth takes its place.
    fs::permissions(root / "c.log", fs::perms::none);
    // A privileged user can still open the file despite its permissions, so the check runs only
    // where reading really fails.
    if (!std::ifstream(root / "c.log")) {
        EXPECT_EQ(report().appLogTailSections().size(), 3u);
    }
    fs::permissions(root / "c.log", fs::perms::owner_all);
}

TEST_F(BugReportTest, CrashReportChoiceAndCutOff) {
    const auto crash = folder / "crash";
    struct Case {
        const char* name;
        std::string file;
        std::chrono::seconds age;
        bool taken;
    };
    // The age limit includes its last second: exactly 14 days is taken, one second more is not.
    // The program's name may stand anywhere in the file name and in any case.
    const Case cases[] = {
        {"exactly 14 days", "lumora.1000.crash", BugReport::crashReportMaxAge, true},
        {"a second older", "lumora.1000.crash",
         BugReport::crashReportMaxAge + std::chrono::seconds(1), false},
        {"name in capitals", "_usr_bin_LUMORA.crash", std::chrono::seconds(5), true},
        {"another program", "_usr_bin_other.crash", std::chrono::seconds(5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file, which could otherwise be chosen; writeAged creates the
        // folder again.
        fs::remove_all(crash);
        writeAged(crash / c.file, "report of " + c.file, c.age);
        const auto section = report().latestCrashReportSection();
        if (c.taken) {
            EXPECT_EQ(section,
                      "LATEST LUMORA CRASH REPORT\nFile: " + c.file + "\nreport of " + c.file);
        } else {
            EXPECT_EQ(section, std::nullopt);
        }
    }

    fs::remove_all(crash);
    writeAged(crash / "lumora.old.crash", "older", std::chrono::seconds(100));
    writeAged(crash / "lumora.new.crash", "newer", std::chrono::seconds(10));
    // The hidden file and the link target are newer than both real reports, so choosing by time
    // alone would pick one of them.
    writeAged(crash / ".lumora.hidden.crash", "hidden", std::chrono::seconds(1));
    writeAged(folder / "elsewhere.crash", "linked", std::chrono::seconds(1));
    fs::create_symlink(folder / "elsewhere.crash", crash / "lumora.link.crash");
    EXPECT_EQ(report().latestCrashReportSection(),
              "LATEST LUMORA CRASH REPORT\nFile: lumora.new.crash\nnewer");

    fs::remove_all(crash);
    EXPECT_EQ(report().latestCrashReportSection(), std::nullopt) << "no folder, no section";
}

TEST_F(BugReportTest, WrittenFileIsNamedByLocalTimeAndReplacedWithinASecond) {
    // The password and the comma after it show how far masking reaches: the value goes, the colon
    // becomes "=", and ", ok" stays.
    entries = {{reportInstant, "opened /x with password: hunter2, ok"}};
    writeAged(folder / "Lumora" / "app.log", "token=abc " + (folder / "home").string() + "/x",
              std::chrono::seconds(1));
    const auto first = report().writeBugReport({});
    ASSERT_TRUE(first.has_value()) << first.error();
    // The name uses the local time, 16:39:05, while the stamps inside the report are in UTC.
    EXPECT_EQ(*first,
              folder / "cache" / "Lumora" / "BugReports" / "Lumora-Bug-Report-20261215-163905.txt");
    const auto text = readFile(*first);
    EXPECT_TRUE(text.starts_with("LUMORA BUG REPORT\n"));
    EXPECT_TRUE(text.ends_with("APP LOG: app.log (RECENT TAIL)\ntoken=<redacted> ~/x"));
    EXPECT_NE(text.find("opened /x with password=<redacted>, ok"), std::string::npos);

    // The clock has not moved, so the second report gets the same name and takes the place of the
    // first.
    entries = {{reportInstant, "second"}};
    const auto second = report().writeBugReport({});
    EXPECT_EQ(second, first);
    EXPECT_NE(readFile(*first).find(" second"), std::string::npos);

    cachesFolder.reset();
    EXPECT_EQ(report().writeBugReport({})->parent_path(), folder / "tmp" / "Lumora" / "BugReports");
}

TEST_F(BugReportTest, UnwritableFolderFailsAndWritesNothing) {
    // A plain file stands where the cache folder belongs, so the report's folders cannot be
    // created below it.
    writeFile(folder / "cache", "a file where the folder should be");
    const auto written = report().writeBugReport({});
    ASSERT_FALSE(written.has_value());
    EXPECT_FALSE(written.error().empty());
}

TEST_F(BugReportTest, WhenMaskingCannotRunLogsAndCrashReportsStayOut) {
    // Each of the three masked sources gets its own content: the recent log, a log file and a
    // crash report.
    entries = {{reportInstant, "password: hunter2"}};
    writeAged(folder / "Lumora" / "app.log", "secret=1", std::chrono::seconds(1));
    writeAged(folder / "crash" / "lumora.crash", "key=2", std::chrono::seconds(1));
    // Fails for any text, which must leave the text out instead of letting it through unmasked.
    redact = [](std::string_view) -> std::expected<std::string, std::string> {
        return std::unexpected("no expression");
    };
    const auto text = report().reportText({{"Theme", "Orange"}});
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(text.find("APP LOG:"), std::string::npos);
    EXPECT_EQ(text.find("CRASH"), std::string::npos);
    // The header is still written, and the report ends with a sentence giving the reason for what
    // is left out.
    EXPECT_NE(text.find("  Theme: Orange"), std::string::npos);
    EXPECT_TRUE(text.ends_with("are left out (no expression)."));
}

TEST_F(BugReportTest, ResolvedHomeIsAbbreviatedToo) {
    fs::create_directories(folder / "real-home");
    // The folder is still empty, so a plain remove is enough to make room for the link.
    fs::remove(folder / "home");
    fs::create_directory_symlink(folder / "real-home", folder / "home");
    // The log names the folder the link leads to, not the home path the report was given; both
    // have to become "~".
    entries = {{reportInstant, "opened " + (folder / "real-home").string() + "/Pictures"}};
    const auto text = report().reportText({});
    EXPECT_NE(text.find("opened ~/Pictures"), std::string::npos);
    // The temporary directory contains both spellings of the home folder, so neither may be left
    // anywhere in the text.
    EXPECT_EQ(text.find(folder.path().string()), std::string::npos);
}

}  // namespace
}  // namespace lumora::testing
