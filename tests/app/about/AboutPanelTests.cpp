/*
 * Checks that a missing version reads 1.0 and a missing build reads 1, each filled in without
 * touching the other, so a bundle with only build 77 gives "Version 1.0 (77)".
 */
#include <gtest/gtest.h>

#include "app/about/AboutPanel.h"

namespace lumora {
namespace {

TEST(AboutPanelContentTest, VersionLineFallsBackForMissingValues) {
    struct Case {
        BundleInfo bundle;
        const char* line;
    };
    const Case cases[] = {
        {{"2.4", "318"}, "Version 2.4 (318)"},
        {{std::nullopt, std::nullopt}, "Version 1.0 (1)"},
        {{"0.1.0", std::nullopt}, "Version 0.1.0 (1)"},
        {{std::nullopt, "77"}, "Version 1.0 (77)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AboutPanelContent::fromBundle(c.bundle).versionLine(), c.line);
    }
}

}  // namespace
}  // namespace lumora
