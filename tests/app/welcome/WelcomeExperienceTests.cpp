/*
 * Drives a welcome guide through its public actions and compares what it displays after the
 * presses. expectShown bundles the getters into one comparison, so a row in the step table states
 * a complete visible state. The end of the guide arrives through the callback given at
 * construction, page changes arrive through changes(), and the two are counted apart. The tests
 * rely on a fresh guide starting on the first of eight pages.
 */
#include <gtest/gtest.h>

#include "app/welcome/WelcomeExperience.h"

namespace lumora {
namespace {

// pageIndex counts from zero while counter and stepLabel count from one, so index 1 goes with "2
// OF 8" and "Step 2 of 8". direction is 1 after a move forward and -1 after a move back; a fresh
// guide already reports 1.
struct Shown {
    int pageIndex;
    int direction;
    bool backButton;
    const char* primary;
    const char* counter;
    const char* stepLabel;
};

void expectShown(const WelcomeExperience& guide, const Shown& shown) {
    EXPECT_EQ(guide.pageIndex(), shown.pageIndex);
    EXPECT_EQ(guide.direction(), shown.direction);
    EXPECT_EQ(guide.showsBackButton(), shown.backButton);
    EXPECT_EQ(guide.primaryButtonTitle(), shown.primary);
    EXPECT_EQ(guide.pageCounter(), shown.counter);
    EXPECT_EQ(guide.stepIndicatorLabel(), shown.stepLabel);
}

TEST(WelcomeExperienceTest, NavigationWalksThePagesAndFinishesFromTheLast) {
    int finishes = 0;
    WelcomeExperience guide(SrgbColor{}, [&] { ++finishes; });
    int changes = 0;
    // Subscribed before the first press, so the count also covers the back() that must do nothing.
    auto subscription = guide.changes().subscribe([&] { ++changes; });

    enum class Press { next, back };
    struct Step {
        Press press;
        Shown shown;
    };
    expectShown(guide, {0, 1, false, "Next", "1 OF 8", "Step 1 of 8"});
    // Back does nothing on the first page, where the button is absent.
    guide.back();
    expectShown(guide, {0, 1, false, "Next", "1 OF 8", "Step 1 of 8"});

    const Step steps[] = {
        {Press::next, {1, 1, true, "Next", "2 OF 8", "Step 2 of 8"}},
        {Press::back, {0, -1, false, "Next", "1 OF 8", "Step 1 of 8"}},
        {Press::next, {1, 1, true, "Next", "2 OF 8", "Step 2 of 8"}},
        {Press::next, {2, 1, true, "Next", "3 OF 8", "Step 3 of 8"}},
        {Press::next, {3, 1, true, "Next", "4 OF 8", "Step 4 of 8"}},
        {Press::next, {4, 1, true, "Next", "5 OF 8", "Step 5 of 8"}},
        {Press::next, {5, 1, true, "Next", "6 OF 8", "Step 6 of 8"}},
        {Press::next, {6, 1, true, "Next", "7 OF 8", "Step 7 of 8"}},
        {Press::back, {5, -1, true, "Next", "6 OF 8", "Step 6 of 8"}},
        {Press::next, {6, 1, true, "Next", "7 OF 8", "Step 7 of 8"}},
        {Press::next, {7, 1, true, "Start Lumora", "8 OF 8", "Step 8 of 8"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown.counter);
        step.press == Press::next ? guide.primaryAction() : guide.back();
        expectShown(guide, step.shown);
    }
    // The table has eleven steps and each moves one page, so eleven changes are expected. A
    // twelfth would mean that back() on the first page had published.
    EXPECT_EQ(changes, static_cast<int>(std::size(steps)));
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(guide.currentPage().eyebrow, "READY");

    // Start Lumora ends the guide and leaves the page as it is.
    guide.primaryAction();
    EXPECT_EQ(finishes, 1);
    expectShown(guide, {7, 1, true, "Start Lumora", "8 OF 8", "Step 8 of 8"});
}

TEST(WelcomeExperienceTest, SkipGuideFinishesFromAnyPage) {
    for (int page = 0; page < 8; ++page) {
        int finishes = 0;
        WelcomeExperience guide(SrgbColor{}, [&] { ++finishes; });
        // Page 7 takes seven presses, one short of the press that would finish the guide, so the
        // single finish counted below can come only from skipGuide().
        for (int i = 0; i < page; ++i) {
            guide.primaryAction();
        }
        guide.skipGuide();
        EXPECT_EQ(finishes, 1) << page;
        EXPECT_EQ(guide.pageIndex(), page);
    }
}

}  // namespace
}  // namespace lumora
