/*
 * Checks that the file name's extension, read without regard to case, decides whether a reference
 * file opens in its default application or is shown in the file manager.
 */
#include <gtest/gtest.h>

#include "references/ReferenceFileOpening.h"

namespace lumora {
namespace {

// Revealing is the fallback for scripts, launchers, web pages and names without an extension such
// as tool.
TEST(ReferenceFileOpeningTests, DocumentsAndViewableFilesOpenEverythingElseIsRevealed) {
    using enum ReferenceFileOpening;
    const std::vector<std::pair<std::string, ReferenceFileOpening>> cases = {
        {"brief.pdf", defaultApplication},       {"plan.DOCX", defaultApplication},
        {"budget.xlsb", defaultApplication},     {"crew.tsv", defaultApplication},
        {"frame.PNG", defaultApplication},       {"look.jpeg", defaultApplication},
        {"notes.txt", defaultApplication},       {"run.sh", revealInFileManager},
        {"tool", revealInFileManager},           {"app.desktop", revealInFileManager},
        {"setup.AppImage", revealInFileManager}, {"page.html", revealInFileManager},
        {"macro.py", revealInFileManager},
    };
    for (const auto& [name, expected] : cases) {
        // No file is created, so the answer has to come from the path alone.
        EXPECT_EQ(referenceFileOpening(std::filesystem::path("/library") / name), expected) << name;
    }
}

}  // namespace
}  // namespace lumora
