/*
 * Checks the ISO 8601 conversions at the limits of the clock's range, including the year-one text
 * that stands for the distant past.
 */
#include <gtest/gtest.h>

#include "model/Date.h"

namespace lumora {
namespace {

TEST(Date, DistantPastIsStoredAsYearOneAndIsSafeToCompareWithNow) {
    EXPECT_EQ(iso8601String(distantPast()), "0001-01-01T00:00:00Z");
    EXPECT_EQ(parseIso8601("0001-01-01T00:00:00Z"), distantPast());
    // This subtraction must not overflow, so distantPast needs to lie well inside the clock's
    // range.
    const auto elapsed = std::chrono::system_clock::now() - distantPast();
    EXPECT_GT(elapsed, std::chrono::hours(24 * 365 * 200));
}

TEST(Date, DatesOutsideTheRepresentableRangeGiveNoValue) {
    // Year one is accepted as one exact text; a day later is refused.
    for (const char* text : {"0001-01-02T00:00:00Z", "1600-05-05T00:00:00Z", "2300-01-01T00:00:00Z",
                             "9999-12-31T23:59:59Z"}) {
        EXPECT_FALSE(parseIso8601(text)) << text;
    }
    EXPECT_TRUE(parseIso8601("1700-01-01T00:00:00Z"));
}

}  // namespace
}  // namespace lumora
