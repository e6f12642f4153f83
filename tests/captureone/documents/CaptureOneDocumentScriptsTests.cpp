/*
 * Checks the AppleScript that the document script builders produce, without running it. A builder
 * returns a Script holding its template name, the rendered text and named arguments, which the
 * tests read back with textArgument. Some texts are compared with a literal written out here,
 * others go through expectGoldenScript under the template's name. An argument keeps the plain
 * value while the text carries the escaped one, so inputs with quotes or backslashes exercise both
 * sides.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/GoldenScript.h"
#include "captureone/documents/CaptureOneDocumentScripts.h"

namespace lumora {
namespace {

using testing::captureOneBundle;

TEST(CaptureOneDocumentScriptsTests, ApplicationName) {
    const Script script = scripts::applicationNameScript(captureOneBundle);
    EXPECT_EQ(script.templateName, "applicationName");
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    return name\n"
              "end tell");
}

TEST(CaptureOneDocumentScriptsTests, CurrentDocumentName) {
    const Script script = scripts::currentDocumentNameScript(captureOneBundle);
    EXPECT_EQ(script.templateName, "currentDocumentName");
    EXPECT_EQ(script.textArgument("bundleIdentifier"), std::string(captureOneBundle));
    // Having no open document and failing inside the try block return the same text, so a reader
    // of the reply cannot tell the two apart.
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

TEST(CaptureOneDocumentScriptsTests, DocumentFoldersOfANamedDocument) {
    const Script script =
        scripts::documentFoldersScript(captureOneBundle, std::string("DOC-\"7\""));
    EXPECT_EQ(script.templateName, "documentFolders");
    // The argument keeps its bare quotes, because escaping belongs to the rendered text alone.
    EXPECT_EQ(script.textArgument("documentID"), "DOC-\"7\"");
    testing::expectGoldenScript("documentFolders", script.text);
}

TEST(CaptureOneDocumentScriptsTests, DocumentFoldersOfTheCurrentDocument) {
    const Script script = scripts::documentFoldersScript(captureOneBundle, std::nullopt);
    // Without an identifier the argument is absent, and the script must take the current document
    // instead of looking one up by id. The newlines in the search pin the whole line, indentation
    // included.
    EXPECT_FALSE(script.textArgument("documentID"));
    EXPECT_NE(script.text.find("\n    set docRef to current document\n"), std::string::npos);
    EXPECT_EQ(script.text.find("first document whose id"), std::string::npos);
}

TEST(CaptureOneDocumentScriptsTests, ActivateDocument) {
    const Script script = scripts::activateDocumentScript(captureOneBundle, "DOC-1");
    EXPECT_EQ(script.templateName, "activateDocument");
    EXPECT_EQ(script.textArgument("documentID"), "DOC-1");
    testing::expectGoldenScript("activateDocument", script.text);
}

TEST(CaptureOneDocumentScriptsTests, ShowFolderStandardizesAndEscapesThePath) {
    const Script script =
        scripts::showFolderScript("/Shoots/Day \"1\"/./Capture/../Back\\slash/", captureOneBundle);
    EXPECT_EQ(script.templateName, "showFolder");
    // Standardizing drops the "." step, cancels "Capture" against ".." and removes the trailing
    // slash. The quotes and the backslash stay unescaped here and gain their backslashes only in
    // the text below.
    EXPECT_EQ(script.textArgument("folderPath"), "/Shoots/Day \"1\"/Back\\slash");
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

TEST(CaptureOneDocumentScriptsTests, ShowFile) {
    const Script script =
        scripts::showFileScript("/Shoots/Day 1/Capture/A\"1.cr3", captureOneBundle);
    EXPECT_EQ(script.templateName, "showFile");
    EXPECT_EQ(script.textArgument("filePath"), "/Shoots/Day 1/Capture/A\"1.cr3");
    // The folder is derived from the file path by cutting off its last component and the slash
    // before it.
    EXPECT_EQ(script.textArgument("folderPath"), "/Shoots/Day 1/Capture");
    testing::expectGoldenScript("showFile", script.text);
}

}  // namespace
}  // namespace lumora
