#include <gtest/gtest.h>

#include "model/OrvoLightSettingsTable.h"
#include "model/OrvoSavedProfile.h"
#include "model/OrvoSettings.h"
#include "model/StoredJson.h"

namespace lumora {
namespace {

TEST(StoredJson, DatesAreWholeSecondUtcAndOtherFormsFail) {
    const Date date = *parseIso8601("2026-03-04T05:06:07Z");
    EXPECT_EQ(iso8601String(date), "2026-03-04T05:06:07Z");
    EXPECT_EQ(iso8601String(date + std::chrono::milliseconds(900)), "2026-03-04T05:06:07Z");
    for (const char* text : {"2026-03-04T05:06:07.5Z", "2026-03-04T05:06:07+01:00",
                             "2026-03-04 05:06:07Z", "2026-13-04T05:06:07Z", ""}) {
        EXPECT_FALSE(parseIso8601(text)) << text;
        EXPECT_FALSE(decodeStored<Date>(Json(text).dump())) << text;
    }
}

TEST(StoredJson, SlotMapsUseTextOrderedKeysAndDropNonIntegerKeys) {
    SlotMap<std::string> names{{1, "a"}, {2, "b"}, {10, "c"}};
    const auto bytes = encodeStoredValue(names);
    EXPECT_LT(bytes.find("\"1\""), bytes.find("\"10\""));
    EXPECT_LT(bytes.find("\"10\""), bytes.find("\"2\""));

    auto decoded = decodeStored<SlotMap<std::string>>(
        R"({"1":"a","x":"b","2.5":"c","-3":"d","":"e","7":"f"})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (SlotMap<std::string>{{-3, "d"}, {1, "a"}, {7, "f"}}));
}

TEST(StoredJson, SlotKeysReadAs64BitAndLargerKeysFailTheMap) {
    const auto wide = decodeStored<SlotMap<std::string>>(
        R"({"3000000000":"a","-9223372036854775808":"b","9223372036854775807":"c"})");
    ASSERT_TRUE(wide);
    EXPECT_EQ(*wide, (SlotMap<std::string>{{3000000000, "a"},
                                           {std::numeric_limits<SlotKey>::min(), "b"},
                                           {std::numeric_limits<SlotKey>::max(), "c"}}));
    EXPECT_NE(encodeStoredValue(*wide).find("\"3000000000\""), std::string::npos);
    EXPECT_EQ(decodeStored<SlotMap<std::string>>(R"({"000000000000000000000000000000000007":"z"})"),
              (SlotMap<std::string>{{7, "z"}}));

    // Dropping such a key would lose its entry at the next save; failing the map keeps the file
    // aside instead.
    for (const char* bytes :
         {R"({"1":"a","9223372036854775808":"b"})", R"({"-9223372036854775809":"b"})",
          R"({"100000000000000000000000000000000000000001":"b"})"}) {
        EXPECT_FALSE(decodeStored<SlotMap<std::string>>(bytes)) << bytes;
    }
    // A map whose keys are narrower than 64 bits fails the same way for keys beyond its type.
    EXPECT_FALSE((decodeStored<std::map<int, int>>(R"({"3000000000":1})")));
}

TEST(StoredJson, IntegerFieldsAcceptOnlyWholeNumbersOfTheirRange) {
    struct Case {
        const char* number;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"7", 7},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483647", std::numeric_limits<int>::max()},
        {"7.0", 7},
        {"3000000000", std::nullopt},
        {"-3000000000", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"1e300", std::nullopt},
        {"-1e300", std::nullopt},
        {"2.5", std::nullopt},
        {"123456789012345678901234567890123456", std::nullopt},
        {"true", std::nullopt},
        {"\"7\"", std::nullopt},
    };
    for (const auto& [number, expected] : cases) {
        const auto settings =
            decodeStored<OrvoSettings>(std::string(R"({"selectedSetSlot":)") + number + "}");
        EXPECT_EQ(settings.has_value(), expected.has_value()) << number;
        if (settings && expected) {
            EXPECT_EQ(settings->selectedSetSlot, *expected) << number;
        }
    }
}

TEST(StoredJson, NumbersOutOfRangeFailTheRecordWhereverTheyStand) {
    // Lists, slot-keyed maps, maps of maps, nested records and 64-bit members.
    EXPECT_FALSE(decodeStored<OrvoSettings>(R"({"sessionSetSlots":{"1":[1,3000000000]}})"));
    EXPECT_FALSE(decodeStored<OrvoSettings>(R"({"setDisplayNumbersBySession":{"1":{"2":1e300}}})"));
    EXPECT_FALSE(decodeStored<OrvoSettings>(R"({"lockedSetSlots":[4294967297]})"));
    EXPECT_FALSE(decodeStored<OrvoSettings>(R"({"lastFocusBracketOptions":{"shotCount":-1e300}})"));
    EXPECT_FALSE(decodeStored<OrvoLightSettingsTable>(
        R"({"groupCount":123456789012345678901234567890123456})"));
    EXPECT_FALSE(decodeStored<OrvoLightSettingsTable>(R"({"groupCount":9223372036854775808})"));
    EXPECT_FALSE(decodeStored<OrvoSavedProfile>(
        R"({"name":"n","savedAt":"2026-01-01T00:00:00Z","orvoSettings":{},)"
        R"("sourceWorkspaceSlot":1e19})"));
    EXPECT_FALSE(decodeStored<std::vector<int>>("[1, 2.5]"));
    EXPECT_FALSE(decodeStored<std::optional<std::int64_t>>("18446744073709551615"));

    const auto table = decodeStored<OrvoLightSettingsTable>(R"({"groupCount":-9000000000})");
    ASSERT_TRUE(table) << "a 64-bit count in range is read, then clamped";
    EXPECT_EQ(table->groupCount, 1);
}

TEST(StoredJson, EncodingIsPrettySortedAndStable) {
    Json record{{"zeta", 1}, {"alpha", Json{{"b", true}, {"a", "x"}}}};
    const auto bytes = encodeStored(record);
    EXPECT_EQ(bytes,
              "{\n  \"alpha\": {\n    \"a\": \"x\",\n    \"b\": true\n  },\n  \"zeta\": 1\n}");
    EXPECT_EQ(encodeStored(*parseJson(bytes)), bytes);
}

TEST(StoredJson, UuidRoundTripsUpperCase) {
    const auto uuid = Uuid::random();
    EXPECT_EQ(Uuid::parse(uuid.string()), uuid);
    EXPECT_EQ(Uuid::parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8")->string(),
              "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_FALSE(Uuid::parse("not-a-uuid"));
}

TEST(StoredJson, MalformedUuidsAreRefusedWhole) {
    // Each has the right length; a stray or missing hyphen or a foreign character used to be
    // skipped, so that several of these read as one identifier with a changed last byte.
    for (const char* text : {
             "8C3A0F49-96A4-4B6B-9F57-1D2E3C4B5A6-",   // hyphen in place of the last digit
             "8C3A0F49-96A4-4B6B-9F57-1D2E3C4B5-69",   // hyphen inside the last group
             "8C3A0F4996A4-4B6B-9F57-1D2E3C4B5A6-9",   // hyphen moved
             "8C3A0F49-96A4-4B6B-9F57-1D2E3C4B5A6G",   // not a hex digit
             "8C3A0F49-96A4-4B6B-9F57-1D2E3C4B5A6 ",   // trailing blank
             " 8C3A0F49-96A4-4B6B-9F57-1D2E3C4B5A6",   // leading blank
             "{8C3A0F49-96A4-4B6B-9F57-1D2E3C4B5A}",   // braces
             "8C3A0F49-96A4-4B6B-9F57-1D2E3C4B5A69A",  // one digit too many
             "------------------------------------",
         }) {
        EXPECT_FALSE(Uuid::parse(text)) << text;
        EXPECT_FALSE(decodeStored<Uuid>(Json(text).dump())) << text;
    }
    EXPECT_EQ(Uuid::parse("8c3a0f49-96a4-4b6b-9f57-1d2e3c4b5a69")->string(),
              "8C3A0F49-96A4-4B6B-9F57-1D2E3C4B5A69");
}

// A hostile file nests millions deep in a few bytes a level; the parser would build every level
// before it found anything wrong. Brackets inside texts are no nesting.
TEST(StoredJson, NestingBeyondTheBoundReadsAsNothing) {
    const auto nested = [](std::size_t depth, std::string_view inner = "1") {
        return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
    };
    EXPECT_TRUE(parseJson(nested(storedJsonDepthLimit)));
    EXPECT_FALSE(parseJson(nested(storedJsonDepthLimit + 1)));
    EXPECT_FALSE(parseJson(std::string(25'000'000, '[')));
    EXPECT_FALSE(decodeStored<std::vector<int>>(std::string(1'000'000, '{')));
    const auto bracketsInText = nested(storedJsonDepthLimit - 1, R"(["[[[{{{\"[[[", "\\"])");
    EXPECT_TRUE(parseJson(bracketsInText)) << bracketsInText;
    using Texts = std::map<std::string, std::string>;
    EXPECT_EQ(decodeStored<Texts>(R"({"a": "[[[{", "b": "}"})"),
              (Texts{{"a", "[[[{"}, {"b", "}"}}));
}

}  // namespace
}  // namespace lumora
