#include <gtest/gtest.h>

#include "captureone/runner/Script.h"

namespace lumora {
namespace {

struct EscapeCase {
    std::string raw;
    std::string escaped;
};

TEST(ScriptTests, EscapingDoublesBackslashesBeforeQuotingQuotes) {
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
    EXPECT_EQ(documentReferenceScript(std::string(" \tDOC\"1\\x\n"), "return \"NO_DOCUMENT\""),
              "set docRef to missing value\n"
              "try\n"
              "    set docRef to first document whose id is \"DOC\\\"1\\\\x\"\n"
              "on error\n"
              "    return \"NO_DOCUMENT\"\n"
              "end try");
}

TEST(ScriptTests, DocumentReferenceWithoutIdentifierBindsTheCurrentDocument) {
    for (const auto& documentID : {std::optional<std::string>(), std::optional<std::string>(""),
                                   std::optional<std::string>(" \n\t ")}) {
        EXPECT_EQ(documentReferenceScript(documentID, "return false"),
                  "set docRef to current document");
    }
}

TEST(ScriptTests, TheApplicationIsAddressedByItsEscapedBundleIdentifier) {
    EXPECT_EQ(tellApplicationLine("com.captureone.captureone16"),
              "tell application id \"com.captureone.captureone16\"");
    EXPECT_EQ(tellApplicationLine("com.captureone.x\" to quit\\"),
              "tell application id \"com.captureone.x\\\" to quit\\\\\"");
}

TEST(ScriptTests, IndentingLeavesEmptyLinesEmpty) {
    EXPECT_EQ(indentedScriptLines("a\n\n    b"), "    a\n\n        b");
}

}  // namespace
}  // namespace lumora
