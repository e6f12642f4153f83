/*
 * Checks how a menu path becomes an AppleScript click: first the single click line, then the whole
 * System Events script around it. Texts are compared in full, so a change in wording, indentation
 * or delays fails here.
 */
#include <gtest/gtest.h>

#include "captureone/accessibility/MenuScripting.h"

namespace lumora {
namespace {

TEST(MenuScriptingTest, ClickLineForTheSaveStylePath) {
    EXPECT_EQ(saveStyleMenuPath(),
              (std::vector<std::string>{"Adjustments", "Styles", "Save Custom Style\u2026"}));
    // The line is built from the end of the path: the last title comes first, and the first one
    // closes it as the menu bar item.
    EXPECT_EQ(systemEventsMenuClickLine(saveStyleMenuPath()),
              "click menu item \"Save Custom Style\u2026\" of menu 1 of menu item \"Styles\" of "
              "menu 1 of menu bar item \"Adjustments\" of menu bar 1");
}

TEST(MenuScriptingTest, ClickLineWalksBackThroughEverySubmenuAndEscapesTitles) {
    // Quotes in a title are escaped with a backslash; otherwise they would end the AppleScript
    // string early.
    EXPECT_EQ(systemEventsMenuClickLine(
                  {"Adjustments", "Styles", "Custom Styles", "Client \"A\"", "Portrait"}),
              "click menu item \"Portrait\" of menu 1 of menu item \"Client \\\"A\\\"\" of menu 1 "
              "of menu item \"Custom Styles\" of menu 1 of menu item \"Styles\" of menu 1 of menu "
              "bar item \"Adjustments\" of menu bar 1");
    EXPECT_EQ(systemEventsMenuClickLine({"File", "Open\u2026"}),
              "click menu item \"Open\u2026\" of menu 1 of menu bar item \"File\" of menu bar 1");
    // A click needs a menu bar item and at least one item below it.
    EXPECT_EQ(systemEventsMenuClickLine({"Adjustments"}), std::nullopt);
    EXPECT_EQ(systemEventsMenuClickLine({}), std::nullopt);
}

TEST(MenuScriptingTest, SystemEventsClickScript) {
    const auto script = scripts::systemEventsMenuClickScript(
        "Capture One", "com.captureone.captureone16", saveStyleMenuPath());
    ASSERT_TRUE(script);
    EXPECT_EQ(script->templateName, "systemEventsMenuClick");
    EXPECT_EQ(script->listArgument("menuPath"), saveStyleMenuPath());
    EXPECT_EQ(script->textArgument("processName"), "Capture One");
    // The two delays, 0.20 and 0.12, are the 0.32 s the menu service tests count for the script.
    // The returned words tell the caller which failure to report.
    EXPECT_EQ(script->text,
              "set appProcessName to \"Capture One\"\n"
              "\n"
              "tell application id \"com.captureone.captureone16\"\n"
              "    activate\n"
              "end tell\n"
              "delay 0.20\n"
              "\n"
              "tell application \"System Events\"\n"
              "    if UI elements enabled is false then return \"NO_ACCESSIBILITY\"\n"
              "    if not (exists process appProcessName) then return \"NO_PROCESS\"\n"
              "    tell process appProcessName\n"
              "        set frontmost to true\n"
              "        delay 0.12\n"
              "        try\n"
              "            click menu item \"Save Custom Style\u2026\" of menu 1 of menu item "
              "\"Styles\" of menu 1 of menu bar item \"Adjustments\" of menu bar 1\n"
              "            return \"OK\"\n"
              "        on error errMsg\n"
              "            return \"MENU_FAILED:\" & errMsg\n"
              "        end try\n"
              "    end tell\n"
              "end tell");
    // Without a click line there is no script either.
    EXPECT_EQ(scripts::systemEventsMenuClickScript("Capture One", "id", {"File"}), std::nullopt);
}

}  // namespace
}  // namespace lumora
