/*
 * Checks the scripts that move focus, start live view, switch a camera to single focus and undo
 * that switch, without running them. Each builder turns its arguments into a script whose text is
 * compared with a golden copy or searched for a fragment, while the typed arguments are read back
 * separately. The reply of the setup script is parsed into a FocusRestoreState, the same type that
 * the restore script is built from, so both halves must agree on attribute names, values and
 * order.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/GoldenScript.h"
#include "captureone/capture/CaptureOneFocusScripts.h"

namespace lumora {
namespace {

using namespace scripts;

using testing::captureOneBundle;
const std::optional<std::string> document = std::string("DOC-1");

TEST(CaptureOneFocusScriptsTests, FocusMoveWaitsForTheCameraAndReportsItsError) {
    const Script script = adjustFocusScript(captureOneBundle, document, -3);
    testing::expectGoldenScript("adjustFocus", script.text);
    EXPECT_EQ(script.integerArgument("amount"), -3);
}

TEST(CaptureOneFocusScriptsTests, LiveViewStartAndStatus) {
    testing::expectGoldenScript("beginLiveView",
                                beginLiveViewScript(captureOneBundle, std::nullopt).text);
    testing::expectGoldenScript("liveViewStatus", liveViewStatusScript(captureOneBundle).text);
}

TEST(CaptureOneFocusScriptsTests, SingleFocusSetupChangesFocusModeAndDriveAndKeepsOldValues) {
    const Script script = singleFocusSetupScript(captureOneBundle, document, true);
    testing::expectGoldenScript("singleFocusSetup", script.text);
    EXPECT_EQ(script.booleanArgument("startLiveView"), true);
    // The flag is written into the script as a literal, so with false the live view branch is
    // still in the text but can't be entered.
    EXPECT_NE(singleFocusSetupScript(captureOneBundle, document, false)
                  .text.find("    if false and oldLiveViewStatus"),
              std::string::npos);
}

TEST(CaptureOneFocusScriptsTests, RestorePutsAttributesBackInReverseOrder) {
    FocusRestoreState state;
    state.afDrive = "On";
    state.endLiveViewOnRestore = true;
    state.attributes = {{"AF mode", "AF-C"}, {"AF Drive", "On"}};
    const Script script = restoreFocusAttributesScript(captureOneBundle, document, state);
    testing::expectGoldenScript("restoreFocusAttributes", script.text);
    // Names and values travel as two parallel lists, so both must be reversed together: "AF Drive"
    // stays paired with "On".
    EXPECT_EQ(script.listArgument("attributeNames"),
              (std::vector<std::string>{"AF Drive", "AF mode"}));
    EXPECT_EQ(script.listArgument("attributeValues"), (std::vector<std::string>{"On", "AF-C"}));

    state.endLiveViewOnRestore = false;
    // A quote and a backslash would end or alter the AppleScript string literal, so each must
    // arrive with a backslash before it.
    state.attributes = {{"Focus \"mode\"", "AF\\C"}};
    const Script quiet = restoreFocusAttributesScript(captureOneBundle, document, state);
    EXPECT_EQ(quiet.text.find("end live view"), std::string::npos);
    EXPECT_NE(quiet.text.find(R"(whose name is "Focus \"mode\"" to "AF\\C")"), std::string::npos);
}

TEST(CaptureOneFocusScriptsTests, FocusSetupReplies) {
    // 0x1e parts a name from its value and 0x1d ends a row. The literals are split because a hex
    // escape takes in all hex digits after it: "\x1eAF" would be read as one character code. The
    // last row has no 0x1e and is dropped.
    const std::string rows = std::string(
        "AF mode\x1e"
        "AF-C\x1d"
        "AF Drive\x1eOn\x1d"
        "broken");
    // Fields are parted by "||": success, live view AF mode, AF drive, old live view status, rows.
    // The two empty fields become nullopt.
    const auto state = parseFocusSetupReply("true||||||closed||" + rows, true);
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, (FocusRestoreState{
                          .liveViewAFMode = std::nullopt,
                          .afDrive = std::nullopt,
                          .endLiveViewOnRestore = true,
                          .attributes = {{"AF mode", "AF-C"}, {"AF Drive", "On"}},
                      }));

    EXPECT_FALSE(parseFocusSetupReply("false||||", true));
    EXPECT_FALSE(parseFocusSetupReply("", true));
    // Live view that was already up stays up; without the request nothing is ended either.
    EXPECT_FALSE(parseFocusSetupReply("true||||||Running||", true)->endLiveViewOnRestore);
    EXPECT_FALSE(parseFocusSetupReply("true||||||paused||", true)->endLiveViewOnRestore);
    EXPECT_FALSE(parseFocusSetupReply("true||||||closed||", false)->endLiveViewOnRestore);
    // With the later fields absent, the old status doesn't count as running, so the request alone
    // decides.
    EXPECT_TRUE(parseFocusSetupReply("true", true)->endLiveViewOnRestore);

    const auto withModes = parseFocusSetupReply("true||AF-A||Continuous||running", false);
    EXPECT_EQ(withModes->liveViewAFMode, "AF-A");
    EXPECT_EQ(withModes->afDrive, "Continuous");
    EXPECT_TRUE(withModes->attributes.empty());
}

}  // namespace
}  // namespace lumora
