/*
 * Holds the support mail texts to exact strings, so a changed word, space or blank line fails
 * here. A small set of made-up bundle facts feeds the footer and both bodies, which build on one
 * another, while the app state and the mail link are checked from inputs of their own.
 */
#include <gtest/gtest.h>

#include "app/SupportMail.h"

namespace lumora::testing {
namespace {

const supportmail::BundleFacts facts{
    .version = "1.4", .build = "140", .operatingSystemVersion = "Debian GNU/Linux 12"};

TEST(SupportMailTest, FooterAndBodies) {
    EXPECT_EQ(supportmail::footer(facts), "\n\n---\nLumora 1.4 (140)\nDebian GNU/Linux 12");
    // With no version given, the footer prints Unknown in its place and still shows the build.
    EXPECT_EQ(supportmail::footer({.build = "140", .operatingSystemVersion = "X"}),
              "\n\n---\nLumora Unknown (140)\nX");
    const std::string body = supportmail::bugMailBody(facts);
    EXPECT_EQ(body,
              "Please describe what happened, what you expected, and the steps that caused the "
              "problem:\n\n\n\nA diagnostic report is attached automatically. It contains recent "
              "Lumora logs and basic app/system information, but not reference media, set notes, "
              "passwords, or account credentials.\n\n\n\n---\nLumora 1.4 (140)\nDebian "
              "GNU/Linux 12");
    // Comparing with body instead of a second literal ties the two texts: the manual one must be
    // the whole bug mail, footer included, followed by the request and the path.
    EXPECT_EQ(supportmail::manualAttachmentBody(facts, "/home/studio/.cache/r.txt"),
              body + "\n\nPlease attach this diagnostic report:\n/home/studio/.cache/r.txt");
}

TEST(SupportMailTest, AppStateFollowsTheSessionModeAndTheme) {
    struct Case {
        SessionWorkflowMode mode;
        bool multiWindowEnabled;
        ThemeColor theme;
        std::map<std::string, std::string> state;
    };
    // Each case sets multiWindowEnabled against the mode. Multi with false still expects Enabled
    // and single with true expects Disabled, so the window entry must come from the session mode.
    const Case cases[] = {
        {SessionWorkflowMode::multi,
         false,
         ThemeColor::clearShaded,
         {{"Dual-session window", "Enabled"},
          {"Session mode", "Vura Zezarud"},
          {"Theme", "White"}}},
        {SessionWorkflowMode::single,
         true,
         ThemeColor::captureOne,
         {{"Dual-session window", "Disabled"},
          {"Session mode", "Single Session"},
          {"Theme", "Orange"}}},
    };
    for (const auto& c : cases) {
        OrvoSettings settings;
        settings.sessionWorkflowMode = c.mode;
        settings.multiWindowEnabled = c.multiWindowEnabled;
        settings.themeColor = c.theme;
        EXPECT_EQ(supportmail::appState(settings), c.state);
    }
}

TEST(SupportMailTest, MailtoURLsEncodeTheirValuesAndRefuseOddAddresses) {
    // A raw & or = in the body would read as the start of another mail field, so they become %26
    // and %3D, and the line break %0A.
    EXPECT_EQ(supportmail::mailtoURL("support@example.com", "Lumora Support", "a&b=c\n---"),
              "mailto:support@example.com?subject=Lumora%20Support&body=a%26b%3Dc%0A---");
    // Refused are a missing or doubled @, an empty side, a space, a leading hyphen, and the ?, &
    // and # that would carry on into the rest of the link.
    for (const char* address :
         {"", "support", "@example.com", "support@", "a@b@c", "x@example.com?cc=y@z",
          "-x@example.com", "a b@example.com", "x@example.com&body=1", "x@example.com#f"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(supportmail::mailtoURL(address, "s", "b"), std::nullopt);
    }
}

}  // namespace
}  // namespace lumora::testing
