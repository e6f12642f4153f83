/*
 * Checks how something dropped on the window becomes a usable path: an item becomes URL text, URL
 * text becomes a local file path, and a URL can be narrowed to a folder that exists. Each test
 * walks a table in which nullopt means the drop is refused. The folder test alone needs real files
 * on disk.
 */
#include <gtest/gtest.h>

#include "references/DroppedFileURL.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

// The scheme matches in any letter case, the host may be empty or localhost, escapes are decoded
// and a fragment is dropped: "Call%20Sheet.pdf" comes out as "Call Sheet.pdf", and "a.pdf#page=2"
// as "a.pdf". A broken escape or an escaped NUL refuses the whole URL instead of giving a
// shortened path.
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

TEST(DroppedFileURLTests, DroppedItemsBecomeURLTextByTheTargetsTextRule) {
    using Kind = DroppedItem::Kind;
    using Rule = DroppedTextRule;
    // One item with the result expected under each rule, the fields bearing the rules' names. The
    // rules differ for plain text alone; URL and data items give the same under both.
    struct Case {
        std::optional<DroppedItem> item;
        std::optional<std::string> absolutePath;
        std::optional<std::string> trimmedPath;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt},
        {DroppedItem{Kind::url, "file:///tmp/a.scpt"}, "file:///tmp/a.scpt", "file:///tmp/a.scpt"},
        {DroppedItem{Kind::url, "https://example.com/a"}, "https://example.com/a",
         "https://example.com/a"},
        {DroppedItem{Kind::data, "file:///tmp/b.scpt"}, "file:///tmp/b.scpt", "file:///tmp/b.scpt"},
        {DroppedItem{Kind::data, std::string("\xff\xfe", 2)}, std::nullopt, std::nullopt},
        {DroppedItem{Kind::data, "\x01\x02"}, std::nullopt, std::nullopt},
        {DroppedItem{Kind::text, "ftp://host/c.scpt"}, "ftp://host/c.scpt", "ftp://host/c.scpt"},
        {DroppedItem{Kind::text, "/tmp/My Script.scpt"}, "file:///tmp/My%20Script.scpt",
         "file:///tmp/My%20Script.scpt"},
        // Only the folder targets trim a dropped text.
        {DroppedItem{Kind::text, " /tmp/Shoot\n"}, std::nullopt, "file:///tmp/Shoot"},
        {DroppedItem{Kind::text, "  file:///tmp/Shoot "}, std::nullopt, "file:///tmp/Shoot"},
        // The folder rule's URL of a relative path has a host, so it names no local file.
        {DroppedItem{Kind::text, "relative/d.scpt"}, std::nullopt, "file://relative/d.scpt"},
        {DroppedItem{Kind::text, "   "}, std::nullopt, std::nullopt},
        {DroppedItem{Kind::other, "file:///tmp/e.scpt"}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto name = c.item ? c.item->value : "none";
        EXPECT_EQ(droppedItemURL(c.item, Rule::absolutePath), c.absolutePath) << name;
        EXPECT_EQ(droppedItemURL(c.item, Rule::trimmedPath), c.trimmedPath) << name;
    }
}

TEST(DroppedFileURLTests, OnlyALocalFolderIsADroppedFolder) {
    testing::TemporaryDirectory folder;
    // The space in the name makes the URL and the path differ, so a result that was not decoded
    // would fail the comparison.
    const auto shoot = folder / "My Shoot";
    std::filesystem::create_directories(shoot);
    testing::writeFile(folder / "photo.CR3", "x");
    const auto path = shoot.string();
    // Only the last part is escaped by hand. The rows built on it show that a trailing slash and a
    // ".." step still give the plain path, while "-gone" is a well-formed URL refused because no
    // such folder exists.
    const auto url = "file://" + folder.path().string() + "/My%20Shoot";
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {url, path},
        {url + "/", path},
        {url + "/../My%20Shoot", path},
        {"file://localhost" + path, path},
        {"file://" + (folder / "photo.CR3").string(), std::nullopt},
        {url + "-gone", std::nullopt},
        // A web link whose path names the folder names no local folder.
        {"https://example.com" + path, std::nullopt},
        {"file://server" + path, std::nullopt},
        {path, std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(droppedFolderPath(text), expected) << text;
    }
}

}  // namespace
}  // namespace lumora
