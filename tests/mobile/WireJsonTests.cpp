/*
 * Pins down how single JSON values on the wire are read and written: numbers, dates, identifiers,
 * bytes, maps, nulls and unknown keys. Most rules sit in one table, where each message is decoded
 * into a record, encoded again and compared with the expected JSON, or must fail as a whole.
 * Separate tests build records directly for what a message cannot express, such as a number that
 * is not finite, and check base64 in both directions.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "mobile/wire/OrvoHelperCameraLinkHealth.h"
#include "mobile/wire/OrvoHelperFolderCount.h"
#include "mobile/wire/OrvoHelperMediaAsset.h"
#include "mobile/wire/OrvoHelperRequest.h"
#include "mobile/wire/OrvoHelperResponse.h"
#include "mobile/wire/WatchFolderReadouts.h"
#include "mobile/wire/WireJson.h"

namespace lumora {
namespace {

// A message read as Record and written back, or nothing when it does not decode.
template <typename Record>
std::optional<std::string> rewritten(std::string_view message) {
    const auto decoded = decodeWireMessage<Record>(message);
    if (!decoded) {
        return std::nullopt;
    }
    const auto encoded = encodeWireMessage(*decoded);
    // Separates the two ways of returning nothing: a message that decodes but cannot be written
    // back is reported here, so it does not pass for one that was rightly refused.
    EXPECT_TRUE(encoded) << message;
    return encoded ? std::optional(*encoded) : std::nullopt;
}

// In upper case, the form in which identifiers are written back, so the same constant serves for
// input and expected output.
constexpr auto id = "6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B";

// Builds the smallest valid request and pastes more in before the closing brace as raw JSON. The
// text must bring its own leading comma: passing ,"setSlot":2.5 adds that key. Nothing is checked,
// so cases can insert values of the wrong type.
std::string request(const std::string& more) {
    return std::string(R"({"requestID":")") + id + R"(","command":"snapshot")" + more + "}";
}

// One row of the table. The rewrite function hides which record type a row uses, so rows for
// different records fit in one list.
struct RuleCase {
    const char* rule;
    std::function<std::optional<std::string>(std::string_view)> rewrite;
    std::string message;
    // What the computer writes back (in any key order); nothing when the message must fail as
    // a whole.
    std::optional<std::string> written;
};

TEST(WireJson, RulesOfTheWire) {
    const auto asRequest = rewritten<OrvoHelperRequest>;
    const auto asCount = rewritten<OrvoHelperFolderCount>;
    const auto asAsset = rewritten<OrvoHelperMediaAsset>;
    const auto asEvent = rewritten<WatchSelectEvent>;
    const auto asHealth = rewritten<OrvoHelperCameraLinkHealth>;
    // The texts from here to event are left open on purpose: each case appends its own keys and
    // the closing brace. This one lacks ratingCounts and colorTagCounts, which the cases supply.
    const std::string count =
        R"({"fileCount":1,"imageCount":1,"byteCount":5000000000,"formatLabel":"","extensionCounts":{})";
    const std::string health =
        R"({"connectionType":"wired","meterText":"Stable","tetherState":"tethered")";
    const std::string asset =
        R"({"byteCount":3,"fileExtension":"JPG","filename":"a.jpg","id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE")";
    // Ends right after the colon, so a case supplies the date number and the closing brace.
    const std::string event =
        R"({"count":1,"id":"DDDDDDDD-EEEE-4FFF-8000-111111111111","occurredAt":)";
    // Accepted forms come first, then refusals. The integer limits are exact: 9223372036854775808
    // is one more than the largest 64-bit value, and -9223372036854775809 is one less than the
    // smallest but rounds to it as a Double, so a range check made after such a conversion would
    // let it through. The oversized number and the deep nesting under extra show that these limits
    // hold even inside keys that are otherwise ignored.
    const std::vector<RuleCase> cases = {
        {"only the required keys", asRequest, request(""), request("")},
        {"unknown keys are ignored", asRequest, request(R"(,"extra":{"a":[1]})"), request("")},
        {"null reads as absent", asRequest, request(R"(,"setSlot":null,"clientDevice":null)"),
         request("")},
        {"a UUID in lower case comes back upper case", asRequest,
         R"({"command":"snapshot","requestID":"6f1c2a9e-3b4d-4e5f-8a7b-9c0d1e2f3a4b"})",
         request("")},
        {"a date is seconds since 2001", asRequest, request(R"(,"issuedAt":-0.5)"),
         R"({"command":"snapshot","issuedAt":-0.5,"requestID":")" + std::string(id) + "\"}"},
        {"a text line break is escaped", asRequest, request(R"(,"profileName":"a\nb")"),
         R"({"command":"snapshot","profileName":"a\nb","requestID":")" + std::string(id) + "\"}"},
        {"an Int may be written as a whole Double", asRequest, request(R"(,"setSlot":2.0)"),
         R"({"command":"snapshot","requestID":")" + std::string(id) + R"(","setSlot":2})"},
        {"an Int map has decimal text keys", asCount,
         count + R"(,"ratingCounts":{"5":3,"+7":1},"colorTagCounts":{"-1":2}})",
         R"({"byteCount":5000000000,"colorTagCounts":{"-1":2},"extensionCounts":{},"fileCount":1,)"
         R"("formatLabel":"","imageCount":1,"ratingCounts":{"5":3,"7":1}})"},
        {"a Double may be written as an integer", asHealth, health + R"(,"quality":1})",
         R"({"connectionType":"wired","meterText":"Stable","quality":1.0,"tetherState":"tethered"})"},
        {"bytes are padded base64", asAsset, asset + R"(,"previewData":"AQID/w=="})",
         asset + R"(,"previewData":"AQID/w=="})"},
        {"a date keeps its fraction", asEvent, event + "787653990.125}", event + "787653990.125}"},
        {"the command text is exact", asRequest,
         std::string(R"({"requestID":")") + id + R"(","command":"Snapshot"})", std::nullopt},
        {"an unknown command fails", asRequest,
         std::string(R"({"requestID":")") + id + R"(","command":"reboot"})", std::nullopt},
        {"a missing required key fails", asRequest, R"({"command":"snapshot"})", std::nullopt},
        {"a null required key fails", asRequest, R"({"requestID":null,"command":"snapshot"})",
         std::nullopt},
        {"a UUID must be in UUID form", asRequest,
         R"({"requestID":"6F1C2A9E3B4D4E5F8A7B9C0D1E2F3A4B","command":"snapshot"})", std::nullopt},
        {"a date sent as text fails", asRequest, request(R"(,"issuedAt":"2026-01-01T00:00:00Z")"),
         std::nullopt},
        {"a date beyond what a date holds fails", asRequest, request(R"(,"issuedAt":1e300)"),
         std::nullopt},
        {"an Int sent as text fails", asRequest, request(R"(,"setSlot":"2")"), std::nullopt},
        {"an Int with a fraction fails", asRequest, request(R"(,"setSlot":2.5)"), std::nullopt},
        {"an Int beyond 64 bits fails", asRequest, request(R"(,"setSlot":9223372036854775808)"),
         std::nullopt},
        {"the smallest Int decodes", asRequest, request(R"(,"setSlot":-9223372036854775808)"),
         R"({"command":"snapshot","requestID":")" + std::string(id) +
             R"(","setSlot":-9223372036854775808})"},
        {"an Int below 64 bits fails, though it is the smallest Int as a Double", asRequest,
         request(R"(,"setSlot":-9223372036854775809)"), std::nullopt},
        {"a whole number beyond 64 bits fails anywhere", asRequest,
         request(R"(,"extra":[-99999999999999999999])"), std::nullopt},
        {"a Bool sent as a number fails", asRequest, request(R"(,"cameraLockEnabled":1)"),
         std::nullopt},
        {"a String sent as a number fails", asRequest, request(R"(,"profileName":7)"),
         std::nullopt},
        {"a list element of the wrong type fails", asRequest,
         request(R"(,"cameraPresetIDs":["not a uuid"])"), std::nullopt},
        {"an empty client device fails", asRequest, request(R"(,"clientDevice":{})"), std::nullopt},
        {"a client device without its token fails", asRequest,
         request(R"(,"clientDevice":{"id":"a","name":"b","platform":"iPad"})"), std::nullopt},
        {"a Double beyond its range fails", asHealth, health + R"(,"quality":1e400})",
         std::nullopt},
        {"a Bool is not a Double", asHealth, health + R"(,"quality":true})", std::nullopt},
        {"an Int map key must be an integer", asCount,
         count + R"(,"ratingCounts":{"five":3},"colorTagCounts":{}})", std::nullopt},
        {"bytes that are not base64 fail", asAsset, asset + R"(,"previewData":"AQID/w"})",
         std::nullopt},
        {"a message must be an object", asRequest, "[1,2]", std::nullopt},
        {"a message must be JSON", asRequest, request("").substr(1), std::nullopt},
        {"a message nesting beyond any record fails", asRequest,
         request(R"(,"extra":)" + std::string(600, '[') + std::string(600, ']')), std::nullopt},
    };
    for (const auto& each : cases) {
        // Adds the rule's name to failures inside the loop, which would otherwise not tell which
        // row they belong to.
        SCOPED_TRACE(each.rule);
        const auto written = each.rewrite(each.message);
        // Must come before the comparison below, which dereferences the expected text. A mismatch
        // ends the test, so later rows are not run.
        ASSERT_EQ(written.has_value(), each.written.has_value());
        if (written) {
            // Key order carries no meaning.
            EXPECT_EQ(Json::parse(*written), Json::parse(*each.written)) << *written;
            // A line break inside a text must appear as an escape, so the encoded message stays on
            // one line.
            EXPECT_EQ(written->find('\n'), std::string::npos);
            // Unset optional fields are left out instead of being written as null. This searches
            // the whole text, so a new case must not have the word null in its values.
            EXPECT_EQ(written->find("null"), std::string::npos);
        }
    }
}

TEST(WireJson, DatesCountFrom2001AndKeepTheirFraction) {
    using namespace std::chrono;
    // The wire's zero point, while the Date type itself counts from 1970.
    const Date start2001 = sys_days{year{2001} / 1 / 1};
    WatchSelectEvent event;
    event.occurredAt = start2001 + milliseconds(1500);
    const auto encoded = encodeWireMessage(event);
    ASSERT_TRUE(encoded);
    // 1500 milliseconds after the start of 2001 is written as 1.5. Searching for this part alone
    // leaves the record's other default fields out of the check.
    EXPECT_NE(encoded->find(R"("occurredAt":1.5)"), std::string::npos) << *encoded;

    // From 1970 to 2001 there are 11,323 days of 86,400 seconds, which makes 978,307,200, so this
    // negative date must land exactly on the clock's own zero.
    const auto unixEpoch = decodeWireMessage<WatchSelectEvent>(
        R"({"id":"DDDDDDDD-EEEE-4FFF-8000-111111111111","count":1,"occurredAt":-978307200})");
    ASSERT_TRUE(unixEpoch);
    EXPECT_EQ(unixEpoch->occurredAt, Date{});
}

// JSON has no notation for NaN or infinity, and the JSON library would write them as null, which
// the reader takes for an absent value. Encoding must fail instead of silently losing the number.
TEST(WireJson, ANumberThatIsNotFiniteFailsTheWholeMessage) {
    for (const double quality : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        OrvoHelperCameraLinkHealth health;
        health.quality = quality;
        EXPECT_FALSE(encodeWireMessage(health));

        OrvoHelperResponse response;
        // The bad number now sits two levels down in an optional record, and the response must
        // still fail rather than be sent without that part.
        response.cameraState.emplace().cameraLinkHealth = health;
        EXPECT_FALSE(encodeHelperResponse(response));
    }
}

TEST(WireBytes, Base64IsStandardAndPaddedBothWays) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const auto& [bytes, text] : pairs) {
        EXPECT_EQ(WireBytes{bytes}.base64(), text);
        EXPECT_EQ(WireBytes::fromBase64(text), WireBytes{bytes}) << text;
    }
    // Each text breaks one rule: missing or short padding, white space, padding in the middle, or
    // the URL alphabet. Zh== has leftover bits that are not zero; accepting it would give the byte
    // of Zg== a second spelling.
    for (const char* text : {"Zg", "Zg=", "Zm9v\n", "Zh==", "Z===", "Zg==Zg==", "-_8A", "Zm 9"}) {
        EXPECT_FALSE(WireBytes::fromBase64(text)) << text;
    }
}

}  // namespace
}  // namespace lumora
