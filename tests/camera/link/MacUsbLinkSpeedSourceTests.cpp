/*
 * Checks how a camera's USB link speed label is found with two macOS command line tools. The
 * source runs ioreg first and turns to system_profiler only when ioreg yields no label for the
 * camera. A fake process runner hands out queued outcomes in call order and records each call, so
 * the tests can check both the label and which tools ran.
 */
#include <gtest/gtest.h>

#include "camera/link/MacUsbLinkSpeedSource.h"
#include "camera/link/UsbFixtures.h"
#include "camera/link/UsbRecords.h"
#include "support/FakeProcessRunner.h"

namespace lumora {
namespace {

using platform::FakeProcessRunner;
using platform::ProcessRunner;

const CameraDescriptor nikon{.identifier = "serial:3001234", .modelName = "Nikon Z 8"};
const CameraDescriptor unknownBody{.identifier = "serial:999", .modelName = "Fujifilm GFX100"};

// A well-formed report that lists only another maker's camera: ioreg succeeds here, yet has no
// label for the Nikon.
const std::string ioregWithoutNikon = R"(<plist><array><dict>
  <key>USB Product Name</key><string>Canon Digital Camera</string>
  <key>UsbLinkSpeed</key><integer>480000000</integer>
</dict></array></plist>)";

TEST(MacUsbLinkSpeedSourceTest, RunsBothToolsBoundedWithTheirCommandLines) {
    FakeProcessRunner runner;
    runner.enqueue(FakeProcessRunner::exited(0, ioregWithoutNikon));
    runner.enqueue(FakeProcessRunner::exited(0, testing::systemProfilerUsbReport));
    MacUsbLinkSpeedSource source(runner);

    EXPECT_EQ(probeUSBLinkSpeed(source, nikon), "5 Gbps Link");
    const auto calls = runner.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].executable, "/usr/sbin/ioreg");
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"-p", "IOUSB", "-a", "-l", "-w", "0"}));
    EXPECT_EQ(calls[1].executable, "/usr/sbin/system_profiler");
    EXPECT_EQ(calls[1].arguments,
              (std::vector<std::string>{"SPUSBDataType", "-json", "-detailLevel", "mini"}));
    // Both tools get empty input and the same bounds, so neither can hang the probe or flood
    // memory; the output limit is 64 x 1024 x 1024.
    for (const auto& call : calls) {
        EXPECT_EQ(call.input, "");
        EXPECT_EQ(call.timeout, 4);
        EXPECT_EQ(call.outputLimit, 67'108'864);
    }
}

TEST(MacUsbLinkSpeedSourceTest, IoregLabelEndsTheProbe) {
    FakeProcessRunner runner;
    // Only one outcome is queued, because a label from ioreg must end the probe before the second
    // tool starts.
    runner.enqueue(FakeProcessRunner::exited(0, testing::ioregUsbPlane));
    MacUsbLinkSpeedSource source(runner);
    EXPECT_EQ(probeUSBLinkSpeed(source, nikon), "5 Gbps Link");
    EXPECT_EQ(runner.calls().size(), 1u);
}

TEST(MacUsbLinkSpeedSourceTest, FailedOrUnreadableIoregLeavesTheDecisionToTheProfiler) {
    // The spoiled results keep a report that does contain the Nikon, so its output must be ignored
    // on account of the failure, the missing exit status or the nonzero one.
    ProcessRunner::Result timedOut = FakeProcessRunner::exited(0, testing::ioregUsbPlane);
    timedOut.failure = ProcessRunner::Failure::timedOut;
    ProcessRunner::Result overLimit = FakeProcessRunner::exited(0, testing::ioregUsbPlane);
    overLimit.failure = ProcessRunner::Failure::outputLimitExceeded;
    ProcessRunner::Result noStatus = FakeProcessRunner::exited(0, testing::ioregUsbPlane);
    noStatus.exitStatus.reset();
    const std::vector<FakeProcessRunner::Outcome> ioregOutcomes = {
        FakeProcessRunner::exited(1, testing::ioregUsbPlane),
        timedOut,
        overLimit,
        noStatus,
        std::unexpected(ProcessRunner::LaunchError{"missing"}),
        FakeProcessRunner::exited(0, "not a property list"),
    };
    for (const auto& ioreg : ioregOutcomes) {
        FakeProcessRunner runner;
        runner.enqueue(ioreg);
        runner.enqueue(FakeProcessRunner::exited(0, testing::systemProfilerUsbReport));
        MacUsbLinkSpeedSource source(runner);
        EXPECT_EQ(probeUSBLinkSpeed(source, nikon), "5 Gbps Link");
        // Both tools would give the same label, so only the second call proves that the ioreg
        // output was rejected.
        EXPECT_EQ(runner.calls().size(), 2u);
    }
}

// The first pair is unreadable in both formats; the second is readable but does not contain the
// camera. Both must end in nullopt rather than a guess.
TEST(MacUsbLinkSpeedSourceTest, NoToolAnswerGivesNoLabel) {
    const std::vector<std::pair<std::string, std::string>> outputs = {
        {"", "{ broken"},
        {ioregWithoutNikon, testing::systemProfilerUsbReport},
    };
    for (const auto& [ioreg, profile] : outputs) {
        FakeProcessRunner runner;
        runner.enqueue(FakeProcessRunner::exited(0, ioreg));
        runner.enqueue(FakeProcessRunner::exited(0, profile));
        MacUsbLinkSpeedSource source(runner);
        EXPECT_EQ(probeUSBLinkSpeed(source, unknownBody), std::nullopt);
    }
    FakeProcessRunner failing;
    failing.enqueue(FakeProcessRunner::exited(1));
    // The report would name the Nikon's speed, but exit status 1 rules it out, just as it does for
    // ioreg.
    failing.enqueue(FakeProcessRunner::exited(1, testing::systemProfilerUsbReport));
    MacUsbLinkSpeedSource source(failing);
    EXPECT_EQ(probeUSBLinkSpeed(source, nikon), std::nullopt);
}

}  // namespace
}  // namespace lumora
