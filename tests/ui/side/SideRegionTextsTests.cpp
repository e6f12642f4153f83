/*
 * Checks the functions that supply the sidebar's session, notes and camera texts, colours and
 * enabled state, with plain values and no widgets. Tables cover the session titles and the notes
 * icon, while the camera tile is checked for no session, a wired camera and a networked one.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "ui/side/SideRegionTexts.h"

namespace lumora {
namespace {

// Only the name is filled in; the other fields keep their defaults.
CaptureOneSessionDescriptor namedSession(std::string name) {
    CaptureOneSessionDescriptor session;
    session.sessionName = std::move(name);
    return session;
}

TEST(SideRegionTextsTest, SetTileNamesTheSessionNeverWithItsExtension) {
    // No session at all and a session with a blank name are different cases: the first asks for a
    // selection, the second gets a placeholder title. The extension is matched without regard to
    // case.
    const std::tuple<std::optional<CaptureOneSessionDescriptor>, std::string> cases[] = {
        {std::nullopt, "SELECT SESSION"},
        {namedSession("Spring Lookbook.cosessiondb"), "Spring Lookbook"},
        {namedSession("Spring Lookbook.COSESSIONDB"), "Spring Lookbook"},
        // The display name drops one extension; a doubled one still shows none.
        {namedSession("Spring.cosessiondb.CoSessionDb"), "Spring"},
        {namedSession("  "), "Untitled Session"},
        {namedSession("Studio B"), "Studio B"},
    };
    for (const auto& [session, title] : cases) {
        EXPECT_EQ(sideSetTileTitle(session), title);
    }
}

TEST(SideRegionTextsTest, NotesHelpSpeaksOfTheSessionOnlyInVuraZezarud) {
    // Multi mode speaks of the session, single mode of the set.
    EXPECT_EQ(sideSetNotesHelpText(SessionWorkflowMode::multi),
              "Add or edit notes for the current session.");
    EXPECT_EQ(sideSetNotesHelpText(SessionWorkflowMode::single),
              "Add or edit notes for the current set.");
}

TEST(SideRegionTextsTest, NotesIconTakesTheAccentOnlyForNotesBeyondWhiteSpace) {
    const auto accent = accentColor(ThemeColor::teal);
    // Slot 1 holds only white space, slot 2 real text and slot 3 an empty string. Slot 4, used
    // below, has no entry, which must count the same as empty.
    const SlotMap<std::string> notes{{1, " \n\t "}, {2, "Key at 45°"}, {3, ""}};
    const std::tuple<int, SrgbColor> cases[] = {
        {1, whiteAt(0.42)}, {2, accent}, {3, whiteAt(0.42)}, {4, whiteAt(0.42)}};
    for (const auto& [slot, colour] : cases) {
        EXPECT_EQ(sideSetNotesIconColour(notes, slot, accent), colour) << slot;
    }
}

TEST(SideRegionTextsTest, CameraTileLinesHelpAndEnabledState) {
    CameraDescriptor camera;
    camera.displayName = "Canon EOS R5";
    camera.modelName = "Canon EOS R5";

    // Default input means no session and no camera, which gives the dimmed, disabled tile. The
    // whole struct is compared, so a change in one field is enough to fail.
    const auto none = sideCameraTile({});
    EXPECT_EQ(none, (SideCameraTile{.name = "No camera",
                                    .networkDetail = std::nullopt,
                                    .nameMaximumLines = 2,
                                    .assignmentLine = "Tap to assign",
                                    .helpText = "Select a session before assigning a camera.",
                                    .isEnabled = false,
                                    .opacity = 0.38}));

    const auto wired = sideCameraTile({.hasSessionAssignment = true,
                                       .camera = camera,
                                       .networkDetail = std::nullopt,
                                       .hasCameraAssignment = true});
    // The display name and the model name are equal here, and the tile shows the name once.
    EXPECT_EQ(wired.name, "Canon EOS R5");
    EXPECT_EQ(wired.nameMaximumLines, 2);
    EXPECT_EQ(wired.assignmentLine, "Assigned");
    EXPECT_EQ(wired.helpText, "Open camera assignment and wired link details.");
    EXPECT_TRUE(wired.isEnabled);
    EXPECT_DOUBLE_EQ(wired.opacity, 1);

    // An address holds the name to one line.
    const auto networked = sideCameraTile({.hasSessionAssignment = true,
                                           .camera = camera,
                                           .networkDetail = "IP 192.168.4.20",
                                           .hasCameraAssignment = true});
    EXPECT_EQ(networked.networkDetail, "IP 192.168.4.20");
    // The address takes up a line, so the name's limit falls from 2 lines to 1.
    EXPECT_EQ(networked.nameMaximumLines, 1);
}

}  // namespace
}  // namespace lumora
