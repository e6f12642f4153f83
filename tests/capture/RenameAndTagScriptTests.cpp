#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "captureone/capture/CaptureOneCaptureScripts.h"

namespace lumora {
namespace {

// The expected text, kept in tests/capture/golden/<name>.applescript (without a final linefeed);
// LUMORA_UPDATE_GOLDEN=1 writes it from the text instead.
void expectGolden(std::string_view name, const std::string& text) {
    const char* root = std::getenv("LUMORA_TEST_SOURCE_DIR");
    const std::string path = std::string(root ? root : "tests") + "/capture/golden/" +
                             std::string(name) + ".applescript";
    const char* update = std::getenv("LUMORA_UPDATE_GOLDEN");
    if (update != nullptr && std::string_view(update) == "1") {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text << '\n';
        return;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good()) << "missing golden script " << path;
    std::ostringstream contents;
    contents << file.rdbuf();
    std::string expected = contents.str();
    if (!expected.empty() && expected.back() == '\n') {
        expected.pop_back();
    }
    EXPECT_EQ(text, expected) << "golden script " << path;
}

// The workflow camera renames a capture with a direct name and tags it through the one
// rename-and-tag template of the bridge.
TEST(RenameAndTagScript, ADirectNameReachesTheScriptEscaped) {
    const auto request = scripts::preparedCaptureRenameRequest(
        "/Shoot/Capture/./Day\\2 \"A\"_0145.CR3", std::string(" Day\\2_\"Look\"_0145 \n"),
        std::nullopt, false, 300);
    const Script script = scripts::renameAndTagCaptureScript("com.captureone.captureone16", request,
                                                             std::string("D1"));
    EXPECT_EQ(script.textArgument("targetPath"), "/Shoot/Capture/Day\\2 \"A\"_0145.CR3");
    EXPECT_EQ(script.textArgument("directName"), "Day\\2_\"Look\"_0145");
    EXPECT_EQ(script.integerArgument("colorTag"), 255);
    const auto hasLine = [&](std::string_view line) {
        return script.text.find("\n" + std::string(line) + "\n") != std::string::npos;
    };
    EXPECT_TRUE(hasLine(R"(set targetPath to "/Shoot/Capture/Day\\2 \"A\"_0145.CR3")"));
    EXPECT_TRUE(hasLine(R"(set directName to "Day\\2_\"Look\"_0145")"));
    EXPECT_TRUE(hasLine("set targetTag to 255"));
    EXPECT_TRUE(hasLine("                set name of targetImage to directName"));
    EXPECT_TRUE(hasLine("    return (renameOK and tagOK)"));
    expectGolden("renameAndTagCaptureDirectName", script.text);

    const auto untagged =
        scripts::preparedCaptureRenameRequest("/a.CR3", std::nullopt, std::nullopt, false, -3);
    EXPECT_EQ(untagged.colorTag, 0) << "no tag and a tag below 1 are sent as 0";
    EXPECT_EQ(untagged.directName, "");
}

}  // namespace
}  // namespace lumora
