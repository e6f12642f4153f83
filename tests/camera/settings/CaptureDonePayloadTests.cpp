/*
 * Checks how the JSON text about a finished capture becomes a payload, how its time in seconds
 * becomes a date, and how it is read from a file. The decoder gives nullopt for text it can't use,
 * and the file reader gives the same for a file that doesn't exist.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "camera/settings/CaptureDonePayload.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

TEST(CaptureDonePayloadTests, OnlyAWholePayloadIsTaken) {
    struct Case {
        const char* json;
        std::optional<CaptureDonePayload> payload;
    };
    // The path is trimmed (the JSON escape \n decodes to a line break and goes too) and the
    // unknown "camera" key is ignored. A missing or null time is accepted, but a time of the wrong
    // type rejects the whole payload, path included.
    const std::vector<Case> cases = {
        {R"({"rawFilePath": " /Shoot/Capture/A_0001.CR3\n", "finishedAt": 1765000000.25,
             "camera": "R5"})",
         CaptureDonePayload{.rawFilePath = "/Shoot/Capture/A_0001.CR3",
                            .finishedAt = 1765000000.25}},
        {R"({"rawFilePath": "/a.CR3"})", CaptureDonePayload{.rawFilePath = "/a.CR3"}},
        {R"({"rawFilePath": "/a.CR3", "finishedAt": null})",
         CaptureDonePayload{.rawFilePath = "/a.CR3"}},
        {R"({"rawFilePath": "/a.CR3", "finishedAt": "1765000000"})", std::nullopt},
        {R"({"rawFilePath": "   "})", std::nullopt},
        {R"({"RawFilePath": "/a.CR3"})", std::nullopt},
        {R"({"rawFilePath": null})", std::nullopt},
        {R"({"rawFilePath": 7})", std::nullopt},
        {R"(["/a.CR3"])", std::nullopt},
        // The hook was cut short half-way through its write.
        {R"({"rawFilePath": "/a.CR3", "finished)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeCaptureDonePayload(c.json), c.payload) << c.json;
    }
}

TEST(CaptureDonePayloadTests, FinishedTimeIsUnixTime) {
    using namespace std::chrono;
    const CaptureDonePayload payload{.rawFilePath = "/a.CR3", .finishedAt = 1.5};
    EXPECT_EQ(payload.finishedDate(), Date(milliseconds(1500)));
    EXPECT_EQ(CaptureDonePayload{.rawFilePath = "/a.CR3"}.finishedDate(), std::nullopt);
    // 1e300 seconds doesn't fit the date type, so no date is expected. The extra parentheses keep
    // the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ((CaptureDonePayload{.rawFilePath = "/a.CR3", .finishedAt = 1e300}.finishedDate()),
              std::nullopt);
}

TEST(CaptureDonePayloadTests, ReadFromTheStorageRoot) {
    testing::TemporaryDirectory root;
    const auto file = captureDonePayloadURL(root.path());
    EXPECT_EQ(file, root.path() / "captureDonePayload.json");
    EXPECT_EQ(readCaptureDonePayload(file), std::nullopt);

    testing::writeFile(file, R"({"rawFilePath": "/a.CR3"})");
    EXPECT_EQ(readCaptureDonePayload(file), CaptureDonePayload{.rawFilePath = "/a.CR3"});
}

}  // namespace
}  // namespace lumora
