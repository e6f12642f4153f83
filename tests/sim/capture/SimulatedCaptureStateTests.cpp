/*
 * Checks the rules for naming simulated captures and for the moment they are listed. Two tests
 * compare generated names with exact expected ones. The third steps a state past a capture's due
 * time and sees its image move from the waiting list to the listed images.
 */
#include <gtest/gtest.h>

#include "sim/capture/SimulatedCaptureState.h"

namespace lumora::sim {
namespace {

TEST(SimulatedCaptureStateTests, SuffixesGoWhereTheRenameScriptPutsThem) {
    struct Case {
        std::string_view name;
        std::string_view suffix;
        bool beforeCounter;
        std::string_view renamed;
    };
    // The trailing digits are the counter, and an underscore joins the suffix to it even where the
    // name had a dash or nothing. A [COUNTER] token is dropped. A name that is all counter gets
    // its suffix at the end, and ".tif" is not split off as an extension, so the suffix follows
    // it.
    const Case cases[] = {
        {"Shoot_0012.CR3", "F03", true, "Shoot_F03_0012.CR3"},
        {"Shoot-0012.NEF", "F03", true, "Shoot-F03_0012.NEF"},
        {"Shoot0012.arw", "F03", true, "Shoot_F03_0012.arw"},
        {"Shoot_0012.CR3", "F03", false, "Shoot_0012_F03.CR3"},
        {"Look_[COUNTER]_0012.IIQ", "A", true, "Look_A_0012.IIQ"},
        {"Shoot_0012.tif", "F03", true, "Shoot_0012.tif_F03"},
        {"0012.CR3", "F03", true, "0012_F03.CR3"},
        {"_Shoot_.CR3", "", true, "Shoot.CR3"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(simulatedNameWithSuffix(testCase.name, testCase.suffix, testCase.beforeCounter),
                  testCase.renamed)
            << testCase.name;
    }
}

TEST(SimulatedCaptureStateTests, CaptureFileNamesFollowTheNaming) {
    SimulatedCaptureState state;
    state.naming = {.format = "[Capture Name]_[Capture Counter]", .name = "Shoot", .counter = 7};
    EXPECT_EQ(simulatedCaptureFileName(state), "Shoot_0007.CR3");
    // The date token yields no text, and counter 7 is padded to four digits: "Shoot-0007".
    state.naming.format = "[Capture Name][Date]-[Capture Counter]";
    state.captureExtension = "IIQ";
    EXPECT_EQ(simulatedCaptureFileName(state), "Shoot-0007.IIQ");
}

TEST(SimulatedCaptureStateTests, CapturesRegisterWhenTheirTimeComes) {
    SimulatedCaptureState state;
    SimulatedImage image;
    image.identifier = "I1";
    image.file = "/C/Shoot_0001.CR3";
    state.unregisteredImages.push_back(image);
    // Refers to the waiting image by identifier, with its due time.
    state.pendingCaptures.push_back({"I1", 10});

    state.registerDueCaptures(9.9);
    EXPECT_TRUE(state.images.empty());
    EXPECT_FALSE(state.lastCapturedFile);

    // The due time itself counts: nothing is listed at 9.9, the image is at 10.
    state.registerDueCaptures(10);
    ASSERT_EQ(state.images.size(), 1u);
    EXPECT_EQ(state.lastCapturedFile, image.file);
    EXPECT_TRUE(state.pendingCaptures.empty());
}

}  // namespace
}  // namespace lumora::sim
