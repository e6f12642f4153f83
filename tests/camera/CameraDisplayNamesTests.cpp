/*
 * Covers the text rules that turn raw camera names into display names. Names may carry an address,
 * a long serial, underscores or a duplicate number, and the functions take these off, compare what
 * is left and number the duplicates anew. The first tests check the small pieces, such as address
 * search and suffix parsing; the later ones check numbering and the choice between the names of a
 * descriptor.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/values/CameraDisplayNames.h"

namespace lumora {
namespace {

// The identifier serves as hiddenID too and is therefore copied, while the other texts are moved.
CameraDescriptor camera(std::string identifier, std::string modelName, std::string displayName,
                        std::optional<std::string> captureOneIdentifier = std::nullopt) {
    return {.identifier = identifier,
            .hiddenID = identifier,
            .modelName = std::move(modelName),
            .displayName = std::move(displayName),
            .batteryText = "-",
            .captureOneIdentifier = std::move(captureOneIdentifier)};
}

TEST(CameraDisplayNamesTests, FirstIPv4Address) {
    EXPECT_EQ(firstIPv4Address({"no address", "cam_10.0.0.7_x", "192.168.0.1"}), "10.0.0.7");
    EXPECT_EQ(firstIPv4Address({"1234.5.6.7"}), std::nullopt);
    EXPECT_EQ(firstIPv4Address({"999.999.999.999"}), "999.999.999.999");
    EXPECT_EQ(firstIPv4Address({"1.2.3"}), std::nullopt);
    EXPECT_EQ(firstIPv4Address({}), std::nullopt);
}

// The suffix has to end the name: a space after it hides it, though that space is still trimmed.
// Digits too large for an int are stripped like other suffixes but give no number, so a missing
// number does not prove that there was no suffix.
TEST(CameraDisplayNamesTests, DuplicateSuffixes) {
    const std::vector<std::tuple<std::string, std::string, std::optional<int>>> cases = {
        {"Canon EOS R5 (2)", "Canon EOS R5", 2},
        {"Canon EOS R5(12)", "Canon EOS R5", 12},
        {"Canon EOS R5-3", "Canon EOS R5", 3},
        {"Canon EOS R5", "Canon EOS R5", std::nullopt},
        {"Canon EOS R5 (2) ", "Canon EOS R5 (2)", std::nullopt},
        {"Cam (99999999999)", "Cam", std::nullopt}};
    for (const auto& [name, stripped, number] : cases) {
        EXPECT_EQ(strippingDuplicateSuffix(name), stripped) << "name: \"" << name << "\"";
        EXPECT_EQ(duplicateSuffixNumber(name), number) << "name: \"" << name << "\"";
    }
}

// Underscores become spaces, and addresses, duplicate suffixes and certain long digit runs are
// dropped. Not each long run goes: "00001234" is removed but "123456789" stays. If nothing would
// be left, as with "___", the name is returned as it was.
TEST(CameraDisplayNamesTests, BaseNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Canon EOS R5 (2)", "Canon EOS R5"},
        {"Cam_192.168.1.20", "Cam"},
        {"___", "___"},
        {" Canon_EOS_R5__012345678901__extra ", "Canon EOS R5"},
        {"Phase One IQ4 00001234", "Phase One IQ4"},
        {"Nikon Z 8 123456789", "Nikon Z 8 123456789"},
        {"Nikon Z 8-2", "Nikon Z 8"}};
    for (const auto& [name, base] : cases) {
        EXPECT_EQ(cameraBaseName(name), base) << "name: \"" << name << "\"";
    }
}

// Names that differ only in letter case share one count, yet each keeps its own spelling. The
// first stays bare and the next gets (2). Two bodies that differ only in their address become
// equal once it is removed, so they are numbered as well.
TEST(CameraDisplayNamesTests, DuplicateNumberingFollowsNameKeys) {
    EXPECT_EQ(
        disambiguatedCameraNames({"Canon EOS R5", "canon eos r5", "Canon EOS R5", "Nikon Z 8"}),
        (std::vector<std::string>{"Canon EOS R5", "canon eos r5 (2)", "Canon EOS R5 (3)",
                                  "Nikon Z 8"}));
    EXPECT_EQ(disambiguatedCameraNames({"EOS_R5__10.0.0.2", "EOS_R5__10.0.0.3"}),
              (std::vector<std::string>{"EOS R5", "EOS R5 (2)"}));
    EXPECT_TRUE(disambiguatedCameraNames({}).empty());
}

// Case, hyphens and underscores do not matter in the lookup. Of the two Canon identifiers the
// first match decides, so the answer carries no number.
TEST(CameraDisplayNamesTests, DisambiguatedNameOfOneCamera) {
    const std::vector<std::string> identifiers = {"Canon EOS R5", "Nikon Z 8", "Canon_EOS_R5"};
    EXPECT_EQ(disambiguatedCameraName("canon eos r5", identifiers), "Canon EOS R5");
    EXPECT_EQ(disambiguatedCameraName("Nikon-Z-8", identifiers), "Nikon Z 8");
    EXPECT_EQ(disambiguatedCameraName("Sony A1", identifiers), std::nullopt);
    // The given name's own key is looked up, not the key of its base name.
    EXPECT_EQ(disambiguatedCameraName("Canon EOS R5 (2)", identifiers), std::nullopt);
}

// A name in the first argument wins and is only trimmed. Otherwise the second is used with its
// suffix rewritten, so "-2" becomes "(2)", and the third steps in when the second is empty. An
// explicit (1) is kept.
TEST(CameraDisplayNamesTests, NewAssignmentKeepsItsDuplicateNumber) {
    EXPECT_EQ(indexedCameraDisplayName(std::nullopt, "Canon EOS R5-2", "Canon EOS R5"),
              "Canon EOS R5 (2)");
    EXPECT_EQ(indexedCameraDisplayName(std::nullopt, "Canon EOS R5", "Canon EOS R5"),
              "Canon EOS R5");
    EXPECT_EQ(indexedCameraDisplayName("Canon EOS R5 (3)", "Canon EOS R5", ""), "Canon EOS R5 (3)");
    EXPECT_EQ(indexedCameraDisplayName(" EOS (2) ", "", ""), "EOS (2)");
    EXPECT_EQ(indexedCameraDisplayName(std::nullopt, "Canon EOS R5 (1)", "Canon EOS R5"),
              "Canon EOS R5 (1)");
    EXPECT_EQ(indexedCameraDisplayName(std::nullopt, "", " Nikon Z 8 "), "Nikon Z 8");
}

// A lone digit is joined to the word before it, so "ILCE 7 M 3" becomes "ILCE7 M3". Duplicate
// numbers survive here, unlike in the base name, and a blank name gives an empty text.
TEST(CameraDisplayNamesTests, CleanedDisplayNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Nikon Z 8", "Nikon Z8"},
        {"Canon EOS R5 (2)", "Canon EOS R5 (2)"},
        {"Canon_EOS_R5__012345678901", "Canon EOS R5"},
        {"EOS_R5__192.168.0.20", "EOS R5"},
        {"Sony ILCE 7 M 3", "Sony ILCE7 M3"},
        {"  ", ""}};
    for (const auto& [name, cleaned] : cases) {
        EXPECT_EQ(cleanedCameraDisplayName(name), cleaned) << "name: \"" << name << "\"";
    }
}

// The title leaves out the duplicate number. A display name unrelated to the model, such as "Main
// body", gives way to the cleaned model name; without a model name the display name is used.
TEST(CameraDisplayNamesTests, DisplayTitle) {
    EXPECT_EQ(displayTitle(camera("serial:1", "Canon EOS R5", "Canon EOS R5 (2)")), "Canon EOS R5");
    EXPECT_EQ(displayTitle(camera("x", "Canon EOS R5", "EOS_R5__192.168.0.20")), "EOS R5");
    EXPECT_EQ(displayTitle(camera("x", "", "Hasselblad")), "Hasselblad");
    EXPECT_EQ(displayTitle(camera("x", "Nikon Z 8", "Main body")), "Nikon Z8");
}

TEST(CameraDisplayNamesTests, NetworkAddressSearchesEveryName) {
    EXPECT_EQ(networkAddress(camera("10.0.0.7", "Canon EOS R5", "Canon EOS R5")), "10.0.0.7");
    EXPECT_EQ(networkAddress(camera("x", "m", "d", "EOS__192.168.1.5")), "192.168.1.5");
    // Both names hold an address here, and the one in the display name comes before the one in the
    // model name.
    EXPECT_EQ(networkAddress(camera("x", "Cam 10.0.0.9", "Cam 10.0.0.8")), "10.0.0.8");
    EXPECT_EQ(networkAddress(camera("serial:1", "Canon EOS R5", "Canon EOS R5")), std::nullopt);
}

}  // namespace
}  // namespace lumora
