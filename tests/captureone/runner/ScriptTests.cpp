/*
 * Checks the text building that the AppleScript templates share: escaping, string expressions,
 * document references, indentation and the cleaning of reply fields. Most tests compare a raw
 * value with the exact text expected. One test passes a value full of line breaks through a long
 * list of templates and scans the finished scripts, which ties the helpers to their real use. The
 * last test covers the way back, where separators inside a value would otherwise split a reply in
 * the wrong place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/adjust/GuideScripts.h"
#include "captureone/adjust/OverlayScripts.h"
#include "captureone/adjust/StyleScripts.h"
#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/camera/CaptureOneCameraWriteScripts.h"
#include "captureone/capture/CaptureOneAlbumScripts.h"
#include "captureone/capture/CaptureOneCaptureScripts.h"
#include "captureone/capture/CaptureOneFocusScripts.h"
#include "captureone/documents/CaptureDoneScripts.h"
#include "captureone/documents/CaptureOneDocumentScripts.h"
#include "captureone/export/CaptureOneManagedExport.h"
#include "captureone/runner/Script.h"
#include "captureone/runner/detail/ScriptReplyFields.h"

namespace lumora {
namespace {

// A raw value and the text expected from it. The tests for string expressions and reply cleaning
// reuse the pair, so the second field is not always an escaped string.
struct EscapeCase {
    std::string raw;
    std::string escaped;
};

TEST(ScriptTests, EscapingDoublesBackslashesBeforeQuotingQuotes) {
    // Order matters for a backslash followed by a quote: doubling first gives two backslashes and
    // then an escaped quote, four characters in all. With quotes first, the result would be four
    // backslashes and a bare quote, which ends the literal early.
    const std::vector<EscapeCase> cases = {
        {"plain", "plain"},
        {"a \"quoted\" name", "a \\\"quoted\\\" name"},
        {"C:\\folder\\", "C:\\\\folder\\\\"},
        // The backslash inserted before a quote must not be doubled again.
        {"\\\"", "\\\\\\\""},
        // Line breaks stay inside the quotes as they are: AppleScript strings may hold them.
        {"two\nlines\r", "two\nlines\r"},
        // Bytes that are not UTF-8 pass through untouched; nothing else is made of them.
        {std::string("bad\xff\xfe\"", 6), std::string("bad\xff\xfe\\\"", 7)},
        {"", ""},
    };
    for (const auto& [raw, escaped] : cases) {
        EXPECT_EQ(escapedForAppleScript(raw), escaped) << raw;
    }
}

TEST(ScriptTests, DocumentReferenceBindsTheNamedDocumentWithItsFallback) {
    // The identifier is trimmed at both ends and then escaped, so the tab, blank and linefeed
    // around it vanish while its quote and backslash stay. docRef is set before the try, and the
    // fallback becomes the indented body of the error branch.
    EXPECT_EQ(documentReferenceScript(std::string(" \tDOC\"1\\x\n"), "return \"NO_DOCUMENT\""),
              "set docRef to missing value\n"
              "try\n"
              "    set docRef to first document whose id is \"DOC\\\"1\\\\x\"\n"
              "on error\n"
              "    return \"NO_DOCUMENT\"\n"
              "end try");
}

TEST(ScriptTests, DocumentReferenceWithoutIdentifierBindsTheCurrentDocument) {
    // A missing, an empty and a blank identifier mean the same. The fallback is not used here, as
    // there is no lookup that could fail.
    for (const auto& documentID : {std::optional<std::string>(), std::optional<std::string>(""),
                                   std::optional<std::string>(" \n\t ")}) {
        EXPECT_EQ(documentReferenceScript(documentID, "return false"),
                  "set docRef to current document");
    }
}

TEST(ScriptTests, TheApplicationIsAddressedByItsEscapedBundleIdentifier) {
    EXPECT_EQ(tellApplicationLine("com.captureone.captureone16"),
              "tell application id \"com.captureone.captureone16\"");
    // Unescaped, the quote would close the literal and the words after it would be read as
    // commands, and the final backslash would swallow the closing quote.
    EXPECT_EQ(tellApplicationLine("com.captureone.x\" to quit\\"),
              "tell application id \"com.captureone.x\\\" to quit\\\\\"");
}

TEST(ScriptTests, IndentingLeavesEmptyLinesEmpty) {
    // Existing indentation is kept and four spaces are added, so "    b" ends up with eight. The
    // empty line gets none, which avoids trailing blanks.
    EXPECT_EQ(indentedScriptLines("a\n\n    b"), "    a\n\n        b");
}

TEST(ScriptTests, LineBreaksAreWrittenOutsideTheQuotes) {
    // The value is cut at each line break and the pieces are joined with &. More than one piece is
    // put in parentheses, so the expression can stand where a single string would. No empty
    // literals appear next to a break: a lone linefeed becomes just the word linefeed, and only an
    // empty value gives a pair of quotes.
    const std::vector<EscapeCase> cases = {
        {"plain \"x\" & y", "\"plain \\\"x\\\" & y\""},
        {"a\nb", "(\"a\" & linefeed & \"b\")"},
        {"a\rb", "(\"a\" & return & \"b\")"},
        {"a\r\nb", "(\"a\" & return & linefeed & \"b\")"},
        {"\n\r\"\n", "(linefeed & return & \"\\\"\" & linefeed)"},
        {"\n", "linefeed"},
        {"\r\n", "(return & linefeed)"},
        {"", "\"\""},
    };
    for (const auto& [raw, expression] : cases) {
        EXPECT_EQ(appleScriptString(raw), expression) << raw;
    }
}

// The line breaks inside the script's string literals; a backslash escapes the next character.
std::vector<std::size_t> lineBreaksInsideLiterals(std::string_view text) {
    std::vector<std::size_t> offsets;
    bool inLiteral = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        // Skips the character after a backslash, so an escaped quote does not end the literal.
        // Outside a literal a backslash has no such effect.
        if (inLiteral && character == '\\') {
            ++index;
        } else if (character == '"') {
            // A quote reached here is unescaped, so it opens or closes a literal.
            inLiteral = !inLiteral;
        } else if (inLiteral && (character == '\n' || character == '\r')) {
            offsets.push_back(index);
        }
    }
    return offsets;
}

TEST(ScriptTests, EveryTemplateKeepsTheLineBreaksOfItsValuesAsTheyAre) {
    using namespace scripts;
    // Holds a linefeed, a carriage return and the two together, so each kind of break passes
    // through every template in the list.
    const std::string value = "/x\ny\rz\r\nw";
    const std::string expression =
        "(\"/x\" & linefeed & \"y\" & return & \"z\" & return & linefeed & \"w\")";
    const std::string_view captureOneBundle = "com.captureone.captureone16";
    const CameraSelection selection{.target = value};
    // Carries plain control values without breaks. The templates that take it get the test value
    // through their other arguments.
    const CameraControlRequest request{"200", "1/125", "5.6"};
    const CaptureOneAlbumDescriptor album{.albumID = value, .documentID = value};
    const FocusRestoreState focus{
        .liveViewAFMode = value, .afDrive = value, .attributes = {{.name = value, .value = value}}};
    const CaptureRenameRequest rename{.path = value, .directName = value, .renameSuffix = value};
    // Each entry feeds the test value in directly or through a selection, album, focus state or
    // rename request. The names serve only to identify a failing template, and a new template that
    // takes text from outside belongs in this list.
    const std::vector<std::pair<std::string, Script>> templates = {
        {"cameraSettings", cameraSettingsScript(captureOneBundle, value, true)},
        {"documentCameraState", documentCameraStateScript(captureOneBundle, value)},
        {"availableCameraIdentifiers", availableCameraIdentifiersScript(captureOneBundle, value)},
        {"availableCameraValues", availableCameraValuesScript(captureOneBundle, value, selection)},
        {"selectCamera", selectCameraScript(captureOneBundle, value, value)},
        {"cameraAttributes", cameraAttributesScript(captureOneBundle, value)},
        {"cameraLensByName", cameraLensByNameScript(captureOneBundle, value)},
        {"cameraLensByWalk", cameraLensByWalkScript(captureOneBundle, value)},
        {"cameraPropertyValues",
         cameraPropertyValuesScript(captureOneBundle, value,
                                    CameraValueListProperty::availableISOSettings, selection)},
        {"capturedExposure", capturedExposureScript(captureOneBundle, value, value)},
        {"cameraSettingsWrite",
         cameraSettingsWriteScript(request, captureOneBundle, selection, value, true)},
        {"cameraLockReadAndCorrect", cameraLockScript(request, captureOneBundle, value, value)},
        {"captureNamingState", captureNamingStateScript(captureOneBundle, value)},
        {"capture", captureScript(captureOneBundle, value)},
        {"lastCaptureWithCounter", lastCaptureWithCounterScript(captureOneBundle, value, value)},
        {"renameAndTagCapture", renameAndTagCaptureScript(captureOneBundle, rename, value)},
        {"documentFolders", documentFoldersScript(captureOneBundle, value)},
        {"activateDocument", activateDocumentScript(captureOneBundle, value)},
        {"showFolder", showFolderScript(value, captureOneBundle)},
        {"showFile", showFileScript(value, captureOneBundle)},
        {"beginLiveView", beginLiveViewScript(captureOneBundle, value)},
        {"restoreFocusAttributes", restoreFocusAttributesScript(captureOneBundle, value, focus)},
        {"albumDescriptors", albumDescriptorsScript(captureOneBundle, value)},
        {"albumImages", albumImagesScript(captureOneBundle, album)},
        {"guideSettings", guideSettingsScript(captureOneBundle, selection)},
        {"applyOverlay", applyOverlayScript(captureOneBundle, selection, true, false, value)},
        {"selectedVariantReference", selectedVariantReferenceScript(captureOneBundle, value)},
        {"applyStyleByName", applyStyleByNameScript(captureOneBundle, value, value)},
        {"copyStyleAdjustments", copyStyleAdjustmentsScript(captureOneBundle, value, value, value)},
        {"setNextCaptureStyle", setNextCaptureStyleScript(captureOneBundle, value, value)},
        {"prepareManagedRecipes", prepareManagedRecipesScript(captureOneBundle, value, value)},
        {"exportSelectionWithManagedRecipe",
         exportSelectionWithManagedRecipeScript(captureOneBundle, value, value, false, value)},
        {"registerCaptureDoneScript", registerCaptureDoneScriptScript(captureOneBundle, value)},
    };
    for (const auto& [name, script] : templates) {
        // Comparing with an empty list instead of asking for emptiness makes a failure print the
        // offsets of the breaks.
        EXPECT_EQ(lineBreaksInsideLiterals(script.text), std::vector<std::size_t>{}) << name;
        // The expected expression writes a carriage return as the word return, so a raw one
        // anywhere means that a value was inserted directly.
        EXPECT_EQ(script.text.find('\r'), std::string::npos) << name;
        // Without this check, a template that dropped the value altogether would pass the two
        // before it. It asks for one occurrence, not one per argument.
        EXPECT_NE(script.text.find(expression), std::string::npos) << name << "\n" << script.text;
    }
}

TEST(ScriptTests, RepliedValuesAreCleanedOfEverySeparator) {
    // Each separator becomes a single blank. In "a|||b" the first two bars are taken as the
    // separator and the third stays, giving "a |b". Line breaks and <<LUM_FIELD>> are not in the
    // camera set and stay as they are.
    const std::vector<EscapeCase> cases = {
        {"NIKON||3200||1/8000||22", "NIKON 3200 1/8000 22"},
        {"a\nb\rc\r\nd", "a\nb\rc\r\nd"},
        {"x<<LUM_FIELD>>y<<LUM_CAMERA_ITEM>>", "x<<LUM_FIELD>>y "},
        {"a|||b", "a |b"},
        {"plain | name", "plain | name"},
    };
    const auto& separators = scripts::replies::cameraReplySeparators();
    for (const auto& [raw, cleaned] : cases) {
        EXPECT_EQ(detail::cleanedReplyField(raw, separators), cleaned) << raw;
    }
    // The caller's list decides what is cleaned: here the linefeed is a separator and is replaced,
    // while the camera set above keeps it.
    EXPECT_EQ(detail::cleanedReplyField("Day\nOne<<LUM_ROW>>x", {"\n", "<<LUM_ROW>>"}),
              "Day One x");
    // Fields are cleaned before they are joined, so the one "||" left in the result is the real
    // boundary and splitting gives two fields again.
    EXPECT_EQ(detail::joinedCleanedReplyFields({"a||b", "c"}, "||", separators), "a b||c");
    // The same rule on the script side: the text built here calls the cleanField handler on each
    // variable before joining, so the script that uses it must define that handler.
    EXPECT_EQ(detail::cleanedFieldsJoined({"camID", "camName"}),
              "my cleanField(camID) & \"||\" & my cleanField(camName)");
}

}  // namespace
}  // namespace lumora
