#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The Watch readouts of a connected strip, updated as its folder refreshes update them.
class HelperWatchFoldersTest : public ConnectedWorkspaceFixture {
protected:
    // A refresh of the strip's session that saw these select paths.
    void refreshed(DockViewModel& model, const std::vector<std::string>& paths) {
        model.helperWatch().updateWatchFolderReadouts(
            paths, *model.sessions().currentSessionDescriptor(),
            model.folders().state().folderConfig.selectFilter,
            model.folders().state().sessionSummary);
    }

    std::optional<WatchFolderReadouts> sent(DockViewModel& model) {
        const auto snapshot = model.helperRecords().makeHelperSnapshot(std::nullopt, std::nullopt,
                                                                       std::nullopt, std::nullopt);
        const auto camera = model.helperRecords().makeHelperCameraState(std::nullopt, std::nullopt);
        EXPECT_EQ(snapshot.watchFolders, camera.watchFolders);
        return snapshot.watchFolders;
    }
};

TEST_F(HelperWatchFoldersTest, AFolderRefreshOfTheSessionBuildsTheReadouts) {
    auto& model = openConnected();
    model.folders().refreshSessionFolders(true);
    drain();
    const auto readouts = sent(model);
    ASSERT_TRUE(readouts);
    EXPECT_EQ(readouts->sessionName, model.folders().state().sessionSummary.sessionName);
    EXPECT_EQ(readouts->filterDescription, "No filter");
    EXPECT_EQ(readouts->updatedAt, clock.now());
}

TEST_F(HelperWatchFoldersTest, NewSelectsBecomeAnEventAndALongPauseStartsOver) {
    auto& model = openConnected();
    // Whatever the strip's own refreshes built so far is not what this test counts.
    model.helperWatch().clear();
    refreshed(model, {"/s/a", "/s/b", "/s/c"});
    const auto first = sent(model);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->latestSelectEvent);

    clock.advance(20);
    refreshed(model, {"/s/a", "/s/b", "/s/c", "/s/d", "/s/e"});
    const auto second = sent(model);
    ASSERT_TRUE(second && second->latestSelectEvent);
    EXPECT_EQ(second->latestSelectEvent->count, 2);
    EXPECT_EQ(second->latestSelectEvent->occurredAt, clock.now());
    EXPECT_EQ(second->contextID, first->contextID);

    // Exactly 90 s later the counting goes on; the event stays until a newer one.
    clock.advance(90);
    refreshed(model, {"/s/a", "/s/b", "/s/c", "/s/d", "/s/e"});
    EXPECT_EQ(sent(model)->contextID, first->contextID);
    EXPECT_EQ(sent(model)->latestSelectEvent, second->latestSelectEvent);

    // More than 90 s after the last readouts, what was selected meanwhile is the new baseline.
    clock.advance(90.5);
    refreshed(model, {"/s/a", "/s/b", "/s/c", "/s/d", "/s/e", "/s/f"});
    const auto resumed = sent(model);
    EXPECT_NE(resumed->contextID, first->contextID);
    EXPECT_FALSE(resumed->latestSelectEvent);

    // Readouts stamped after now (the clock was set back) are not taken as old.
    clock.setNow(clock.now() - std::chrono::hours(1));
    refreshed(model, {"/s/a", "/s/b", "/s/c", "/s/d", "/s/e", "/s/f", "/s/g"});
    EXPECT_EQ(sent(model)->contextID, resumed->contextID);
    EXPECT_EQ(sent(model)->latestSelectEvent->count, 1);
}

TEST_F(HelperWatchFoldersTest, ReadoutsAreSentOnlyForTheirSessionAndSelectFilter) {
    auto& model = openConnected();
    // Whatever the strip's own refreshes built so far is not what this test counts.
    model.helperWatch().clear();
    refreshed(model, {"/s/a"});
    ASSERT_TRUE(sent(model));

    // Another filter: the readouts no longer say what the strip counts.
    auto filter = model.folders().state().folderConfig.selectFilter;
    filter.ratings = {5};
    model.folders().applySelectFilter(filter);
    EXPECT_FALSE(sent(model));
    // Once a refresh under that filter is read they are sent again.
    refreshed(model, {"/s/a"});
    ASSERT_TRUE(sent(model));
    EXPECT_TRUE(sent(model)->filterActive);
}

TEST_F(HelperWatchFoldersTest, ASessionChangeClearsTheReadouts) {
    auto& model = openConnected();
    // Whatever the strip's own refreshes built so far is not what this test counts.
    model.helperWatch().clear();
    refreshed(model, {"/s/a"});
    ASSERT_TRUE(model.helperWatch().state().watchFolderReadouts);

    const auto other = openSession("Other");
    model.sessions().setOpenCaptureOneSessions({session, other});
    model.sessions().assignSession(other);

    const auto& state = model.helperWatch().state();
    EXPECT_FALSE(state.watchFolderReadouts);
    EXPECT_FALSE(state.watchFolderSessionIdentity);
    EXPECT_FALSE(state.watchFolderFilter);
    EXPECT_FALSE(state.watchSelectTracker.sourceContext);
    EXPECT_FALSE(sent(model));
}

}  // namespace
}  // namespace lumora::testing
