/*
 * Checks how a rename-and-tag request is normalised and then rendered as AppleScript. The request
 * builder cleans the path, name and tag, and the script builder puts them in twice: raw as named
 * arguments and escaped inside the script text.
 */
#include <gtest/gtest.h>

#include "captureone/GoldenScript.h"
#include "captureone/capture/CaptureOneCaptureScripts.h"

namespace lumora {
namespace {

// The workflow camera renames a capture with a direct name and tags it through the one
// rename-and-tag template of the bridge.
TEST(RenameAndTagScript, ADirectNameReachesTheScriptEscaped) {
    // The "/./" segment collapses and the name loses its outer blanks and newline, while its inner
    // quotes and backslash stay. Tag 300 is above the range and becomes 255.
    const auto request = scripts::preparedCaptureRenameRequest(
        "/Shoot/Capture/./Day\\2 \"A\"_0145.CR3", std::string(" Day\\2_\"Look\"_0145 \n"),
        std::nullopt, false, 300);
    const Script script = scripts::renameAndTagCaptureScript("com.captureone.captureone16", request,
                                                             std::string("D1"));
    EXPECT_EQ(script.textArgument("targetPath"), "/Shoot/Capture/Day\\2 \"A\"_0145.CR3");
    EXPECT_EQ(script.textArgument("directName"), "Day\\2_\"Look\"_0145");
    EXPECT_EQ(script.integerArgument("colorTag"), 255);
    // Needs a newline on both sides, so a match covers a whole line including its indentation.
    const auto hasLine = [&](std::string_view line) {
        return script.text.find("\n" + std::string(line) + "\n") != std::string::npos;
    };
    EXPECT_TRUE(hasLine(R"(set targetPath to "/Shoot/Capture/Day\\2 \"A\"_0145.CR3")"));
    EXPECT_TRUE(hasLine(R"(set directName to "Day\\2_\"Look\"_0145")"));
    EXPECT_TRUE(hasLine("set targetTag to 255"));
    EXPECT_TRUE(hasLine("                set name of targetImage to directName"));
    EXPECT_TRUE(hasLine("    return (renameOK and tagOK)"));
    testing::expectGoldenScript("renameAndTagCaptureDirectName", script.text);

    // Here -3 is clamped to 0.
    const auto untagged =
        scripts::preparedCaptureRenameRequest("/a.CR3", std::nullopt, std::nullopt, false, -3);
    EXPECT_EQ(untagged.colorTag, 0) << "no tag and a tag below 1 are sent as 0";
    EXPECT_EQ(untagged.directName, "");
}

}  // namespace
}  // namespace lumora
