#include <gtest/gtest.h>

#include "references/DroppedFileURL.h"

namespace lumora {
namespace {

TEST(DroppedFileURLTests, OnlyLocalFileURLsNameAFile) {
    const std::vector<std::pair<std::string, std::optional<std::filesystem::path>>> cases = {
        {"file:///home/studio/brief.pdf", "/home/studio/brief.pdf"},
        {"FILE://localhost/home/studio/Call%20Sheet.pdf", "/home/studio/Call Sheet.pdf"},
        {"file:///home/studio/Z%C3%BCrich.pdf", "/home/studio/Zürich.pdf"},
        {"file:///home/studio/a.pdf#page=2", "/home/studio/a.pdf"},
        {"https://example.com/home/studio/brief.pdf", std::nullopt},
        {"http://localhost/home/studio/brief.pdf", std::nullopt},
        {"file://fileserver/share/brief.pdf", std::nullopt},
        {"/home/studio/brief.pdf", std::nullopt},
        {"file:relative.pdf", std::nullopt},
        {"file:///home/studio/bad%2", std::nullopt},
        {"file:///home/studio/nul%00.pdf", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(droppedFileURL(text), expected) << text;
    }
}

}  // namespace
}  // namespace lumora
