/*
 * Feeds one LockScriptMemo a series of inputs and compares each script with one built directly by
 * cameraLockScript. What is tested is that a remembered script is never handed out for other
 * inputs; whether a rebuild was saved is not checked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/camera/CaptureOneCameraWriteScripts.h"
#include "captureone/camera/LockScriptMemo.h"

namespace lumora {
namespace {

struct LockInputs {
    CameraControlRequest request;
    std::string bundleIdentifier;
    std::optional<std::string> documentID;
    std::optional<std::string> expectedCameraIdentifier;
};

// Each pass must get the script built afresh for its inputs, whether they repeat the last
// pass's, change one of them, or go back to earlier ones.
TEST(LockScriptMemoTests, EveryPassGetsTheScriptOfItsOwnInputs) {
    const std::string bundle(testing::captureOneBundle);
    const CameraControlRequest locked{"200", "1/125", "5.6"};
    // The order matters, as each pass meets what the one before left in the memo. The second
    // repeats the first, the third changes ISO alone, the fourth unsets the shutter, and the last
    // returns to the first inputs after many others.
    const std::vector<LockInputs> passes = {
        {locked, bundle, "DOC-1", "serial:0042"},
        {locked, bundle, "DOC-1", "serial:0042"},
        {CameraControlRequest{"400", "1/125", "5.6"}, bundle, "DOC-1", "serial:0042"},
        {CameraControlRequest{"400", std::nullopt, "5.6"}, bundle, "DOC-1", "serial:0042"},
        {locked, "com.example.other", "DOC-1", "serial:0042"},
        {locked, bundle, "DOC-2", "serial:0042"},
        {locked, bundle, std::nullopt, "serial:0042"},
        {locked, bundle, "DOC-1", "Nikon Z8"},
        {locked, bundle, "DOC-1", std::nullopt},
        {CameraControlRequest{}, bundle, "DOC-1", std::nullopt},
        {locked, bundle, "DOC-1", "serial:0042"},
    };
    // Shared by all passes on purpose: a new memo per pass would have nothing to remember.
    LockScriptMemo memo;
    for (std::size_t index = 0; index < passes.size(); ++index) {
        const auto& pass = passes[index];
        EXPECT_EQ(memo.script(pass.request, pass.bundleIdentifier, pass.documentID,
                              pass.expectedCameraIdentifier),
                  scripts::cameraLockScript(pass.request, pass.bundleIdentifier, pass.documentID,
                                            pass.expectedCameraIdentifier))
            << "pass " << index;
    }
}

}  // namespace
}  // namespace lumora
