/*
 * Drives the filter popover through its real buttons and key events against a workspace model.
 * Showing the popover copies the stored filter into a draft, clicks edit that draft, and Apply
 * hands it to a callback and asks for dismissal. The callbacks here only record what they receive,
 * so the model's stored filter changes only when a test sets it. That separation lets the tests
 * tell draft edits from stored changes.
 */
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "ui/folders/PaintedButton.h"
#include "ui/folders/SelectFilterPopover.h"
#include "ui/kit/PaintCounter.h"
#include "ui/kit/ReadingOrder.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

class SelectFilterPopoverTest : public WorkspaceFixture {
protected:
    // Builds the popover on first use, so a test can store a filter or assign a session
    // beforehand. Later calls return the same popover and keep its draft.
    ui::SelectFilterPopover& popover() {
        if (!view) {
            view = std::make_unique<ui::SelectFilterPopover>(
                *model, Qt::yellow, [this](SelectFilter filter) { applied.push_back(filter); },
                [this] { ++dismissals; });
        }
        return *view;
    }

    DockViewModel* model = &open();
    std::vector<SelectFilter> applied;
    int dismissals = 0;
    // Declared last so it is destroyed first: its callbacks write to applied and dismissals, and
    // it refers to the model.
    std::unique_ptr<ui::SelectFilterPopover> view;
};

TEST_F(SelectFilterPopoverTest, OpensOnTheFirstChoiceNotOnApplyOrClear) {
    SelectFilter stored;
    stored.ratings = {4};
    model->folders().applySelectFilter(stored);
    popover().show();
    // This edit enables Apply. Otherwise Apply could be passed over as first control merely for
    // being disabled.
    popover().colorTagRow(2).click();
    ASSERT_TRUE(popover().applyButton().isEnabled());
    // Both act at once; a stray Return or Space on the first control changes nothing stored.
    QWidget* first = ui::firstControl(popover());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &popover().applyButton());
    EXPECT_NE(first, &popover().clearButton());
    EXPECT_EQ(first, &popover().scopeButton(SelectFilterScope::captureFolder));
}

TEST_F(SelectFilterPopoverTest, DraftStartsFromTheStoredFilterAndApplyFollowsItsDifference) {
    SelectFilter stored;
    stored.ratings = {4};
    stored.ratingComparisons = {{4, RatingFilterComparison::atLeast}};
    model->folders().applySelectFilter(stored);
    popover().show();
    EXPECT_EQ(popover().draft().ratings, (std::set<int>{4}));
    EXPECT_EQ(popover().draft().ratingComparisons.at(4), RatingFilterComparison::atLeast);
    EXPECT_FALSE(popover().applyButton().isEnabled());

    // The same row is clicked twice: tag 2 goes in and out again, and the draft equals the stored
    // filter once more.
    popover().colorTagRow(2).click();
    EXPECT_TRUE(popover().applyButton().isEnabled());
    popover().colorTagRow(2).click();
    EXPECT_FALSE(popover().applyButton().isEnabled()) << "edited back to the stored filter";

    popover().scopeButton(SelectFilterScope::captureFolder).click();
    EXPECT_EQ(model->folders().state().folderConfig.selectFilter.scope, SelectFilterScope::session)
        << "nothing is stored before Apply";
    // Picking a comparison selects its rating as well, which gives {2, 4}; Match All then reduces
    // that to {4}.
    popover().comparisonButton(2, RatingFilterComparison::atMost).click();
    EXPECT_EQ(popover().draft().ratings, (std::set<int>{2, 4}));
    popover().modeButton(SelectFilterMode::all).click();
    EXPECT_EQ(popover().draft().ratings, (std::set<int>{4})) << "Match All keeps the highest";

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return sent to the popover itself acts as Apply: one filter is reported and one dismissal
    // follows.
    QApplication::sendEvent(&popover(), &enter);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], popover().draft());
    EXPECT_EQ(dismissals, 1);

    // The recording callback stored nothing, so the model still has the session scope. Showing
    // again reloads the draft from there and drops the captureFolder choice.
    popover().hide();
    popover().show();
    EXPECT_EQ(popover().draft().scope, SelectFilterScope::session)
        << "an unapplied draft is gone when shown again";
    QApplication::sendEvent(&popover(), &enter);
    EXPECT_EQ(applied.size(), 1u) << "Return does nothing while Apply is disabled";
}

TEST_F(SelectFilterPopoverTest, AnEditRepaintsOnlyTheButtonsWhoseLookItChanged) {
    popover().resize(popover().sizeHint());
    popover().show();
    // Delivers the paints caused by showing before counting begins. Left pending, they would be
    // counted as if the click had caused them.
    ui::deliverPaints();
    ui::PaintCounter paints;
    // Choosing "at most 2 stars" chooses the 2-star row too; the 3-star row and the colour
    // tags stay as they were.
    popover().comparisonButton(2, RatingFilterComparison::atMost).click();
    ui::deliverPaints();
    EXPECT_GT(paints.count(&popover().ratingToggle(2)), 0);
    EXPECT_GT(paints.count(&popover().comparisonButton(2, RatingFilterComparison::equal)), 0)
        << "no longer the current comparison";
    EXPECT_EQ(paints.count(&popover().ratingToggle(3)), 0);
    EXPECT_EQ(paints.count(&popover().comparisonButton(3, RatingFilterComparison::atMost)), 0);
    EXPECT_EQ(paints.count(&popover().colorTagRow(1)), 0);
    EXPECT_EQ(paints.count(&popover().scopeButton(SelectFilterScope::session)), 0);

    // Starts again from zero, so the counts below come from the accent change and not from the
    // earlier click.
    paints.reset();
    popover().setAccent(Qt::cyan);
    ui::deliverPaints();
    EXPECT_GT(paints.count(&popover().scopeButton(SelectFilterScope::session)), 0);
    EXPECT_GT(paints.count(&popover().ratingToggle(3)), 0) << "every look takes the accent";
}

TEST_F(SelectFilterPopoverTest, ClearEmptiesTheDraftButKeepsItsScope) {
    SelectFilter stored;
    stored.scope = SelectFilterScope::captureFolder;
    stored.mode = SelectFilterMode::all;
    stored.ratings = {3};
    stored.colorTags = {1};
    model->folders().applySelectFilter(stored);
    popover().show();
    popover().clearButton().click();
    EXPECT_EQ(popover().draft().scope, SelectFilterScope::captureFolder);
    EXPECT_EQ(popover().draft().mode, SelectFilterMode::any);
    EXPECT_TRUE(popover().draft().ratings.empty());
    EXPECT_TRUE(popover().draft().colorTags.empty());
    // The emptied draft differs from the stored filter, so Apply becomes available. Clear itself
    // must neither report a filter nor dismiss the popover.
    EXPECT_TRUE(popover().applyButton().isEnabled());
    EXPECT_TRUE(applied.empty()) << "Clear applies nothing";
    EXPECT_EQ(dismissals, 0);
}

TEST_F(SelectFilterPopoverTest, WithoutSessionDataEveryCountIsZeroAndShowingRefreshes) {
    // With bridge calls held, the refresh that showing starts stays unfinished long enough to be
    // observed. The calls from assigning the session are released first.
    holdBridgeCalls();
    model->sessions().assignSession(openSession("Beauty"));
    releaseBridgeCalls();
    // A refresh already running here would make the expectation after show() pass without showing
    // having started anything.
    ASSERT_FALSE(model->folders().state().isRefreshingSessionFolders);
    popover().show();
    EXPECT_TRUE(model->folders().state().isRefreshingSessionFolders);
    releaseBridgeCalls();
    for (int rating = 0; rating <= 5; ++rating) {
        EXPECT_EQ(popover().ratingCount(rating), 0);
    }
    for (int tag = 0; tag <= 7; ++tag) {
        EXPECT_EQ(popover().colorTagCount(tag), 0);
    }
    EXPECT_EQ(popover().colorTagRow(0).text(), QStringLiteral("No tag"));
    EXPECT_EQ(popover().ratingToggle(0).text(), QStringLiteral("No rating"));
    // A count of zero must not disable a row: the click still puts rating 0 into the draft.
    popover().ratingToggle(0).click();
    EXPECT_EQ(popover().draft().ratings, (std::set<int>{0})) << "rows stay usable";
}

}  // namespace
}  // namespace lumora::testing
