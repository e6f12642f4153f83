/*
 * Checks the function that turns a login item status and an optional failure text into the line to
 * show, its error flag and the offer of an approval button, trying each status once without and
 * once with a failure.
 */
#include <gtest/gtest.h>

#include "ui/preferences/LoginItemStatusLine.h"

namespace lumora {
namespace {

TEST(LoginItemStatusLineTest, EachStatusInWordsAndTheApprovalButtonOnlyWhileApprovalIsDue) {
    using platform::LoginItemStatus;
    // The last case casts 17, which is none of the four statuses before it, to reach the fallback
    // text. Such a value must still give a readable line and no button.
    const std::tuple<LoginItemStatus, std::string, bool> cases[] = {
        {LoginItemStatus::notRegistered, "Start Lumora manually when you need the helper.", false},
        {LoginItemStatus::enabled,
         "Enabled. The helper starts in the system tray after you sign in.", false},
        {LoginItemStatus::requiresApproval,
         "Approval required in the desktop\u2019s startup applications settings.", true},
        {LoginItemStatus::notFound, "The login item is unavailable in this installation.", false},
        {static_cast<LoginItemStatus>(17), "Login item status is unavailable.", false},
    };
    for (const auto& [status, text, offersButton] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(loginItemStatusLine(status, std::nullopt),
                  (LoginItemStatusLine{text, false, offersButton}));
        // A failure's text replaces the status and is shown as an error; the button still
        // follows the status.
        EXPECT_EQ(loginItemStatusLine(status, "The autostart folder is read-only"),
                  (LoginItemStatusLine{"The autostart folder is read-only", true, offersButton}));
    }
}

}  // namespace
}  // namespace lumora
