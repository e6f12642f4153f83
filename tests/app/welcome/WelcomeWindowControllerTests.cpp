/*
 * Checks how the window controller ends the welcome guide: by a skip, by the last page's button,
 * by the close button, at quit, or after the controller itself is gone. build() passes make() a
 * factory that supplies a logging window and keeps the guide and the close question for the test.
 * Tests then press the guide or ask shouldClose() directly and read the outcome from the log and
 * the finish callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/welcome/WelcomeWindowController.h"

namespace lumora {
namespace {

// Records what the controller does to its window; a close request goes through the controller.
struct WindowLog {
    std::vector<std::string> events;
    WelcomeExperience* guide = nullptr;
    std::function<bool()> shouldClose;
    // Turns false in close(), so a finish callback can tell whether it ran before or after the
    // window closed.
    bool open = true;
};

// Holds only a reference to the log, so the log must outlive the window. The tests declare the log
// before the built controller for that reason.
class LoggedWindow final : public WelcomeWindow {
public:
    explicit LoggedWindow(WindowLog& log) : log_(log) {}
    void show() override { log_.events.push_back("show"); }
    void orderOut() override { log_.events.push_back("orderOut"); }
    void close() override {
        log_.events.push_back("close");
        log_.open = false;
    }

private:
    WindowLog& log_;
};

// The guide is owned here beside the controller and not by the window, so a test can still press
// its buttons after the window has closed or the controller has been destroyed.
struct Built {
    std::unique_ptr<WelcomeWindowController> controller;
    std::unique_ptr<WelcomeExperience> guide;
};

Built build(WindowLog& log, std::function<void()> onFinish) {
    Built built;
    built.controller = WelcomeWindowController::make(
        SrgbColor{}, std::move(onFinish),
        [&](std::unique_ptr<WelcomeExperience> guide, std::function<bool()> shouldClose) {
            built.guide = std::move(guide);
            // The raw pointer stays valid when built is returned, since moving a unique_ptr does
            // not move the object it points to.
            log.guide = built.guide.get();
            log.shouldClose = std::move(shouldClose);
            return std::make_unique<LoggedWindow>(log);
        });
    return built;
}

enum class Ending { skip, startLumora, closeButton };

TEST(WelcomeWindowControllerTest, EveryEndingFinishesOnceBeforeTheWindowCloses) {
    struct Case {
        const char* name;
        std::vector<Ending> endings;
    };
    const Case cases[] = {
        {"skip", {Ending::skip}},
        {"start lumora", {Ending::startLumora}},
        {"close button", {Ending::closeButton}},
        {"skip twice", {Ending::skip, Ending::skip}},
        {"skip then close button", {Ending::skip, Ending::closeButton}},
        {"start lumora then close button", {Ending::startLumora, Ending::closeButton}},
        {"close button twice", {Ending::closeButton, Ending::closeButton}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowLog log;
        std::vector<std::string> finishedWhile;
        auto built = build(log, [&] { finishedWhile.push_back(log.open ? "open" : "closed"); });
        ASSERT_NE(built.controller, nullptr);
        for (const auto ending : c.endings) {
            switch (ending) {
                case Ending::skip:
                    built.guide->skipGuide();
                    break;
                case Ending::startLumora:
                    // Seven presses reach the last page and the eighth is the one that finishes.
                    for (int i = 0; i < 8; ++i) {
                        built.guide->primaryAction();
                    }
                    break;
                case Ending::closeButton:
                    // The answer is false on the first request and on later ones, because the
                    // controller closes the window itself as part of finishing.
                    EXPECT_FALSE(log.shouldClose()) << "the finish step closes the window";
                    break;
            }
        }
        // One entry proves that the callback ran once however many endings followed, and its text
        // proves that it ran before close().
        EXPECT_EQ(finishedWhile, std::vector<std::string>{"open"});
        EXPECT_EQ(log.events, std::vector<std::string>{"close"});
        EXPECT_TRUE(built.controller->hasFinished());
    }
}

// Once closed this way, the controller ignores later endings: neither the skip nor the close
// request reports a finish or closes the window a second time.
TEST(WelcomeWindowControllerTest, ClosingAtQuitDoesNotCountAsFinishing) {
    WindowLog log;
    int finishes = 0;
    auto built = build(log, [&] { ++finishes; });
    built.controller->closeUnfinished();
    built.guide->skipGuide();
    EXPECT_FALSE(log.shouldClose());
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(log.events, std::vector<std::string>{"close"});
}

TEST(WelcomeWindowControllerTest, EndingsAfterTheControllerIsGoneDoNothing) {
    WindowLog log;
    int finishes = 0;
    auto built = build(log, [&] { ++finishes; });
    // The guide and the copy of shouldClose in the log outlive the controller here, so both
    // callbacks must notice that it is gone.
    built.controller.reset();
    built.guide->skipGuide();
    EXPECT_TRUE(log.shouldClose()) << "nothing holds the window open any more";
    EXPECT_EQ(finishes, 0);
}

// A factory that returns null makes make() return null too, so callers have to check the result
// before using it.
TEST(WelcomeWindowControllerTest, NoWindowMeansNoController) {
    auto controller = WelcomeWindowController::make(
        SrgbColor{}, [] {},
        [](std::unique_ptr<WelcomeExperience>, std::function<bool()>) { return nullptr; });
    EXPECT_EQ(controller, nullptr);
}

}  // namespace
}  // namespace lumora
