/*
 * Tests the helper's JSON messages as whole requests and responses. Two golden files are read from
 * the source tree, decoded into records, spot-checked, encoded again and compared as parsed JSON.
 * The same files feed a table-driven test that leaves out or nulls one key at a time and checks
 * whether the message still decodes. The remaining tests build their input in place and cover
 * device identifiers, the age limit on requests and the exact text of a refusal. No test changes
 * shared state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "mobile/wire/OrvoHelperRequest.h"
#include "mobile/wire/OrvoHelperResponse.h"
#include "mobile/wire/WireJson.h"
#include "support/TestSourcePath.h"

namespace lumora {
namespace {

// Reads the file byte for byte, in binary mode so that line endings are not translated. A file
// that cannot be opened gives an empty string rather than an error here, so the failure shows up
// later, when the text is decoded or parsed.
std::string golden(const char* name) {
    std::ifstream stream(testing::testSourcePath(std::string("mobile/golden/") + name),
                         std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// These two pointers also act as tags: decodes() picks the decoder by comparing against
// requestFile, so tables must use the constants themselves.
const char* const requestFile = "requestWithFullSnapshot.json";
const char* const responseFile = "responseWithCameraAndCompareState.json";

bool decodes(const char* file, const Json& message) {
    const auto text = message.dump();
    // Compares the pointers, not the characters. A separate literal with the same text may have
    // another address and would then go to the response decoder.
    return file == requestFile ? decodeHelperRequest(text).has_value()
                               : decodeHelperResponse(text).has_value();
}

TEST(OrvoHelperRequest, DecodesARequestWithAFullSnapshotStrictly) {
    const auto request = decodeHelperRequest(golden(requestFile));
    // Stops the test here, since everything below dereferences the request; the decoder's reason
    // is printed with the failure.
    ASSERT_TRUE(request) << request.error().reason;
    EXPECT_EQ(request->requestID.string(), "6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B");
    EXPECT_EQ(request->command, OrvoHelperCommand::applySnapshot);
    EXPECT_EQ(request->clientDevice, (OrvoHelperClientDevice{"device-A1", "Studio iPad", "iPad",
                                                             "token-with-32-characters-0123456"}));
    EXPECT_EQ(request->setSlot, 2);
    ASSERT_TRUE(request->snapshot);
    const auto& snapshot = *request->snapshot;
    EXPECT_EQ(snapshot.selectedSetID, 2);
    // The \n is a real line break in the decoded text, so the JSON escape must have been resolved
    // by the decoder.
    EXPECT_EQ(snapshot.sets.at(1).notes, "Line one\nline two");
    EXPECT_EQ(snapshot.folders.at(0).children.at(0).children.at(0).name, "Look 1");
    // JSON object keys are text, while the record has integer keys, so this also covers the
    // conversion of "0" and "5" to 0 and 5.
    EXPECT_EQ(snapshot.folders.at(0).ratingCounts,
              (std::map<std::int64_t, std::int64_t>{{0, 108}, {5, 12}}));
    EXPECT_EQ(snapshot.moodboardImages->at(0).previewData, WireBytes{"\x01\x02\x03"});
    // Larger than a 32-bit integer can hold, so a byte count narrowed on its way through the
    // decoder would show up here.
    EXPECT_EQ(snapshot.referenceFiles->at(0).byteCount, 5'000'000'000);
    // The bank itself is present, but its optional selectedID must stay unset rather than turn
    // into some default text.
    EXPECT_FALSE(snapshot.adjustState.presetBanks->at("guides").selectedID);
    EXPECT_EQ(snapshot.setCameraContexts->at(0).watchFolders->latestSelectEvent->count, 2);
    EXPECT_EQ(snapshot.selectFilter->ratingComparisons,
              (std::map<std::int64_t, std::string>{{5, "atLeast"}}));
}

// Written back, the golden message loses only what the record does not know and gains only
// the upper-case identifier: every key and every value survives.
TEST(OrvoHelperRequest, GoldenMessagesRoundTripEveryField) {
    // The expectation is the golden JSON with three edits: two keys that the records do not hold
    // are removed, and the identifier is put in upper case. A new key in the golden file that the
    // record lacks needs an erase here as well, or the comparison below fails.
    auto expectedRequest = Json::parse(golden(requestFile));
    expectedRequest.erase("unknownTopLevelKey");
    expectedRequest["clientDevice"].erase("appVersion");
    expectedRequest["requestID"] = "6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B";
    const auto request = decodeHelperRequest(golden(requestFile));
    ASSERT_TRUE(request);
    const auto requestText = encodeHelperRequest(*request);
    ASSERT_TRUE(requestText);
    // Both sides are parsed first, so key order and white space in the golden file do not matter.
    EXPECT_EQ(Json::parse(*requestText), expectedRequest);
    // Decoding the encoder's own text must give back an equal record. This compares at record
    // level, where the previous check compares JSON.
    EXPECT_EQ(decodeHelperRequest(*requestText), request);

    const auto response = decodeHelperResponse(golden(responseFile));
    ASSERT_TRUE(response) << response.error().reason;
    const auto responseText = encodeHelperResponse(*response);
    ASSERT_TRUE(responseText);
    // The golden response is compared without any edits, so it may hold only keys the record
    // knows, with values already in the form the encoder writes.
    EXPECT_EQ(Json::parse(*responseText), Json::parse(golden(responseFile)));
    EXPECT_EQ(decodeHelperResponse(*responseText), response);
}

// One object inside a golden message. The record is a JSON pointer such as /snapshot/sets/0, where
// a number selects a list element, and required holds the keys without which the whole message
// must fail to decode.
struct RequiredKeys {
    const char* file;
    const char* record;
    std::set<std::string> required;
};

// Every key of every record in the golden messages, left out in turn: the message fails
// exactly when the key is one its record requires.
TEST(OrvoHelperRequest, OnlyRequiredKeysFailTheMessageWhenLeftOut) {
    // Keys that are optional are simply not listed, and the loop then expects the message to
    // survive without them. The loop walks the keys found in the golden file, so a new field is
    // exercised only once the golden file carries it, and a new required field must be added both
    // there and here.
    const std::vector<RequiredKeys> records = {
        {requestFile, "", {"requestID", "command"}},
        {requestFile, "/clientDevice", {"id", "name", "platform", "authorizationToken"}},
        {requestFile, "/knownReferenceLibrary", {"scope", "setSlot", "assetIDs"}},
        {requestFile,
         "/snapshot",
         {"selectedSetID", "selectedCaptureMode", "adjustState", "cameraSettingsLocked",
          "cameraSettings", "exposureBracketSettings", "focusBracketSettings", "plateSettings",
          "cameraSlots", "sets", "lightGroups", "folders", "themeColor", "helperAllowsChanges",
          "statusMessage"}},
        {requestFile,
         "/snapshot/cameraSettingsPresets/0",
         {"id", "name", "iso", "shutter", "aperture", "lens"}},
        {requestFile,
         "/snapshot/adjustState",
         {"selectedTool", "savedStyle", "savedGuides", "savedOverlay"}},
        {requestFile, "/snapshot/adjustState/savedStyle", {"name", "isApplied", "isEnabled"}},
        {requestFile, "/snapshot/adjustState/presetBanks/styles", {"entries"}},
        {requestFile, "/snapshot/adjustState/presetBanks/styles/entries/0", {"id", "name"}},
        {requestFile, "/snapshot/adjustState/feedback", {"tool", "message", "failed", "isWorking"}},
        {requestFile, "/snapshot/cameraSettings", {"iso", "shutter", "aperture", "lens"}},
        {requestFile,
         "/snapshot/exposureBracketSettings",
         {"shots", "increment", "driver", "order", "colorTag", "useNaming", "namingToken",
          "includeIndicator", "insertBeforeCounter"}},
        {requestFile,
         "/snapshot/focusBracketSettings",
         {"shots", "step", "colorTag", "useNaming", "namingToken", "counter", "insertBeforeCounter",
          "useTwoDigitCounter", "resetFocusWhenComplete"}},
        {requestFile,
         "/snapshot/plateSettings",
         {"count", "useNaming", "affixPosition", "token", "colorTag", "insertBeforeCounter"}},
        {requestFile, "/snapshot/cameraSlots/0", {"slot", "title", "cameraName", "state"}},
        {requestFile, "/snapshot/sets/0", {"slot", "name", "notes"}},
        {requestFile,
         "/snapshot/lightGroups/0",
         {"id", "group", "label", "type", "modifier", "power", "meter", "distance",
          "colorTemperature"}},
        {requestFile,
         "/snapshot/folders/0",
         {"name", "imageCount", "sizeText", "formatText", "children"}},
        {requestFile,
         "/snapshot/folders/2",
         {"name", "imageCount", "sizeText", "formatText", "children"}},
        {requestFile,
         "/snapshot/moodboardImages/0",
         {"id", "filename", "fileExtension", "byteCount"}},
        {requestFile, "/snapshot/availableCameraSettings", {"iso", "shutter", "aperture"}},
        {requestFile,
         "/snapshot/availableCameras/0",
         {"identifier", "displayName", "state", "isAssigned"}},
        {requestFile,
         "/snapshot/availableSessions/0",
         {"sessionIdentifier", "displayName", "subtitle"}},
        {requestFile, "/snapshot/cameraLinkHealth", {"connectionType", "tetherState", "meterText"}},
        {requestFile, "/snapshot/selectFilter", {"mode", "ratings", "colorTags"}},
        {requestFile,
         "/snapshot/setCameraContexts/0",
         {"setSlot", "setName", "cameraIdentifier", "cameraName", "connectionState"}},
        {requestFile,
         "/snapshot/setCameraContexts/0/watchFolders",
         {"contextID", "sessionName", "filterDescription", "filterActive", "capture", "selects",
          "updatedAt"}},
        {requestFile,
         "/snapshot/setCameraContexts/0/watchFolders/capture",
         {"imageCount", "sizeText", "formatText", "folderCount"}},
        {requestFile,
         "/snapshot/setCameraContexts/0/watchFolders/latestSelectEvent",
         {"id", "count", "occurredAt"}},
        {requestFile, "/snapshot/scripterSlots/0", {"id", "title", "isAssigned", "isRunning"}},
        {requestFile, "/snapshot/referenceLibrary", {"scope", "setSlot", "assetIDs"}},
        {responseFile, "", {"requestID", "success", "message"}},
        {responseFile,
         "/cameraState",
         {"selectedSetID", "cameraSettingsLocked", "cameraSettings", "cameraSlots",
          "helperAllowsChanges", "statusMessage"}},
        {responseFile,
         "/folderCompareState",
         {"availableNodes", "captureNodes", "outputNodes", "isComparing"}},
        {responseFile,
         "/folderCompareState/availableNodes/0",
         {"id", "name", "path", "count", "directCount", "selectCount", "matchedSelectCount",
          "children"}},
        {responseFile,
         "/folderCompareState/availableNodes/0/count",
         {"fileCount", "imageCount", "byteCount", "extensionCounts", "formatLabel", "ratingCounts",
          "colorTagCounts"}},
        {responseFile,
         "/folderCompareState/report",
         {"sessionName", "captureRootCount", "outputRootCount", "captureFolderCount",
          "outputFolderCount", "captureSelectCount", "outputSelectCount", "selectFilterDescription",
          "overview", "rows"}},
        {responseFile,
         "/folderCompareState/report/overview",
         {"captureCleanMatchFiles", "outputCleanMatchFiles", "captureMultiMatchFiles",
          "outputMultiMatchFiles"}},
        {responseFile,
         "/folderCompareState/report/rows/0",
         {"folderName",
          "relativePath",
          "captureFolderPath",
          "depth",
          "captureFileCount",
          "outputFileCount",
          "matchedFileCount",
          "captureFolderSize",
          "outputFolderSize",
          "captureExtensionCounts",
          "outputExtensionCounts",
          "captureRatingCounts",
          "outputRatingCounts",
          "captureColorTagCounts",
          "outputColorTagCounts",
          "captureFiles",
          "outputFiles",
          "missingFilenames",
          "outputOnlyFilenames",
          "duplicateFilenames",
          "captureDuplicateFilenames",
          "outputDuplicateFilenames",
          "captureFolderExists",
          "outputFolderExists",
          "hasChildFolders"}},
        {responseFile,
         "/folderCompareState/report/rows/0/captureFiles/0",
         {"filename", "normalizedStem", "byteCount", "rating", "colorTag"}},
    };
    for (const auto& each : records) {
        const auto message = Json::parse(golden(each.file));
        const Json::json_pointer pointer(each.record);
        // Checked before at() is used, which would throw for a path the golden file does not
        // contain. The message names the table entry to correct.
        ASSERT_TRUE(message.contains(pointer)) << each.record;
        for (const auto& [key, value] : message.at(pointer).items()) {
            // Each key is tried twice, once removed and once set to null, because the wire treats
            // null as absent: both forms must give the same outcome.
            for (const bool asNull : {false, true}) {
                // A fresh copy for each attempt, so that just one key differs from the golden
                // message and the object being iterated is never modified.
                auto changed = message;
                if (asNull) {
                    changed.at(pointer).at(key) = nullptr;
                } else {
                    changed.at(pointer).erase(key);
                }
                // Decoding must succeed exactly when the key is not listed. Without command the
                // request has to fail, while without setSlot, which its entry does not list, it
                // has to decode. An unknown key must make no difference either.
                EXPECT_EQ(decodes(each.file, changed), !each.required.contains(key))
                    << each.file << " " << each.record << "/" << key << (asNull ? " null" : "");
            }
        }
    }
}

TEST(OrvoHelperRequest, ADeviceIDWithAControlCharacterIsMalformed) {
    // The identifier is pasted into the JSON as already escaped text, so the decoder sees the
    // escape and produces the character itself. The name holds an escaped line break on purpose:
    // the ban on control characters applies to the identifier, not to the name.
    const auto withID = [](const std::string& escapedID) {
        return decodeHelperRequest(
            R"({"requestID":"6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B","command":"snapshot",)"
            R"("clientDevice":{"id":")" +
            escapedID + R"(","name":"Line\nbreak","platform":"iPhone","authorizationToken":"t"}})");
    };
    // A letter outside ASCII is allowed, so the check must not simply refuse everything above
    // 0x7F.
    EXPECT_TRUE(withID(R"(PHONE-\u00e9)"));
    // The cases cover both control ranges: U+0000 and the line break from the low one, then U+007F
    // and U+0085 above the printable ASCII characters. U+0085 takes two bytes in UTF-8, so a test
    // of single bytes below 0x20 would miss it.
    for (const auto* bad :
         {R"(PHONE\u0000-1)", R"(PHONE\n1)", R"(PHONE\u007f)", R"(PHONE\u0085)"}) {
        EXPECT_FALSE(withID(bad)) << bad;
    }
}

TEST(OrvoHelperRequest, TheAgeCheckHoldsForAnyTwoDates) {
    // A fixed moment instead of the real clock, so the limits below are hit exactly on each run.
    const Date now = Date(std::chrono::seconds(1'797'000'000));
    // Takes a signed offset, negative for a request issued before now, and converts fractional
    // seconds to the clock's own ticks.
    const auto issued = [&](double secondsFromNow) {
        return OrvoHelperRequest{.issuedAt =
                                     now + std::chrono::duration_cast<Date::duration>(
                                               std::chrono::duration<double>(secondsFromNow))};
    };
    // The limit is inclusive and works in both directions: 300 seconds old and 300 seconds ahead
    // both pass, while 300.5 seconds old fails, so the age must not be rounded to whole seconds
    // first.
    EXPECT_TRUE(isIssuedWithin(issued(-300), now, 300));
    EXPECT_TRUE(isIssuedWithin(issued(300), now, 300));
    EXPECT_FALSE(isIssuedWithin(issued(-300.5), now, 300));
    EXPECT_FALSE(isIssuedWithin(OrvoHelperRequest{}, now, 300)) << "no issuedAt";
    // Dates whose difference in ticks overflows a 64-bit integer.
    const auto farPast =
        decodeHelperRequest(R"({"requestID":"6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B",)"
                            R"("command":"snapshot","issuedAt":-10000000000})");
    // The date itself must decode. It lies 9,021,692,800 seconds before 1970, which fits 64-bit
    // nanoseconds, but its distance to now is 10,818,692,800 seconds, which does not. A plain
    // subtraction could wrap round to a small age.
    ASSERT_TRUE(farPast);
    EXPECT_FALSE(isIssuedWithin(*farPast, now, 300));
    // The extremes of the date type, first with now at the lowest date and then with the two dates
    // as far apart as they can be.
    EXPECT_FALSE(isIssuedWithin(issued(0), Date::min(), 300));
    EXPECT_FALSE(isIssuedWithin(OrvoHelperRequest{.issuedAt = Date::min()}, Date::max(), 300));
}

TEST(OrvoHelperResponse, ARefusalCarriesOnlyItsThreeKeys) {
    OrvoHelperResponse refusal;
    // Given in lower case here and expected in upper case below, so the encoder's spelling does
    // not depend on how the identifier arrived.
    refusal.requestID = *Uuid::parse("6f1c2a9e-3b4d-4e5f-8a7b-9c0d1e2f3a4b");
    refusal.message = "Malformed helper request";
    const auto text = encodeHelperResponse(refusal);
    ASSERT_TRUE(text);
    // Compared as exact text, unlike the golden messages, so this also fixes the key order and the
    // absence of spaces. Success is never set above and must come out as false, and optional
    // fields left unset must not appear at all, not even as null.
    EXPECT_EQ(*text, R"({"message":"Malformed helper request",)"
                     R"("requestID":"6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B","success":false})");
}

}  // namespace
}  // namespace lumora
