/*
 * Checks how an email draft is handed to the xdg-email program and when composing reports success.
 * A fake process runner returns outcomes queued beforehand and records each call, so no mail
 * program starts. The tests look at the recorded arguments and at the boolean that composeEmail
 * returns.
 */
#include <gtest/gtest.h>

#include "platform/SharingService.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeWorkspace.h"

namespace lumora::platform {
namespace {

// The body holds characters a shell would act on, so finding it unchanged as a single argument
// shows that no shell command line was built from it.
const EmailDraft draft{.recipients = {"support@example.com"},
                       .subject = "Lumora Bug Report",
                       .body = "body; $(rm -rf ~)",
                       .attachments = {"/tmp/r.txt"}};

TEST(SharingServiceTest, XdgEmailGetsTheDraftAsArgumentsNeverAsCommandText) {
    FakeWorkspace desktop;
    FakeProcessRunner runner;
    runner.enqueue(FakeProcessRunner::exited(0));
    FileManagerSharingService sharing(desktop, runner, "/usr/bin/xdg-email");
    EXPECT_TRUE(sharing.composeEmail(draft));
    ASSERT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls().front().executable, "/usr/bin/xdg-email");
    EXPECT_EQ(runner.calls().front().arguments,
              (std::vector<std::string>{"--utf8", "--subject", "Lumora Bug Report", "--body",
                                        "body; $(rm -rf ~)", "--attach", "/tmp/r.txt",
                                        "support@example.com"}));

    // Recipients go last as bare arguments, so one starting with a dash would be taken as an
    // option. The draft is refused before the runner is called, and the call count stays at 1.
    auto optionLike = draft;
    optionLike.recipients = {"--help"};
    EXPECT_FALSE(sharing.composeEmail(optionLike));
    EXPECT_EQ(runner.calls().size(), 1u) << "nothing runs for a recipient read as an option";
}

TEST(SharingServiceTest, ComposeIsUnavailableWhenXdgEmailCannotHandleIt) {
    struct Case {
        const char* name;
        FakeProcessRunner::Outcome outcome;
        bool composed;
    };
    // A timeout counts as composed: the program did start and was still running when the wait
    // ended, unlike a failed launch or exit code 3.
    ProcessRunner::Result timedOut;
    timedOut.failure = ProcessRunner::Failure::timedOut;
    const Case cases[] = {
        {"not installed", std::unexpected(ProcessRunner::LaunchError{"missing"}), false},
        {"no mail application", FakeProcessRunner::exited(3), false},
        {"the mail application keeps it", timedOut, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh fakes for each case, so no queued outcome or recorded call carries over.
        FakeWorkspace desktop;
        FakeProcessRunner runner;
        runner.enqueue(c.outcome);
        FileManagerSharingService sharing(desktop, runner);
        EXPECT_EQ(sharing.composeEmail(draft), c.composed);
    }
    FakeWorkspace desktop;
    EXPECT_FALSE(FileManagerSharingService(desktop).composeEmail(draft))
        << "no process runner, no compose service";
}

}  // namespace
}  // namespace lumora::platform
