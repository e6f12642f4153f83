/*
 * Follows a custom style from Capture One's save dialog to its use on a variant or on the next
 * capture, with a simulated application and real .costyle files in the bridge's folders. A
 * SavedStyleReference carries the name, the file paths and the source image from one call to the
 * next. Applying first looks for the name among the listed styles, then goes through the Custom
 * Styles menu, or copies the source image's adjustments when Accessibility is off. Calls that
 * apply a style return an empty optional on success and a message otherwise, and the list of
 * scripts that ran shows which route was taken.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "captureone/SimulatedAccessibilityBridge.h"
#include "captureone/accessibility/CaptureOneMenus.h"
#include "captureone/adjust/CaptureOneStyles.h"
#include "captureone/adjust/StyleFiles.h"
#include "captureone/runner/BridgeContext.h"
#include "sim/accessibility/SimulatedAccessibilityMenus.h"
#include "sim/adjust/SimulatedStyles.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using sim::SimulatedCaptureOneState;
using testing::SimulatedAccessibilityBridge;
using testing::writeFile;

// Only the UUID varies; the Name entry stays "x", so a style name found by the service must come
// from the file name. The UUID is inserted without escaping and must not contain XML special
// characters.
std::string styleFileText(std::string_view uuid) {
    return "<?xml version=\"1.0\"?>\n<SL Engine=\"1300\">\n\t<E K=\"Name\" V=\"x\" />\n"
           "\t<E K=\"UUID\" V=\"" +
           std::string(uuid) + "\" />\n</SL>\n";
}

// Starts with one open session holding one image, whose first variant is both selected and
// primary. The two roles are separate: selectedVariantReference needs the selection, while
// applySavedStyle needs the primary variant.
class CaptureOneServiceStylesTest : public ::testing::Test {
protected:
    CaptureOneServiceStylesTest() {
        // The session must be opened first, because the change below looks the document up by this
        // identifier and dereferences the result.
        documentID = bridge.captureOne.openSession(bridge.home / "Shoot");
        bridge.withState([&](SimulatedCaptureOneState& state) {
            auto& captures = state.document(documentID)->captureState;
            auto& image = sim::addSimulatedImage(captures, documentID,
                                                 bridge.home / "Shoot" / "Capture", "A.IIQ");
            image.variants.front().selected = true;
            variantID = image.variants.front().identifier;
            imagePath = image.file.string();
            captures.primaryVariantID = variantID;
        });
        // On macOS the system-wide focused element follows the active application, and the save
        // test reads the typed field through it.
        bridge.workspace.activate(bridge.application().processID);
    }

    fs::path styles() const { return bridge.paths.stylesFolder(); }
    // Uses find so that a variant without an entry gives an empty list and the state stays
    // unchanged.
    std::vector<std::string> appliedStyles() {
        return bridge.withState([&](const SimulatedCaptureOneState& state) {
            const auto found = state.styles.appliedStyles.find(variantID);
            return found == state.styles.appliedStyles.end() ? std::vector<std::string>{}
                                                             : found->second;
        });
    }
    // Replaces the names Capture One reports, which lets a test separate the listing from the
    // files on disk.
    void listStyles(std::vector<std::string> names) {
        bridge.withState([&](SimulatedCaptureOneState& state) {
            state.styles.listedStyleNamesOverride = std::move(names);
        });
    }

    // Declared before the service, which is built from it and must be destroyed first.
    SimulatedAccessibilityBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeAccessibleService();
    std::string documentID;
    std::string variantID;
    std::string imagePath;
};

// The whole save: the dialog opened from the menu, the name typed into the focused field, the
// file Capture One writes found again and used by name and by its menu path.
TEST_F(CaptureOneServiceStylesTest, ASavedStyleCreatesItsFileAndIsFoundAgain) {
    const auto selected = service->styles().selectedVariantReference();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->variantID, variantID);
    EXPECT_EQ(selected->imagePath, imagePath);
    EXPECT_EQ(selected->imageName, "A.IIQ");

    // Only files changed after the start count, so the start lies five seconds back to leave room
    // for coarse file times.
    const auto saveStart = std::chrono::system_clock::now() - std::chrono::seconds(5);
    // Shows that nothing matches before the save, so the file found later must come from the
    // dialog.
    EXPECT_EQ(service->styles().newlySavedStyleFile(saveStart, *selected), std::nullopt);
    ASSERT_EQ(service->menus().openSaveStyleDialog(), std::nullopt);
    ASSERT_TRUE(service->styles().focusSaveStyleNameField());

    auto& accessibility = bridge.tree;
    // Asks the whole system for the focus instead of searching the dialog, which proves that the
    // focus really moved to the name field before text is set.
    const auto focused = service->context().accessibilityWalker().elementAttribute(
        "AXFocusedUIElement", accessibility.systemWideElement());
    ASSERT_TRUE(focused);
    ASSERT_TRUE(accessibility.setAttributeValue(*focused, "AXValue", std::string("Portrait")));
    const auto dialog = service->menus().frontSheetOrDialog();
    ASSERT_TRUE(dialog);
    // The search is limited to the dialog, so a Save button elsewhere cannot be pressed by
    // mistake.
    const auto save = service->context().accessibilityWalker().findButton("Save", dialog->dialog);
    ASSERT_TRUE(save);
    ASSERT_TRUE(accessibility.performAction(*save, "AXPress"));
    // The dialog must be gone after the press; one still open would mean the save did not go
    // through.
    EXPECT_EQ(service->menus().frontSheetOrDialog(), std::nullopt);

    const auto found = service->styles().newlySavedStyleFile(saveStart, *selected);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->styleName, "Portrait");
    EXPECT_EQ(found->styleFilePath, (styles() / "Portrait.costyle").string());
    // The variant comes from the reference passed in, not from the file, and links the new style
    // to the image it was made on.
    EXPECT_EQ(found->variantID, variantID);
    EXPECT_TRUE(found->sourceStyleFilePath.empty());
    EXPECT_TRUE(styleUUID(found->styleFilePath).has_value());

    EXPECT_EQ(service->styles().availableStyleNames(), std::vector<std::string>{"Portrait"});
    EXPECT_EQ(service->styles().styleMenuPath(*found),
              (std::vector<std::string>{"Adjustments", "Styles", "Custom Styles", "Portrait"}));
    EXPECT_EQ(service->styles().applySavedStyle(*found), std::nullopt);
    EXPECT_EQ(appliedStyles(), std::vector<std::string>{"Portrait"});
}

TEST_F(CaptureOneServiceStylesTest, MenuPathFollowsTheFilesPlaceUnderTheStylesFolder) {
    writeFile(styles() / "Client" / "Portrait.costyle", styleFileText("A"));
    // The upper-case extension must be accepted and stripped just like the lower-case one.
    writeFile(styles() / "Top.COSTYLE", styleFileText("B"));
    writeFile(bridge.home / "Elsewhere.costyle", styleFileText("C"));
    EXPECT_EQ(service->styles().customStyleMenuComponents(styles() / "Client" / "Portrait.costyle"),
              (std::vector<std::string>{"Client", "Portrait"}));
    // The path is normalised before it is compared: Client/../Top.COSTYLE becomes Top.COSTYLE, so
    // Client does not appear as a menu level.
    EXPECT_EQ(service->styles().customStyleMenuComponents(styles() / "Client/../Top.COSTYLE"),
              std::vector<std::string>{"Top"});
    EXPECT_EQ(service->styles().customStyleMenuComponents(bridge.home / "Elsewhere.costyle"),
              std::nullopt);
    // A folder whose name merely begins with Styles does not count as the styles folder, so
    // comparing the paths as plain text prefixes would be wrong.
    EXPECT_EQ(service->styles().customStyleMenuComponents(bridge.paths.applicationSupportFolder() /
                                                          "StylesExtra" / "X.costyle"),
              std::nullopt);

    SavedStyleReference style;
    style.styleFilePath = (styles() / "Client" / "Portrait.costyle").string();
    EXPECT_EQ(
        service->styles().styleMenuPath(style),
        (std::vector<std::string>{"Adjustments", "Styles", "Custom Styles", "Client", "Portrait"}));
    style.styleFilePath = (bridge.home / "Elsewhere.costyle").string();
    EXPECT_EQ(service->styles().styleMenuPath(style), std::nullopt);
}

TEST_F(CaptureOneServiceStylesTest, UnlistedStyleIsChosenFromTheCustomStylesMenu) {
    writeFile(styles() / "Client" / "Portrait.costyle", styleFileText("A"));
    // Without a matching listed name the style cannot be applied by name, which leads to the menu.
    listStyles({"Something Else"});
    SavedStyleReference style;
    style.styleName = "Portrait";
    style.variantID = variantID;
    // Only the path under the styles folder is given; it is enough to derive the menu entries
    // Client and Portrait.
    style.sourceStyleFilePath = (styles() / "Client" / "Portrait.costyle").string();
    EXPECT_EQ(service->styles().applySavedStyle(style), std::nullopt);
    EXPECT_EQ(appliedStyles(), std::vector<std::string>{"Portrait"});
    // The listing is asked first. prepareStyleMenuTarget then runs in place of a script that
    // applies a style by name, and the choice itself is made in the menu.
    EXPECT_EQ(bridge.captureOne.templateNamesRun(),
              (std::vector<std::string>{"availableStyleNames", "prepareStyleMenuTarget"}));
}

TEST_F(CaptureOneServiceStylesTest, WithoutAccessibilityTheAdjustmentsAreCopied) {
    // The menu can only be operated through Accessibility, so turning it off leaves copying from
    // the source variant as the remaining route.
    bridge.withState([](SimulatedCaptureOneState& state) { state.accessibility.trusted = false; });
    writeFile(styles() / "Portrait.costyle", styleFileText("A"));
    listStyles({"Other"});
    SavedStyleReference style;
    style.styleName = "Portrait";
    style.variantID = variantID;
    style.styleFilePath = (styles() / "Portrait.costyle").string();
    EXPECT_EQ(service->styles().applySavedStyle(style), std::nullopt);
    EXPECT_EQ(bridge.captureOne.templateNamesRun(),
              (std::vector<std::string>{"availableStyleNames", "copyStyleAdjustments"}));

    // Neither the variant nor the image path can be found now, so there is nothing to copy from.
    style.variantID = "GONE";
    style.imagePath = "/nowhere.IIQ";
    EXPECT_EQ(service->styles().applySavedStyle(style),
              "The saved style source image is no longer available in Capture One");
    // The variant is still "GONE"; the image path alone is enough to find the source again.
    style.imagePath = imagePath;
    EXPECT_EQ(service->styles().applySavedStyle(style), std::nullopt);
}

TEST_F(CaptureOneServiceStylesTest, ApplyReportsTheFirstProblem) {
    EXPECT_EQ(service->styles().applySavedStyle({}), "No saved style to apply");

    // Two files of the same style name with different UUIDs, A and B: the one in the styles folder
    // is no longer the style that was saved.
    writeFile(bridge.home / "copy.costyle", styleFileText("A"));
    writeFile(styles() / "Portrait.costyle", styleFileText("B"));
    SavedStyleReference replaced;
    replaced.styleName = "Portrait";
    replaced.styleFilePath = (bridge.home / "copy.costyle").string();
    replaced.sourceStyleFilePath = (styles() / "Portrait.costyle").string();
    EXPECT_EQ(service->styles().applySavedStyle(replaced),
              "This style was replaced in Capture One. Use a different filename for each style "
              "preset.");
    // The replacement is detected from the files alone, before any script is sent.
    EXPECT_TRUE(bridge.captureOne.templateNamesRun().empty());

    // Capture One lists nothing, so the name is tried as saved; without a source image its
    // failure has no fallback.
    SavedStyleReference named;
    named.styleName = "Gone";
    listStyles({});
    EXPECT_EQ(service->styles().applySavedStyle(named),
              "Capture One could not apply the saved custom style");

    // The image stays selected and only the primary variant is cleared, which is enough to leave
    // the style without a target.
    bridge.withState([&](SimulatedCaptureOneState& state) {
        state.document(documentID)->captureState.primaryVariantID.reset();
    });
    EXPECT_EQ(service->styles().applySavedStyle(named),
              "Select an image in Capture One to apply the saved style");
    bridge.captureOne.quit();
    // The primary variant is still missing here, so the check for a running application comes
    // first.
    EXPECT_EQ(service->styles().applySavedStyle(named), "Capture One is not running");
}

// The first pass compares whole names, ignoring case and outer blanks; the second accepts a listed
// name whose last part is the saved name. More than one match is treated as none. For " PORTRAIT "
// the first pass already gives "PORTRAIT", in Capture One's spelling, while "A/Portrait" and
// "B/Portrait" tie in the second and give nothing.
TEST_F(CaptureOneServiceStylesTest, ResolvesTheListedNameInTwoPasses) {
    struct Case {
        std::vector<std::string> listed;
        std::optional<std::string> resolved;
    };
    SavedStyleReference style;
    style.styleName = "Portrait";
    for (const auto& [listed, resolved] : std::vector<Case>{
             {{"Landscape", " PORTRAIT "}, "PORTRAIT"},
             {{"Portrait", "portrait"}, std::nullopt},
             {{"Client/Portrait"}, "Client/Portrait"},
             {{"Client: Portrait", "Other"}, "Client: Portrait"},
             {{"Client \u203A Portrait"}, "Client \u203A Portrait"},
             {{"Client\\Portrait"}, "Client\\Portrait"},
             {{"ClientPortrait"}, std::nullopt},
             {{"A/Portrait", "B/Portrait"}, std::nullopt},
         }) {
        listStyles(listed);
        // The failure text uses the first listed name, so a case with an empty list must not be
        // added to this table.
        EXPECT_EQ(service->styles().resolvedStyleName(style, true), resolved) << listed.front();
    }
    // "Pörtrait" folds to the saved name; a duplicate listing falls through to a later
    // candidate.
    style.displayNameOverride = "Studio Look";
    listStyles({"Pörtrait", "portrait", "Studio Look"});
    EXPECT_EQ(service->styles().resolvedStyleName(style, true), "Studio Look");

    // With an empty listing the second argument decides: true returns the saved name untested,
    // false returns nothing.
    listStyles({});
    EXPECT_EQ(service->styles().resolvedStyleName(style, true), "Portrait");
    EXPECT_EQ(service->styles().resolvedStyleName(style, false), std::nullopt);
}

TEST_F(CaptureOneServiceStylesTest, NameCandidatesAndSuffixes) {
    SavedStyleReference style;
    style.styleName = " Portrait ";
    // The "." part and the extension are dropped, and the remaining folders are joined in three
    // ways, since a nested style may be listed with different separators. The image name yields no
    // candidate.
    style.styleFilePath = "/Store/lumora/Client/./Portrait.costyle";
    style.imageName = "A.IIQ";
    EXPECT_EQ(styleNameCandidates(style),
              (std::vector<std::string>{"Portrait", "lumora/Client/Portrait",
                                        "lumora:Client:Portrait", "lumora > Client > Portrait"}));
    style.displayNameOverride = "Warm";
    // The override goes last, so it is tried only after the saved name and the path forms.
    EXPECT_EQ(styleNameCandidates(style).back(), "Warm");

    // A separator needs no blank before it and case is ignored, but a hyphen does not separate, as
    // it may be part of an ordinary name.
    EXPECT_TRUE(styleNameHasSuffixComponent("Client> Portrait", "portrait"));
    EXPECT_FALSE(styleNameHasSuffixComponent("Client - Portrait", "Portrait"));
    EXPECT_FALSE(styleNameHasSuffixComponent("", "Portrait"));
}

// The order is the recorded source file, then files under the styles folder with the same UUID,
// those nearer the top first, then the stored file itself. The UUIDs abc and ABC count as equal.
// Other.costyle shares its UUID with the recorded file but is left out, because the stored file's
// UUID is the one compared.
TEST_F(CaptureOneServiceStylesTest, NativeCandidatesPutTheTopmostCopyFirst) {
    writeFile(bridge.home / "store" / "Portrait.costyle", styleFileText("abc"));
    writeFile(styles() / "Client" / "Portrait.costyle", styleFileText("ABC"));
    writeFile(styles() / "Portrait copy.costyle", styleFileText("ABC"));
    writeFile(styles() / "Other.costyle", styleFileText("XYZ"));
    writeFile(styles() / "Recorded.costyle", styleFileText("XYZ"));
    SavedStyleReference style;
    style.styleFilePath = (bridge.home / "store" / "Portrait.costyle").string();
    style.sourceStyleFilePath = (styles() / "Recorded.costyle").string();
    EXPECT_EQ(
        service->styles().nativeStyleFileCandidates(style),
        (std::vector<fs::path>{styles() / "Recorded.costyle", styles() / "Portrait copy.costyle",
                               styles() / "Client" / "Portrait.costyle",
                               bridge.home / "store" / "Portrait.costyle"}));
    // The menu path comes from the first candidate, so the recorded file wins over the copies.
    EXPECT_EQ(service->styles().styleMenuPath(style),
              (std::vector<std::string>{"Adjustments", "Styles", "Custom Styles", "Recorded"}));
}

TEST_F(CaptureOneServiceStylesTest, UserStyleFilesAddTheFileSearchOnlyWhenAsked) {
    writeFile(styles() / "A.costyle", styleFileText("A"));
    writeFile(styles() / ".Hidden.costyle", styleFileText("H"));
    writeFile(bridge.home / "Desktop" / "B.costyle", styleFileText("B"));
    // The results hold one new file, one already found in the styles folder and one that does not
    // exist; only the first may be added.
    bridge.fileSearch.setResults({bridge.home / "Desktop" / "B.costyle", styles() / "A.costyle",
                                  bridge.home / "missing.costyle"});
    EXPECT_EQ(service->styles().userStyleFiles(false),
              std::vector<fs::path>{styles() / "A.costyle"});
    // Checked before the second call, because without the flag no search may be started at all.
    EXPECT_TRUE(bridge.fileSearch.queries().empty());
    EXPECT_EQ(
        service->styles().userStyleFiles(true),
        (std::vector<fs::path>{styles() / "A.costyle", bridge.home / "Desktop" / "B.costyle"}));
    const auto query = bridge.fileSearch.queries().front();
    EXPECT_EQ(query.folders, std::vector<fs::path>{bridge.home.path()});
    EXPECT_EQ(query.extensions, std::vector<std::string>{"costyle"});
    EXPECT_EQ(query.timeout, 6);
}

TEST_F(CaptureOneServiceStylesTest, NewlySavedFileIsTheLatestAfterTheStart) {
    const auto start = std::chrono::system_clock::now();
    // The time is set after writing, as writing would set it to the present. Fixed offsets from
    // the start keep the result independent of how fast the test runs.
    const auto at = [&](const fs::path& file, std::chrono::seconds offset) {
        writeFile(file, styleFileText("U"));
        fs::last_write_time(file, std::chrono::file_clock::from_sys(start + offset));
    };
    at(styles() / "Before.costyle", std::chrono::seconds(-10));
    // A file changed exactly at the start does not count; the comparison is strictly later.
    at(styles() / "Exactly.costyle", std::chrono::seconds(0));
    SavedStyleReference selected;
    selected.variantID = " V ";
    EXPECT_EQ(service->styles().newlySavedStyleFile(start, selected), std::nullopt);
    // Of the files after the start, the one at +20 beats the one at +10. The hidden file at +30 is
    // newer still but is ignored, and subfolders and upper-case extensions are included.
    at(styles() / "Sub" / "LATER.COSTYLE", std::chrono::seconds(20));
    at(styles() / "Early.costyle", std::chrono::seconds(10));
    at(styles() / ".Hidden.costyle", std::chrono::seconds(30));
    const auto found = service->styles().newlySavedStyleFile(start, selected);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->styleName, "LATER");
    // The blanks around " V " are trimmed when the variant is taken over.
    EXPECT_EQ(found->variantID, "V");
}

TEST_F(CaptureOneServiceStylesTest, NextCaptureStyle) {
    writeFile(styles() / "Portrait.costyle", styleFileText("A"));
    SavedStyleReference style;
    style.styleName = "Portrait";
    // A document without an entry yields default settings, so the checks can compare without
    // testing for presence.
    const auto nextCapture = [&] {
        return bridge.withState([&](const SimulatedCaptureOneState& state) {
            const auto found = state.styles.nextCapture.find(documentID);
            return found == state.styles.nextCapture.end() ? sim::SimulatedNextCaptureSettings{}
                                                           : found->second;
        });
    };
    EXPECT_EQ(service->styles().setNextCaptureStyle(style, documentID), std::nullopt);
    EXPECT_EQ(nextCapture().applyStyles, std::vector<std::string>{"Portrait"});

    // Capture One keeps other adjustments: the previous settings are put back.
    bridge.withState([&](SimulatedCaptureOneState& state) {
        state.styles.otherAdjustmentsStick = true;
        state.styles.nextCapture[documentID] = {{"Old"}, "Vivid"};
    });
    // Success is judged by the settings that result, not by the request being accepted, so an
    // adjustment that stays behind counts as failure.
    EXPECT_EQ(service->styles().setNextCaptureStyle(style, documentID),
              "Capture One could not set the next-capture style.");
    // Both parts must return, the style "Old" and the other adjustment "Vivid"; otherwise a failed
    // attempt would change the next capture.
    EXPECT_EQ(nextCapture(), (sim::SimulatedNextCaptureSettings{{"Old"}, "Vivid"}));
    EXPECT_EQ(service->styles().setNextCaptureStyle(style, std::string("CLOSED")),
              "Capture One could not set the next-capture style.");

    style.styleName = "Unknown";
    EXPECT_EQ(service->styles().setNextCaptureStyle(style, documentID),
              "Capture One could not find a unique match for the saved style.");

    writeFile(bridge.home / "copy.costyle", "different");
    // The name is still "Unknown" here, so the comparison of the two files comes before the search
    // for the name.
    style.styleFilePath = (bridge.home / "copy.costyle").string();
    style.sourceStyleFilePath = (styles() / "Portrait.costyle").string();
    EXPECT_EQ(service->styles().setNextCaptureStyle(style, documentID),
              "The saved style changed in Capture One. Save it again.");
    // The mismatched files stay in place, which shows that the running check comes before the file
    // comparison.
    bridge.captureOne.quit();
    EXPECT_EQ(service->styles().setNextCaptureStyle(style, documentID),
              "Capture One is not running.");
}

// Without an identifier the text field is recognised by its dialog, so the title decides whether
// it may be focused.
TEST_F(CaptureOneServiceStylesTest, NameFieldWithoutIdentifierNeedsASaveDialog) {
    const auto open = [&](std::string title) {
        bridge.withState([&](SimulatedCaptureOneState& state) {
            state.accessibility.saveStyleNameFieldHasIdentifier = false;
            state.accessibility.saveStyleDialogTitle = std::move(title);
            state.accessibility.saveStyleDialogRequested = true;
            // Clears the focus left by an earlier call, so that it cannot be taken for a new one.
            state.accessibility.focusedElementKey.reset();
        });
    };
    open("Save As");
    EXPECT_TRUE(service->styles().focusSaveStyleNameField());
    EXPECT_EQ(bridge.withState([](const SimulatedCaptureOneState& state) {
        return state.accessibility.focusedElementKey;
    }),
              "saveStyle/name");
    open("Export");
    // A text field in another dialog must be left alone, or the style name would be typed into it.
    EXPECT_FALSE(service->styles().focusSaveStyleNameField());
}

TEST_F(CaptureOneServiceStylesTest, SelectedVariantNeedsASelection) {
    // The primary variant stays set, so the empty result shows that it does not stand in for a
    // missing selection.
    bridge.withState([&](SimulatedCaptureOneState& state) {
        for (auto& image : state.document(documentID)->captureState.images) {
            image.variants.front().selected = false;
        }
    });
    EXPECT_EQ(service->styles().selectedVariantReference(), std::nullopt);
}

}  // namespace
}  // namespace lumora
