/*
 * Follows the list of selected images from update to update and reports how many were newly added,
 * but only within one context. The context is a text built from the session, its folders and the
 * filter; when it changes, the tracker starts over with a new identity and no event. The last test
 * puts the tracker's state and the folder totals together into the readouts.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "mobile/records/WatchSelectChangeTracker.h"

namespace lumora {
namespace {

// Counts from a fixed point, so the tests do not depend on the real time and only the differences
// between moments matter.
Date watchTrackerTime(int seconds) {
    return Date{} + std::chrono::seconds(1'000'000 + seconds);
}

TEST(WatchSelectChangeTracker, CountsImagesNewlySelectedWithinOneContext) {
    WatchSelectChangeTracker tracker;
    const auto freshID = tracker.contextID;

    // The first update only takes its baseline, under a new context identity.
    tracker.update({"/s/a", "/s/b", "/s/c"}, "session", watchTrackerTime(0));
    EXPECT_FALSE(tracker.latestEvent);
    // The identity changes even on the first update, so the one of an unused tracker never stands
    // for a real context.
    EXPECT_NE(tracker.contextID, freshID);
    const auto contextID = tracker.contextID;
    EXPECT_EQ(tracker.previousPaths.size(), 3u);

    struct Step {
        std::string name;
        std::vector<std::string> paths;
        // The event's count after the step; none: no event yet.
        std::optional<std::int64_t> count;
        bool newEvent;
    };
    // Each step is compared with the step before it, not with the first list. Dropping e and
    // adding f gives 1. After the removals only /s/a is left, so listing it twice makes one more:
    // paths are counted with their repeats, not as a set.
    const std::vector<Step> steps = {
        {"two added", {"/s/a", "/s/b", "/s/c", "/s/d", "/s/e"}, 2, true},
        {"nothing new keeps the last event", {"/s/a", "/s/b", "/s/c", "/s/d", "/s/e"}, 2, false},
        {"one removed, one added", {"/s/a", "/s/b", "/s/c", "/s/d", "/s/f"}, 1, true},
        {"removals alone are no event", {"/s/a"}, 1, false},
        {"a path listed twice counts once more", {"/s/a", "/s/a"}, 1, true},
    };
    int seconds = 0;
    for (const auto& step : steps) {
        seconds += 20;
        // Copied before the update so that the event can be compared as a whole afterwards.
        const auto before = tracker.latestEvent;
        tracker.update(step.paths, "session", watchTrackerTime(seconds));
        ASSERT_TRUE(tracker.latestEvent) << step.name;
        EXPECT_EQ(tracker.latestEvent->count, *step.count) << step.name;
        EXPECT_EQ(tracker.contextID, contextID) << step.name;
        if (step.newEvent) {
            EXPECT_EQ(tracker.latestEvent->occurredAt, watchTrackerTime(seconds)) << step.name;
            EXPECT_TRUE(!before || before->id != tracker.latestEvent->id) << step.name;
        } else {
            // Equality covers the whole event: an update without additions keeps the old time and
            // ID, so it cannot be taken for a new selection.
            EXPECT_EQ(tracker.latestEvent, before) << step.name;
        }
    }
}

TEST(WatchSelectChangeTracker, AnotherContextStartsOverWithoutAnEvent) {
    WatchSelectChangeTracker tracker;
    tracker.update({"/s/a"}, "filter one", watchTrackerTime(0));
    tracker.update({"/s/a", "/s/b"}, "filter one", watchTrackerTime(20));
    ASSERT_TRUE(tracker.latestEvent);
    const auto contextID = tracker.contextID;

    // /s/c is new compared with the last list but arrives together with another filter. It belongs
    // to the new baseline and is not counted.
    tracker.update({"/s/a", "/s/b", "/s/c"}, "filter two", watchTrackerTime(40));
    EXPECT_FALSE(tracker.latestEvent);
    EXPECT_NE(tracker.contextID, contextID);
    EXPECT_EQ(tracker.sourceContext, "filter two");

    // Counting goes on from the new baseline.
    tracker.update({"/s/a", "/s/b", "/s/c", "/s/d"}, "filter two", watchTrackerTime(60));
    ASSERT_TRUE(tracker.latestEvent);
    EXPECT_EQ(tracker.latestEvent->count, 1);
}

TEST(WatchFolderContext, ChangesWithTheSessionFoldersAndFilter) {
    CaptureOneSessionDescriptor session{.sessionID = "doc-1", .sessionName = "Shoot"};
    SessionFolderSummary summary;
    summary.selectsPath = "/Shoot/Selects";
    summary.captureOneCapturePath = "/Shoot/Capture";
    SelectFilter filter;
    filter.scope = SelectFilterScope::session;
    filter.ratings = {5};

    const auto base = watchFolderContext(session, summary, filter);
    ASSERT_TRUE(base);
    // The parts are joined by bars. Two bars in a row leave an empty field after the selects path,
    // in keeping with a session-wide filter to which the capture folder does not matter.
    EXPECT_TRUE(base->starts_with(session.identityKey() + "|/Shoot/Selects||"));
    EXPECT_EQ(watchFolderContext(session, summary, filter), base);

    auto otherCapture = summary;
    otherCapture.captureOneCapturePath = "/Shoot/Capture 2";
    // The capture folder matters only to a filter scoped to it.
    EXPECT_EQ(watchFolderContext(session, otherCapture, filter), base);
    auto scoped = filter;
    scoped.scope = SelectFilterScope::captureFolder;
    EXPECT_NE(watchFolderContext(session, summary, scoped),
              watchFolderContext(session, otherCapture, scoped));

    auto otherSelects = summary;
    otherSelects.selectsPath.reset();
    // The results are optional, so this holds whether a missing selects folder gives another text
    // or none at all.
    EXPECT_NE(watchFolderContext(session, otherSelects, filter), base);
    auto otherMode = filter;
    otherMode.mode = SelectFilterMode::all;
    EXPECT_NE(watchFolderContext(session, summary, otherMode), base);
    auto otherComparison = filter;
    // The rating itself stays 5; how it is compared is enough to make another context, since it
    // changes which images match.
    otherComparison.ratingComparisons[5] = RatingFilterComparison::atMost;
    EXPECT_NE(watchFolderContext(session, summary, otherComparison), base);
    auto otherSession = session;
    // The session ID is unchanged, so the name alone has to make the difference.
    otherSession.sessionName = "Shoot 2";
    EXPECT_NE(watchFolderContext(otherSession, summary, filter), base);
}

TEST(WatchFolderReadouts, SummariseTheFoldersAndTheFilter) {
    SessionFolderSummary summary;
    summary.sessionName = "Shoot";
    summary.capture.imageCount = 12;
    summary.capture.byteCount = 1'234'567'890;
    summary.capture.folderCount = 2;
    summary.capture.extensionCounts = {{"cr3", 12}};
    summary.selects.imageCount = 3;
    // An impossible byte count, which must be shown as 0.00 GB rather than as a negative size.
    summary.selects.byteCount = -4;
    WatchSelectChangeTracker tracker;
    // One update sets only the baseline, which is why the readouts below have a context ID but no
    // latest event.
    tracker.update({"/a"}, "c", watchTrackerTime(0));

    const auto none =
        makeWatchFolderReadouts(summary, SelectFilter{}, tracker, watchTrackerTime(5));
    EXPECT_EQ(none.filterDescription, "No filter");
    EXPECT_FALSE(none.filterActive);
    EXPECT_EQ(none.contextID, tracker.contextID);
    EXPECT_EQ(none.sessionName, "Shoot");
    // The time comes from the caller, second 5, and not from the tracker's last update at second
    // 0.
    EXPECT_EQ(none.updatedAt, watchTrackerTime(5));
    EXPECT_EQ(none.capture, (WatchFolderReadout{12, "1.23 GB", "12 cr3", 2}));
    // Without any counted extensions the file type text is a plain 0, and folders that were not
    // counted show as 0.
    EXPECT_EQ(none.selects, (WatchFolderReadout{3, "0.00 GB", "0", 0}));
    EXPECT_FALSE(none.latestSelectEvent);

    SelectFilter tagged;
    // A single colour tag, with no rating set, is enough to make the filter active.
    tagged.colorTags = {1};
    EXPECT_TRUE(
        makeWatchFolderReadouts(summary, tagged, tracker, watchTrackerTime(5)).filterActive);
}

}  // namespace
}  // namespace lumora
