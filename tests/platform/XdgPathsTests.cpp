/*
 * Checks how the base folders for data, settings and cache are found from environment variables.
 * The tests pass a lookup made from a map in place of the real environment, so they depend on
 * nothing set on the machine. They cover the variables themselves, the defaults below HOME, the
 * error when HOME is needed but unusable, and the application's own paths below the base folders.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/XdgPaths.h"

namespace lumora::platform {
namespace {

// The returned function owns the map, so it stays valid after the caller's map is gone. A missing
// name gives no value while an empty variable gives an empty text, which lets the cases tell the
// two apart.
EnvironmentLookup environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(std::string(name));
        if (found == variables.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

struct EnvironmentCase {
    std::string title;
    std::map<std::string, std::string> variables;
    XdgPaths expected;
};

TEST(XdgPaths, FollowsTheVariablesAndFallsBackBelowHome) {
    // Paths are tidied as text, without looking at the disk: "/work/nope/../new2/" becomes
    // "/work/new2" although "nope" need not exist. Relative values are passed over, as if the
    // variable were unset.
    const std::vector<EnvironmentCase> cases = {
        {"defaults below home",
         {{"HOME", "/home/ada"}},
         {"/home/ada/.local/share", "/home/ada/.config"}},
        {"both variables set",
         {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/conf"}},
         {"/data", "/conf"}},
        {"home not needed when both are set",
         {{"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/conf"}},
         {"/data", "/conf"}},
        {"empty variables count as unset",
         {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}},
         {"/home/ada/.local/share", "/home/ada/.config"}},
        {"relative variables are ignored",
         {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "./conf"}},
         {"/home/ada/.local/share", "/home/ada/.config"}},
        {"steps back and closing slashes are taken out, through folders not there",
         {{"HOME", "/home/ada/./"}, {"XDG_DATA_HOME", "/work/nope/../new2/"}},
         {"/work/new2", "/home/ada/.config"}},
        {"one set, one defaulted",
         {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "/conf"}},
         {"/home/ada/.local/share", "/conf"}},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.title);
        const auto paths = XdgPaths::fromEnvironment(environment(example.variables));
        // Has to stop the test on failure, since the next line reads the value.
        ASSERT_TRUE(paths) << paths.error();
        EXPECT_EQ(*paths, example.expected);
    }
}

TEST(XdgPaths, WithoutAUsableHomeADefaultCannotBeFound) {
    // HOME is missing in the first round and relative in the second; both must fail alike.
    for (const auto& home :
         {std::optional<std::string>{}, std::optional<std::string>{"home/ada"}}) {
        // The data folder is given, so only the settings folder needs HOME. That alone makes the
        // whole result an error.
        std::map<std::string, std::string> variables{{"XDG_DATA_HOME", "/data"}};
        if (home) {
            variables["HOME"] = *home;
        }
        const auto paths = XdgPaths::fromEnvironment(environment(variables));
        ASSERT_FALSE(paths);
        // The message must name the variable the user has to set.
        EXPECT_NE(paths.error().find("HOME"), std::string::npos);
    }
}

TEST(XdgPaths, OurFoldersSitBelowTheBaseFolders) {
    const XdgPaths paths{"/home/ada/.local/share", "/home/ada/.config"};
    EXPECT_EQ(paths.applicationSupportFolder(), "/home/ada/.local/share");
    EXPECT_EQ(paths.storageRoot(), "/home/ada/.local/share/Lumora");
    EXPECT_EQ(paths.storageRoot().parent_path(), paths.applicationSupportFolder());
    EXPECT_EQ(paths.defaultsFile(), "/home/ada/.config/Lumora/defaults.json");
    // This one sits directly in the settings folder and not below "Lumora", because desktops look
    // for autostart entries there.
    EXPECT_EQ(paths.autostartFolder(), "/home/ada/.config/autostart");
}

TEST(XdgPaths, CacheFolderFollowsItsVariableThenHome) {
    EXPECT_EQ(XdgPaths::cacheHome(environment({{"XDG_CACHE_HOME", "/var/c"}, {"HOME", "/h"}})),
              "/var/c");
    EXPECT_EQ(XdgPaths::cacheHome(environment({{"XDG_CACHE_HOME", "rel"}, {"HOME", "/h"}})),
              "/h/.cache");
    // With neither variable there is no folder, and the answer is empty.
    EXPECT_EQ(XdgPaths::cacheHome(environment({})), std::nullopt);
}

}  // namespace
}  // namespace lumora::platform
