/*
 * Checks the AppleScript text that names, inspects and activates Capture One documents and shows
 * folders or files in them. A test calls one builder and compares the template name, the recorded
 * arguments and usually the complete script. Arguments hold plain values, while the same values
 * appear in the text as escaped AppleScript literals. The scripts differ in how they report
 * trouble: some return an empty string or false, some raise an error, and the browsing ones return
 * text starting with "ERROR:".
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneDocumentScripts.h"

namespace lumora {
namespace {

constexpr std::string_view bundle = "com.captureone.captureone16";

// The smallest script: it asks for the application's own name and needs no open document, so there
// is no document count check.
TEST(CaptureOneDocumentScriptsTests, ApplicationName) {
    const Script script = scripts::applicationNameScript(bundle);
    EXPECT_EQ(script.templateName, "applicationName");
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    return name\n"
              "end tell");
}

// An empty string is the reply both when no document is open and when reading the name fails, so a
// caller cannot tell these two apart from the reply.
TEST(CaptureOneDocumentScriptsTests, CurrentDocumentName) {
    const Script script = scripts::currentDocumentNameScript(bundle);
    EXPECT_EQ(script.templateName, "currentDocumentName");
    EXPECT_EQ(script.textArgument("bundleIdentifier"), std::string(bundle));
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    if (count of documents) is 0 then return \"\"\n"
              "\n"
              "    try\n"
              "        return (name of current document) as string\n"
              "    on error\n"
              "        return \"\"\n"
              "    end try\n"
              "end tell");
}

// The document id contains quotes on purpose. The recorded argument must keep DOC-"7" as given,
// while the script needs a backslash before each inner quote to remain valid.
TEST(CaptureOneDocumentScriptsTests, DocumentFoldersOfANamedDocument) {
    const Script script = scripts::documentFoldersScript(bundle, std::string("DOC-\"7\""));
    EXPECT_EQ(script.templateName, "documentFolders");
    EXPECT_EQ(script.textArgument("documentID"), "DOC-\"7\"");
    // The paths start out empty and are read in separate try blocks, so one unavailable folder
    // leaves an empty field without losing the others. The reply then still has five fields with
    // four tabs between them. A missing document raises an error instead, which keeps it distinct
    // from a document whose folders are unknown.
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    if (count of documents) is 0 then error \"No Capture One document is open\"\n"
              "    set docRef to missing value\n"
              "    try\n"
              "        set docRef to first document whose id is \"DOC-\\\"7\\\"\"\n"
              "    on error\n"
              "        error \"Capture One document is not open\"\n"
              "    end try\n"
              "    set docName to name of docRef as text\n"
              "    set docPath to \"\"\n"
              "    set capPath to \"\"\n"
              "    set selPath to \"\"\n"
              "    set outPath to \"\"\n"
              "    try\n"
              "        set docPath to POSIX path of (folder of docRef as alias)\n"
              "    end try\n"
              "    try\n"
              "        set capPath to POSIX path of (captures of docRef as alias)\n"
              "    end try\n"
              "    try\n"
              "        set selPath to POSIX path of (selects of docRef as alias)\n"
              "    end try\n"
              "    try\n"
              "        set outPath to POSIX path of (output of docRef as alias)\n"
              "    end try\n"
              "    return docName & tab & docPath & tab & capPath & tab & selPath & tab & "
              "outPath\n"
              "end tell");
}

// Without an id the script must not search by id, and no documentID argument is recorded.
TEST(CaptureOneDocumentScriptsTests, DocumentFoldersOfTheCurrentDocument) {
    const Script script = scripts::documentFoldersScript(bundle, std::nullopt);
    EXPECT_FALSE(script.textArgument("documentID"));
    // The line breaks and four spaces in the searched text make this a whole line at the outer
    // level of the tell block, not a fragment of a longer statement.
    EXPECT_NE(script.text.find("\n    set docRef to current document\n"), std::string::npos);
    EXPECT_EQ(script.text.find("first document whose id"), std::string::npos);
}

// A document that is already current returns true at once, leaving its window alone. Otherwise two
// ways of bringing it forward are tried, and the result comes from comparing ids afterwards.
TEST(CaptureOneDocumentScriptsTests, ActivateDocument) {
    const Script script = scripts::activateDocumentScript(bundle, "DOC-1");
    EXPECT_EQ(script.templateName, "activateDocument");
    EXPECT_EQ(script.textArgument("documentID"), "DOC-1");
    // Errors from setting the current document or the window index are swallowed, because neither
    // step decides the outcome. Only the last comparison does, so the script returns true if
    // either attempt made the document current.
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    if (count of documents) is 0 then return false\n"
              "    set docRef to missing value\n"
              "    try\n"
              "        set docRef to first document whose id is \"DOC-1\"\n"
              "    on error\n"
              "        return false\n"
              "    end try\n"
              "    try\n"
              "        if (id of current document) is (id of docRef) then return true\n"
              "    end try\n"
              "    try\n"
              "        set current document to docRef\n"
              "    end try\n"
              "    try\n"
              "        set index of document window of docRef to 1\n"
              "    end try\n"
              "    return (id of current document) is (id of docRef)\n"
              "end tell");
}

// The path is tidied before it is used: "." is dropped, "Capture/.." cancels out and the final
// slash goes. What is left is /Shoots/Day "1"/Back\slash, where the backslash is an ordinary
// character of a folder name and not a separator.
TEST(CaptureOneDocumentScriptsTests, ShowFolderStandardizesAndEscapesThePath) {
    const Script script =
        scripts::showFolderScript("/Shoots/Day \"1\"/./Capture/../Back\\slash/", bundle);
    EXPECT_EQ(script.templateName, "showFolder");
    EXPECT_EQ(script.textArgument("folderPath"), "/Shoots/Day \"1\"/Back\\slash");
    // Escaping comes after the tidying and doubles the backslash as well as marking the quotes.
    // The C++ literal escapes both once more, so four backslashes here are two in the script and
    // one in the path.
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    activate\n"
              "    if (count of documents) is 0 then return \"ERROR:NO_DOCUMENT\"\n"
              "    try\n"
              "        set docRef to current document\n"
              "        browse docRef to path \"/Shoots/Day \\\"1\\\"/Back\\\\slash\"\n"
              "        return \"OK\"\n"
              "    on error errMsg\n"
              "        return \"ERROR:\" & errMsg\n"
              "    end try\n"
              "end tell");
}

// Showing a file means browsing to its folder, finding the image with that path and selecting its
// first variant.
TEST(CaptureOneDocumentScriptsTests, ShowFile) {
    const Script script = scripts::showFileScript("/Shoots/Day 1/Capture/A\"1.cr3", bundle);
    EXPECT_EQ(script.templateName, "showFile");
    EXPECT_EQ(script.textArgument("filePath"), "/Shoots/Day 1/Capture/A\"1.cr3");
    // The folder is derived from the file path by removing the last component, so the caller
    // supplies only the file.
    EXPECT_EQ(script.textArgument("folderPath"), "/Shoots/Day 1/Capture");
    // The path property is tried first, and the POSIX path of the file is read only if that did
    // not match, which covers images whose first reading is empty or in another form. The loop
    // ends at the first match. A failing "show" is ignored since the variant is already selected,
    // whereas a file that is not found gives an error reply.
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    activate\n"
              "    if (count of documents) is 0 then return \"ERROR:NO_DOCUMENT\"\n"
              "    try\n"
              "        set docRef to current document\n"
              "        browse docRef to path \"/Shoots/Day 1/Capture\"\n"
              "        delay 0.25\n"
              "        set targetVariant to missing value\n"
              "        repeat with imageRef in images of docRef\n"
              "            set imagePath to \"\"\n"
              "            try\n"
              "                set imagePath to path of imageRef as text\n"
              "            end try\n"
              "            if imagePath is not \"/Shoots/Day 1/Capture/A\\\"1.cr3\" then\n"
              "                try\n"
              "                    set imagePath to POSIX path of (file of imageRef)\n"
              "                end try\n"
              "            end if\n"
              "            try\n"
              "                if imagePath is \"/Shoots/Day 1/Capture/A\\\"1.cr3\" then\n"
              "                    set targetVariant to variant 1 of imageRef\n"
              "                    exit repeat\n"
              "                end if\n"
              "            end try\n"
              "        end repeat\n"
              "        if targetVariant is missing value then return \"ERROR:File was not found "
              "in the current Capture One collection\"\n"
              "        select docRef variant targetVariant\n"
              "        try\n"
              "            show targetVariant\n"
              "        end try\n"
              "        return \"OK\"\n"
              "    on error errMsg\n"
              "        return \"ERROR:\" & errMsg\n"
              "    end try\n"
              "end tell");
}

}  // namespace
}  // namespace lumora
