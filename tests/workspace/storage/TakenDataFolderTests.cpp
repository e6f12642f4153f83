#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

class TakenDataFolderTest : public ConnectedWorkspaceFixture {};

// Once another Lumora holds the data folder at the path, the strip says so for a user's edit
// and, once, for the writes no user asked for; nothing reaches the disk.
TEST_F(TakenDataFolderTest, TheStripSaysThatAnotherLumoraNowUsesTheDataFolder) {
    auto& model = openConnected();
    model.setTexts().setNotes("FromFirst", 1);
    model.cameraAssignments().clearCameraAssignment(1);
    drain();
    rootRefusal =
        "\"" + root().string() + "\" was replaced, and " + std::string(heldByAnotherLumoraText);

    model.setTexts().setNotes("FromSecond", 1);
    EXPECT_EQ(model.state().statusMessage,
              "Couldn't save the Set's notes: another Lumora now uses the data folder");
    EXPECT_EQ(model.setTexts().state().setNotes.at(1), "FromFirst");

    StatusHistory statuses(model);
    for (int poll = 0; poll < 3; ++poll) {
        runLoop.advance(1);
        model.camera().refreshLiveSettings();
        drain();
    }
    // The standing failure waits for the edit's failure to have its time.
    runLoop.advance(statusOutcomeHold);
    drain();
    EXPECT_EQ(std::count(statuses.lines.begin(), statuses.lines.end(),
                         "Changes can't be saved: another Lumora now uses the data folder"),
              1);
    EXPECT_EQ(storage().loadSetNotes().at(1), "FromFirst");
    EXPECT_FALSE(storage().loadCameraAssignments().contains(1));
}

}  // namespace
}  // namespace lumora::testing
