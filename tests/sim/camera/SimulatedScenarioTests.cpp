/*
 * Checks how a JSON scenario becomes sessions and cameras in the simulated application, and how
 * edits to its file are followed. The watcher applies the file once when it is built, then looks
 * again each time the run loop passes its check interval. With a queue of its own, a later read
 * runs on that queue, its result is applied on the run loop, and the shutter presses go back to
 * the queue. The tests drive clock, run loop and queue by hand, so each of these stages can be
 * seen separately.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/SimulatedCameraBrowser.h"
#include "sim/camera/SimulatedScenario.h"
#include "support/ManualRunLoop.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::sim {
namespace {

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the watcher finds the full text on its next read.
void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::trunc) << text;
}

TEST(SimulatedScenarioTest, ParsesSessionsAndBodiesAndRefusesBrokenText) {
    const auto scenario = SimulatedScenario::parse(R"({
        "sessions": [{"name": "Shoot", "folder": "/tmp/Shoot", "camera": "R5",
                      "images": ["A.CR3", {"file": "B.CR3", "selected": true}]}],
        "cameras": [{"identifier": "R5", "name": "Canon EOS R5", "serial": "A1", "iso": "100",
                     "availableISO": ["100", "200"], "hidden": true, "captures": 4}]})");
    ASSERT_TRUE(scenario);
    ASSERT_EQ(scenario->sessions.size(), 1u);
    EXPECT_EQ(scenario->sessions[0].folder, "/tmp/Shoot");
    EXPECT_EQ(scenario->sessions[0].camera, "R5");
    // An image may be a plain file name or an object; the plain form leaves it unselected.
    EXPECT_EQ(scenario->sessions[0].images,
              (std::vector<SimulatedScenario::Image>{{.file = "A.CR3"},
                                                     {.file = "B.CR3", .selected = true}}));
    EXPECT_EQ(scenario->cameras[0].captures, 4);
    ASSERT_EQ(scenario->cameras.size(), 1u);
    EXPECT_EQ(scenario->cameras[0].body.serial, "A1");
    // The text gives no shutter, so the body shows "-" in its place.
    EXPECT_EQ(scenario->cameras[0].body.shutter, "-");
    EXPECT_EQ(scenario->cameras[0].body.availableISO, (std::vector<std::string>{"100", "200"}));
    EXPECT_TRUE(scenario->cameras[0].hidden);

    EXPECT_FALSE(SimulatedScenario::parse("{"));
    // The JSON is well formed here, but a camera without an identifier makes the whole scenario
    // fail to parse.
    EXPECT_FALSE(SimulatedScenario::parse(R"({"cameras": [{"name": "no identifier"}]})"));
}

TEST(SimulatedScenarioTest, EditsOfTheFilePlugAndUnplugBodiesWhileRunning) {
    testing::TemporaryDirectory folder;
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    SimulatedCaptureOne captureOne(clock);
    SimulatedCameraBrowser browser(captureOne);
    int announcements = 0;
    browser.setAnnouncementHandler([&] { ++announcements; });
    browser.start();

    const auto file = folder.path() / "scenario.json";
    write(file, R"({"sessions": [{"name": "Shoot", "folder": ")" +
                    (folder.path() / "Shoot").string() + R"("}],
                    "cameras": [{"identifier": "R5", "name": "Canon EOS R5", "serial": "A1"},
                                {"identifier": "NET", "name": "Cam_10.0.0.7", "hidden": true}]})");
    SimulatedScenarioWatcher watcher(file, captureOne, runLoop);
    watcher.addBrowser(browser);
    // No time has passed on the run loop yet: building the watcher has already connected both
    // bodies.
    EXPECT_TRUE(captureOne.camera("R5"));
    EXPECT_TRUE(captureOne.camera("NET"));
    EXPECT_EQ(captureOne.withState(
                  [](SimulatedCaptureOneState& state) { return state.documents.size(); }),
              1u);
    // The hidden body is connected to the application but is not listed by the browser, so only R5
    // appears.
    ASSERT_EQ(browser.devices().size(), 1u);
    EXPECT_EQ(browser.devices()[0].serialNumber, "A1");

    write(file, R"({"cameras": []})");
    runLoop.advance(SimulatedScenarioWatcher::checkInterval);
    EXPECT_FALSE(captureOne.camera("R5"));
    EXPECT_TRUE(browser.devices().empty());
    EXPECT_GT(announcements, 0);

    // A broken edit changes nothing.
    write(file, "{ not json");
    runLoop.advance(SimulatedScenarioWatcher::checkInterval);
    // What was applied last still stands, namely the scenario with the empty camera list.
    EXPECT_TRUE(watcher.applied().cameras.empty());
}

// A queue whose work waits until the test runs it.
class HeldQueue final : public platform::SerialQueue {
public:
    const std::string& label() const override { return label_; }
    void async(std::function<void()> work) override { held_.push_back(std::move(work)); }
    // Runs on the caller's thread at once, ahead of any work still held.
    void sync(const std::function<void()>& work) override { work(); }
    bool isCurrent() const override { return false; }
    void runAll() {
        // Takes the list before running it. Work that an item adds goes into the fresh held_ and
        // waits for the next runAll, and the loop never walks a vector that is growing.
        for (auto work = std::exchange(held_, {}); auto& each : work) {
            each();
        }
    }

private:
    std::string label_ = "held";
    std::vector<std::function<void()>> held_;
};

TEST(SimulatedScenarioTest, TheShuttersAndLaterReadsOfTheFileRunOffTheCheckingThread) {
    testing::TemporaryDirectory folder;
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    SimulatedCaptureOne captureOne(clock);
    const auto file = folder.path() / "scenario.json";
    const auto scenario = [&](int captures) {
        write(file, R"({"sessions": [{"name": "Shoot", "camera": "R5", "folder": ")" +
                        (folder.path() / "Shoot").string() + R"("}],
                        "cameras": [{"identifier": "R5", "captures": )" +
                        std::to_string(captures) + "}]}");
    };
    const auto captured = [&](const char* name) {
        return std::filesystem::exists(folder.path() / "Shoot" / "Capture" / name);
    };
    scenario(0);
    auto queue = std::make_unique<HeldQueue>();
    // Kept because the pointer is moved into the watcher below. The reference is good only while
    // the queue lives, so the last runAll comes before the watcher is reset.
    auto& shutters = *queue;
    auto watcher =
        std::make_unique<SimulatedScenarioWatcher>(file, captureOne, runLoop, std::move(queue));
    EXPECT_EQ(watcher->applied().sessions.size(), 1u) << "the start applies the file at once";

    scenario(2);
    // One edit takes four steps: this check queues the read, runAll reads the file, runUntilIdle
    // applies the result and queues the presses, and the second runAll makes them. Captures going
    // from 0 to 2 press the shutter twice.
    runLoop.advance(SimulatedScenarioWatcher::checkInterval);
    EXPECT_EQ(watcher->applied().cameras.front().captures, 0) << "read on the shutters' thread";
    shutters.runAll();
    EXPECT_EQ(watcher->applied().cameras.front().captures, 0) << "applied on the checking thread";
    runLoop.runUntilIdle();
    EXPECT_EQ(watcher->applied().cameras.front().captures, 2);
    EXPECT_FALSE(captured("Capture_0001.CR3")) << "pressed on the shutters' thread";
    shutters.runAll();
    EXPECT_TRUE(captured("Capture_0001.CR3"));
    EXPECT_TRUE(captured("Capture_0002.CR3"));

    // A read still on its way when the watcher goes is applied by no one.
    scenario(3);
    runLoop.advance(SimulatedScenarioWatcher::checkInterval);
    shutters.runAll();
    // The read has finished but the run loop has not yet delivered its result, so the order of
    // these calls matters: the watcher must go before runUntilIdle.
    watcher.reset();
    runLoop.runUntilIdle();
    EXPECT_FALSE(captured("Capture_0003.CR3"));
}

}  // namespace
}  // namespace lumora::sim
