/*
 * Checks the login item that is kept as a desktop entry in the autostart folder. One test fixes
 * how arguments are written on the Exec line. Another follows an entry from registering through
 * the changes a desktop may make to removal, reading the status after each step. The last covers
 * an unknown program path and a folder that cannot be used.
 */
#include <gtest/gtest.h>

#include "platform/linux/XdgAutostartLoginItem.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {
namespace {

using platform::LoginItemStatus;
using platform::XdgAutostartLoginItem;

TEST(XdgAutostartLoginItemTest, ExecQuotesAndEscapesEachArgument) {
    struct Case {
        std::vector<std::string> arguments;
        const char* exec;
    };
    // Two layers of escaping meet here. Inside quotes a backslash goes before a quote, dollar,
    // backtick or backslash, and then each backslash is doubled for the entry file: a quote gets
    // two in front, and one backslash becomes four. A percent sign is doubled because it opens a
    // field code, and an empty argument needs quotes to remain an argument.
    const Case cases[] = {
        {{"/usr/bin/lumora", "--launched-as-login-item"},
         "/usr/bin/lumora --launched-as-login-item"},
        {{"/opt/My Apps/lumora"}, R"("/opt/My Apps/lumora")"},
        {{"/opt/a\"b$c`d\\e/lumora"}, R"("/opt/a\\"b\\$c\\`d\\\\e/lumora")"},
        {{"/opt/100%/lumora"}, "/opt/100%%/lumora"},
        {{"/opt/x;rm -rf ~/lumora"}, R"("/opt/x;rm -rf ~/lumora")"},
        {{"/opt/tab\there"}, R"("/opt/tab\there")"},
        {{"/opt/line\nbreak"}, R"("/opt/line\nbreak")"},
        {{"/bin/lumora", ""}, R"(/bin/lumora "")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(platform::desktopEntryExec(c.arguments), c.exec);
    }
}

TEST(XdgAutostartLoginItemTest, RegisterWritesTheEntryAndStatusReadsIt) {
    TemporaryDirectory folder;
    // Neither folder exists yet, so registering has to create both.
    const auto autostart = folder / "config" / "autostart";
    XdgAutostartLoginItem item(autostart, std::filesystem::path("/opt/Lumora Build/lumora"),
                               {"--launched-as-login-item"});
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);

    ASSERT_TRUE(item.registerItem().has_value());
    EXPECT_EQ(item.entryFile(), autostart / "lumora.desktop");
    const auto entry = readFile(item.entryFile());
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\nName=Lumora\n"), std::string::npos);
    // Only the path with a space is quoted. The leading line break makes sure that the key starts
    // its line.
    EXPECT_NE(entry.find("\nExec=\"/opt/Lumora Build/lumora\" --launched-as-login-item\n"),
              std::string::npos);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);

    // The desktop's settings may hide the entry instead of removing it.
    writeFile(item.entryFile(), "[Desktop Entry]\nType=Application\nHidden = true\n");
    // Spaces around the equals sign do not hide the key, and a hidden entry counts as not
    // registered although its file exists.
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    writeFile(item.entryFile(), "[Desktop Entry]\nHidden=false\n[Desktop Action x]\nHidden=true\n");
    // Hidden counts only in the main group; the "true" under the action must be ignored.
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);

    ASSERT_TRUE(item.unregisterItem().has_value());
    EXPECT_FALSE(std::filesystem::exists(item.entryFile()));
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_TRUE(item.unregisterItem().has_value()) << "nothing to remove is no failure";
}

TEST(XdgAutostartLoginItemTest, FailuresAreDescribed) {
    TemporaryDirectory folder;
    // Without a program path there is nothing to start, so the status is notFound and registering
    // fails.
    XdgAutostartLoginItem unknown(folder / "autostart", std::nullopt, {});
    EXPECT_EQ(unknown.status(), LoginItemStatus::notFound);
    EXPECT_FALSE(unknown.registerItem().has_value());

    // A file where the autostart folder should be.
    writeFile(folder / "blocked", "x");
    XdgAutostartLoginItem blocked(folder / "blocked", std::filesystem::path("/bin/lumora"), {});
    const auto registered = blocked.registerItem();
    ASSERT_FALSE(registered.has_value());
    EXPECT_FALSE(registered.error().empty());
}

}  // namespace
}  // namespace lumora::testing
