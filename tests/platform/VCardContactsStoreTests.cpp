/*
 * Checks the vCard text written for contacts and the store that saves it as files. One golden card
 * fixes the exact bytes; the other text tests send vCardText's output through readCards, a small
 * reader that undoes folding and escaping, so they show what an address book would get back. The
 * store tests work in temporary folders with a test clock, and a save follows requestAccess, which
 * makes the folder. They cover file names, permissions, the folder's displayed name and failures.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "platform/linux/VCardContactsStore.h"
#include "platform/linux/VCardText.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"
#include "support/Unprivileged.h"

namespace lumora::platform {
namespace {

using testing::readFile;
using testing::TemporaryDirectory;

// What an address book reads back: unfolded lines, property names with their parameters, and
// values split at unescaped semicolons and unescaped.
using ReadCard = std::multimap<std::string, std::vector<std::string>>;

// Works in two passes: the first joins folded lines, the second splits the result into lines and
// values. Unfolding has to come first, because a fold may fall inside an escape pair or a property
// name.
std::vector<ReadCard> readCards(const std::string& text) {
    std::string unfolded;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text.compare(index, 3, "\r\n ") == 0) {
            // Together with the loop's own step this skips three octets, the line break and the
            // space after it: in "ab\r\n cd" the index goes from 2 to 4, then to 5, the "c".
            index += 2;
            continue;
        }
        unfolded += text[index];
    }
    std::vector<ReadCard> cards;
    std::size_t start = 0;
    while (start < unfolded.size()) {
        const std::size_t end = unfolded.find("\r\n", start);
        const std::string line = unfolded.substr(start, end - start);
        // A last line without a line break is still read: substr stops at the end of the text, and
        // start moves there to end the loop.
        start = end == std::string::npos ? unfolded.size() : end + 2;
        const std::size_t colon = line.find(':');
        const std::string name = line.substr(0, colon);
        // Starts with one empty value, so "ORG:" reads as one empty text and "N:Doe;Jane;;;" as
        // five values, the last three empty.
        std::vector<std::string> values(1);
        for (std::size_t index = colon + 1; index < line.size(); ++index) {
            // The escaped character is consumed here, so "\;" never reaches the branch that splits
            // values. A lone backslash at the end of a line is kept as it is.
            if (line[index] == '\\' && index + 1 < line.size()) {
                const char escaped = line[++index];
                values.back() += escaped == 'n' ? '\n' : escaped;
            } else if (line[index] == ';') {
                values.emplace_back();
            } else {
                values.back() += line[index];
            }
        }
        if (name == "BEGIN") {
            // Only BEGIN opens a card. An END or BEGIN that leaked out of a value would therefore
            // change the number of cards or the values the tests compare.
            cards.emplace_back();
        } else if (name != "END" && !cards.empty()) {
            cards.back().emplace(name, values);
        }
    }
    return cards;
}

TEST(VCardTextTest, WritesTheGoldenCard) {
    // The second contact shows the gaps: without a given name FN has no leading space, ORG is
    // written even when empty, and TEL and EMAIL are left out when there are none. N has five
    // parts in both cards.
    const std::string text = vCardText({
        {"Jane", "Doe", "Line Producer", {"555-123-4567", "+1 555 987 6543"}, {"jane@example.com"}},
        {"", "Avery Jr.", "", {}, {}},
    });
    EXPECT_EQ(text,
              "BEGIN:VCARD\r\n"
              "VERSION:3.0\r\n"
              "N:Doe;Jane;;;\r\n"
              "FN:Jane Doe\r\n"
              "ORG:Line Producer\r\n"
              "TEL;TYPE=CELL:555-123-4567\r\n"
              "TEL;TYPE=CELL:+1 555 987 6543\r\n"
              "EMAIL;TYPE=WORK:jane@example.com\r\n"
              "END:VCARD\r\n"
              "BEGIN:VCARD\r\n"
              "VERSION:3.0\r\n"
              "N:Avery Jr.;;;;\r\n"
              "FN:Avery Jr.\r\n"
              "ORG:\r\n"
              "END:VCARD\r\n");
}

TEST(VCardTextTest, ValuesThatLookLikeSyntaxReadBackUnchangedAsOneContact) {
    // Each field holds characters that would end a value, a line or the card if written raw. The
    // line breaks come in three forms: CRLF, LF and a lone CR.
    const NewContact contact{"Jane; Q, \\X",
                             "Doe\r\nEND:VCARD\nBEGIN:VCARD",
                             "A;B,C\\D",
                             {"555-123-4567\nTEL:1"},
                             {"jane@example.com\rEMAIL:x@y.io"}};

    const auto cards = readCards(vCardText({contact}));

    // Stops the test on a wrong count, since front() needs a card.
    ASSERT_EQ(cards.size(), 1u);
    const ReadCard& card = cards.front();
    // N puts the family name first. The CRLF in it reads back as one "\n", as does the lone CR in
    // the e-mail address below, so line breaks are unified and not just escaped.
    EXPECT_EQ(card.find("N")->second, (std::vector<std::string>{"Doe\nEND:VCARD\nBEGIN:VCARD",
                                                                "Jane; Q, \\X", "", "", ""}));
    EXPECT_EQ(card.find("ORG")->second, (std::vector<std::string>{"A;B,C\\D"}));
    // A raw line break in the number would have started a second TEL property.
    EXPECT_EQ(card.count("TEL;TYPE=CELL"), 1u);
    EXPECT_EQ(card.find("TEL;TYPE=CELL")->second,
              (std::vector<std::string>{"555-123-4567\nTEL:1"}));
    EXPECT_EQ(card.count("EMAIL;TYPE=WORK"), 1u);
    EXPECT_EQ(card.find("EMAIL;TYPE=WORK")->second,
              (std::vector<std::string>{"jane@example.com\nEMAIL:x@y.io"}));
}

// Gives the lines as stored, with folds left in, so that their lengths can be measured. The text
// must end with a line break, because the search result is used unchecked.
std::vector<std::string> cardLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int index = 0; index < count; ++index) {
        text += piece;
    }
    return text;
}

TEST(VCardTextTest, FoldsLinesAt75OctetsWithoutSplittingACharacter) {
    // Two, three and four octets a character, so that the fold meets each position in one.
    for (const auto* character : {"\u00E9", "\u20AC", "\U0001F600"}) {
        // Sixty characters make 120, 180 or 240 octets, so the name has to be folded in each
        // round.
        const std::string longName = repeated(character, 60);
        const std::string text = vCardText({{longName, "Doe", "", {}, {}}});
        for (const std::string& line : cardLines(text)) {
            // The size leaves out the line break but counts the space that opens a continuation
            // line.
            EXPECT_LE(line.size(), 75u) << line;
            // No line starts inside a character (a continuation line starts with its space).
            EXPECT_NE(static_cast<unsigned char>(line.front()) & 0xC0, 0x80u) << line;
        }
        // Reading the name back shows that the folds neither dropped nor added an octet.
        EXPECT_EQ(readCards(text).front().find("FN")->second,
                  (std::vector<std::string>{longName + " Doe"}));
    }
}

TEST(VCardTextTest, StrayContinuationBytesAreFoldedAndKept) {
    // 74 or more of them once left the fold nowhere to cut, and it never ended.
    const std::string stray = repeated("\x80", 300);
    // Each of these bytes looks like the inside of a character, so no cut falls on a character's
    // start. The FN line has 3 + 300 + 4 = 307 octets and needs at least five lines.
    const std::string text = vCardText({{stray, "Doe", "", {}, {}}});
    for (const std::string& line : cardLines(text)) {
        EXPECT_LE(line.size(), 75u);
    }
    EXPECT_EQ(readCards(text).front().find("FN")->second,
              (std::vector<std::string>{stray + " Doe"}));
}

TEST(VCardContactsStoreTest, SavesEachImportAsOneFileInAPrivateFolder) {
    TemporaryDirectory home;
    TestClock clock;
    VCardContactsStore store(home / "share/Lumora Contacts", clock);

    // The folder and its parent "share" do not exist yet; asking for access has to create both.
    ASSERT_EQ(store.requestAccess(), true);
    struct stat status {};
    ASSERT_EQ(::stat(store.folder().c_str(), &status), 0);
    // The mask drops the file type bits. What remains must give the owner full access and nobody
    // else any.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    ASSERT_TRUE(store.save({{"Jane", "Doe", "", {}, {}}}).has_value());
    ASSERT_TRUE(store.save({{"Sam", "Poe", "", {}, {}}, {"Kim", "Day", "", {}, {}}}).has_value());

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(store.folder())) {
        files.push_back(entry.path());
    }
    // Both saves fall in one second of the clock: the second takes a free name.
    std::ranges::sort(files, std::greater<>());
    // In descending order "X.vcf" comes before "X 2.vcf", because a full stop sorts after a space.
    // files[0] is therefore the first save.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].filename().string().starts_with("Lumora Contacts ")) << files[0];
    EXPECT_EQ(files[1].filename().string(), files[0].stem().string() + " 2.vcf");
    // One card here and two in the next file show that the second save neither overwrote nor
    // extended the first.
    EXPECT_EQ(readCards(readFile(files[0])).size(), 1u);
    EXPECT_EQ(readCards(readFile(files[1])).size(), 2u);
}

TEST(VCardContactsStoreTest, NamesItsFolderWithTheHomeFolderShownAsTilde) {
    TestClock clock;
    // The home folder must match whole path parts: "/home/ana" is no parent of "/home/anastasia".
    // A closing slash on it makes no difference, and an empty one leaves the path in full.
    const struct {
        const char* folder;
        const char* home;
        const char* name;
    } cases[] = {
        {"/home/ana/.local/share/Lumora Contacts", "/home/ana", "~/.local/share/Lumora Contacts"},
        {"/home/ana/.local/share/Lumora Contacts", "/home/ana/", "~/.local/share/Lumora Contacts"},
        {"/data/share/Lumora Contacts", "/home/ana", "/data/share/Lumora Contacts"},
        {"/home/anastasia/Lumora Contacts", "/home/ana", "/home/anastasia/Lumora Contacts"},
        {"/home/ana/Lumora Contacts", "", "/home/ana/Lumora Contacts"},
    };
    for (const auto& [folder, home, name] : cases) {
        EXPECT_EQ(VCardContactsStore(folder, clock, home).destinationName(), name)
            << folder << " in " << home;
    }
}

TEST(VCardContactsStoreTest, RefusesAccessWhereNoFolderCanBeWritten) {
    TemporaryDirectory home;
    TestClock clock;
    // A regular file stands where the parent folder should be, so creating the folder fails for
    // any user, even root.
    testing::writeFile(home / "file", "");
    EXPECT_EQ(VCardContactsStore(home / "file/contacts", clock).requestAccess(), false);

    std::filesystem::create_directory(home / "locked");
    testing::ReadOnlyFolder locked(home / "locked");
    // Root may write to a read-only folder, so this check has to run as an ordinary user. The
    // lambda returns its verdict as a value, and the expectation is made outside it.
    const auto outcome = testing::asUnprivilegedUser([&]() -> std::expected<void, std::string> {
        VCardContactsStore store(home / "locked", clock);
        if (store.requestAccess() != false) {
            return std::unexpected("access granted to a read-only folder");
        }
        return {};
    });
    EXPECT_TRUE(outcome.has_value()) << outcome.error();
}

TEST(VCardContactsStoreTest, AFailedSaveLeavesNoFile) {
    TemporaryDirectory home;
    TestClock clock;
    VCardContactsStore store(home / "contacts", clock);
    ASSERT_EQ(store.requestAccess(), true);
    // The folder disappears after access was granted, so the save itself meets the error. It must
    // report it and not bring the folder back.
    std::filesystem::remove(home / "contacts");

    const auto saved = store.save({{"Jane", "Doe", "", {}, {}}});

    ASSERT_FALSE(saved.has_value());
    EXPECT_NE(saved.error().find("could not be saved"), std::string::npos) << saved.error();
    EXPECT_FALSE(std::filesystem::exists(home / "contacts"));
}

}  // namespace
}  // namespace lumora::platform
