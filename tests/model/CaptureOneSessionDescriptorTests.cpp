/*
 * Pins down how a Capture One session is named, identified and matched, and how albums and slot
 * assignments build on the same rules. Folder paths are standardized before they enter an identity
 * key or a comparison, so different spellings of one folder agree. Assignments are converted to
 * descriptors with blank fields replaced or dropped. The stored forms are checked for required
 * keys and for leaving out absent values.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "model/CaptureOneAlbumDescriptor.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/StoredJson.h"

namespace lumora {
namespace {

// Takes the folder as an optional because its absence changes both the identity key and the
// matching.
CaptureOneSessionDescriptor session(std::string id, std::optional<std::string> folder,
                                    std::string name = "Shoot.cosessiondb") {
    CaptureOneSessionDescriptor descriptor;
    descriptor.sessionID = std::move(id);
    descriptor.sessionName = std::move(name);
    descriptor.documentFolderPath = std::move(folder);
    return descriptor;
}

TEST(CaptureOneSessionDescriptor, DisplayNameDropsTheSessionExtension) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // The extension goes only from the end and in any letter case. What remains is trimmed again,
    // so "Shoot .cosessiondb" gives "Shoot", and a name with nothing left becomes "Untitled
    // Session".
    const Case cases[] = {
        {"  Shoot.COSESSIONDB ", "Shoot"},
        {"Shoot .cosessiondb", "Shoot"},
        {".cosessiondb", "Untitled Session"},
        {" \n", "Untitled Session"},
        {"Shoot.cosessiondb.backup", "Shoot.cosessiondb.backup"},
        {"\u00c9t\u00e9 Shoot.CoSessionDB", "\u00c9t\u00e9 Shoot"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(sessionDisplayName(name), expected) << name;
    }
}

TEST(CaptureOneSessionDescriptor, StandardizedPathResolvesDotsAndTrailingSlash) {
    EXPECT_EQ(standardizedPath("/Volumes/Studio/Shoot/"), "/Volumes/Studio/Shoot");
    EXPECT_EQ(standardizedPath("/Volumes/S/Capture/../Shoot"), "/Volumes/S/Shoot");
    EXPECT_EQ(standardizedPath("/Volumes/./S//Shoot"), "/Volumes/S/Shoot");
    EXPECT_EQ(standardizedPath("/"), "/");
    // A relative path is resolved against the current directory, so the expected value has to be
    // worked out at run time.
    EXPECT_EQ(standardizedPath("Shoot/"),
              (std::filesystem::current_path() / "Shoot").lexically_normal().string());
}

TEST(CaptureOneSessionDescriptor, IdentityKeyPrefersTheSessionFolder) {
    // The folder is standardized and loses its slash, but the name keeps its extension, unlike the
    // display name. Without a folder the key uses the session id and a different prefix, so the
    // two kinds cannot be mixed up.
    EXPECT_EQ(session("1", "/Volumes/Studio/Shoot/").identityKey(),
              "session:/Volumes/Studio/Shoot::Shoot.cosessiondb");
    EXPECT_EQ(session("7", std::nullopt, "Shoot").identityKey(), "document:7::Shoot");
}

TEST(CaptureOneSessionDescriptor, SameSessionByTrimmedIdOrStandardizedFolder) {
    struct Case {
        CaptureOneSessionDescriptor a;
        CaptureOneSessionDescriptor b;
        bool expected;
    };
    // Matching trimmed ids are enough even when the folders differ. Otherwise the folders decide:
    // "/Volumes/S/Capture/../Shoot" reduces to "/Volumes/S/Shoot" and matches. Blank ids or blank
    // folders are no evidence, so two empty ids with a blank folder on one side do not match.
    const Case cases[] = {
        {session("A1", "/Volumes/S/Shoot/"), session("B2", "/Volumes/S/Capture/../Shoot"), true},
        {session("A1", std::nullopt), session("B2", std::nullopt), false},
        {session(" X ", "/a"), session("X", "/b"), true},
        {session("", "/a"), session("", " /a "), true},
        {session("", "/a"), session("", "  "), false},
        {session("A1", "/a"), session("B2", "/b"), false},
    };
    for (const auto& [a, b, expected] : cases) {
        EXPECT_EQ(a.isSameSession(b), expected) << a.sessionID << " " << b.sessionID;
        // The relation has to give the same answer from either side.
        EXPECT_EQ(b.isSameSession(a), expected);
    }
}

TEST(CaptureOneSessionDescriptor, AssignmentBecomesATrimmedDescriptor) {
    CaptureOneSessionAssignment folderOnly;
    folderOnly.slot = 1;
    folderOnly.sessionName = "Shoot.cosessiondb";
    folderOnly.documentFolderPath = "  /Volumes/A/Shoot/ ";
    folderOnly.capturePath = " ";
    const auto fromFolder = folderOnly.sessionDescriptor();
    // With no session id set, the trimmed folder path stands in for it. Only the outer spaces go;
    // the trailing slash stays, as no standardizing happens here. The blank capture path becomes
    // absent.
    EXPECT_EQ(fromFolder.sessionID, "/Volumes/A/Shoot/");
    EXPECT_EQ(fromFolder.documentFolderPath, "/Volumes/A/Shoot/");
    EXPECT_EQ(fromFolder.sessionName, "Shoot.cosessiondb");
    EXPECT_FALSE(fromFolder.capturePath);

    CaptureOneSessionAssignment blank;
    blank.sessionID = "  ";
    blank.sessionName = "  ";
    blank.documentFolderPath = "  ";
    const auto fromBlank = blank.sessionDescriptor();
    // With neither an id nor a folder to use, the blank id is passed on untrimmed, while the name
    // gets its fallback and the folder becomes absent.
    EXPECT_EQ(fromBlank.sessionID, "  ");
    EXPECT_EQ(fromBlank.sessionName, "Untitled Session");
    EXPECT_FALSE(fromBlank.documentFolderPath);
}

TEST(CaptureOneSessionDescriptor, StoredFormsRequireTheirKeysAndOmitAbsentPaths) {
    // The unknown key "extra" is ignored, and a missing selectsPath reads as false.
    auto assignment = decodeStored<CaptureOneSessionAssignment>(
        R"({"slot":2,"sessionID":"d1","sessionName":"Shoot","capturePath":"/c","extra":1})");
    ASSERT_TRUE(assignment);
    EXPECT_FALSE(assignment->selectsPath);
    const Json written = *assignment;
    // False is left out when written, which still reads back as false and keeps the round trip
    // equal.
    EXPECT_FALSE(written.contains("selectsPath"));
    EXPECT_EQ(written.at("capturePath"), "/c");
    EXPECT_EQ(decodeStored<CaptureOneSessionAssignment>(written.dump()), assignment);

    EXPECT_FALSE(
        decodeStored<CaptureOneSessionAssignment>(R"({"sessionID":"d1","sessionName":"S"})"));
    EXPECT_FALSE(decodeStored<CaptureOneSessionDescriptor>(R"({"sessionID":"d1"})"));
    // Paths are optional, but one that is present with the wrong type rejects the record.
    EXPECT_FALSE(decodeStored<CaptureOneSessionDescriptor>(
        R"({"sessionID":"d1","sessionName":"S","outputPath":3})"));
}

TEST(CaptureOneAlbumDescriptor, IdentityAndSubtitle) {
    CaptureOneAlbumDescriptor album;
    // Both halves of the id have a fallback: the document name when there is no document id, and
    // the album path when the album id is blank. Once real ids are set they win, trimmed to
    // "doc-1::a-9".
    album.documentName = "Shoot";
    album.albumID = " ";
    album.albumPath = "Favorites/Client";
    album.albumName = "Client";
    EXPECT_EQ(album.id(), "Shoot::Favorites/Client");
    album.documentID = " doc-1 ";
    album.albumID = "a-9";
    EXPECT_EQ(album.id(), "doc-1::a-9");

    album.documentName = "Shoot.cosessiondb";
    // One is the sole singular count; zero takes the plural. The subtitle uses the session's
    // display name, so the extension is dropped and an empty name falls back.
    album.variantCount = 1;
    EXPECT_EQ(album.subtitle(), "Shoot \u2022 1 image");
    album.variantCount = 0;
    EXPECT_EQ(album.subtitle(), "Shoot \u2022 0 images");
    album.documentName = "";
    album.variantCount = 12;
    EXPECT_EQ(album.subtitle(), "Untitled Session \u2022 12 images");

    EXPECT_EQ(decodeStored<CaptureOneAlbumDescriptor>(encodeStoredValue(album)), album);
    Json missing = album;
    missing.erase("variantCount");
    EXPECT_FALSE(decodeStored<CaptureOneAlbumDescriptor>(missing.dump()));
}

}  // namespace
}  // namespace lumora
