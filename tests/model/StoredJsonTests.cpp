#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lumora
