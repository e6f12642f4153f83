/*
 * Drives the contact importer against a fake contacts store that counts access requests and
 * records successful saves. An import drops the unselected candidates, fails if none are left,
 * asks for access and then saves the rest in one call. It returns the number of contacts added or
 * an error message. Splitting a full name into given and family parts is checked separately, as it
 * needs no store.
 */
#include <gtest/gtest.h>

#include "references/contacts/CallSheetContactImporter.h"
#include "support/FakeContactsStore.h"

namespace lumora::references {
namespace {

using platform::FakeContactsStore;

// The selected flag comes before the lists here so that short calls can leave the lists out, but
// it is last in the candidate itself; the braces below follow the candidate's order.
CallSheetContactCandidate importedCandidate(std::string name, std::string position,
                                            bool selected = true,
                                            std::vector<std::string> phones = {},
                                            std::vector<std::string> emails = {}) {
    return {Uuid::random(),    std::move(name),   std::move(position),
            std::move(phones), std::move(emails), selected};
}

// Without a comma the last word is the family name, so "Mary Ann de la Cruz" gives "Mary Ann de
// la" and "Cruz". A suffix such as III or jr pulls the word before it along, which leaves "Avery
// Jr." with no given name. With a comma the first piece is the family name and the later pieces
// join: "Smith, John, Jr." gives "John Jr." and "Smith".
TEST(CallSheetContactImporterTest, SplitContactName) {
    const struct {
        const char* fullName;
        ContactName expected;
    } cases[] = {
        {"Jane Doe", {"Jane", "Doe"}},
        {"  Mary  Ann\n de la Cruz ", {"Mary Ann de la", "Cruz"}},
        {"Doe, Jane", {"Jane", "Doe"}},
        {"Smith, John Paul", {"John Paul", "Smith"}},
        {"Smith, John, Jr.", {"John Jr.", "Smith"}},
        // One piece after the comma split: the words decide, comma included.
        {"Doe,", {"Doe,", ""}},
        {"Jane Doe,", {"Jane", "Doe,"}},
        {"Cher", {"Cher", ""}},
        {"John Smith III", {"John", "Smith III"}},
        {"Sam Poe jr", {"Sam", "Poe jr"}},
        {"Avery Jr.", {"", "Avery Jr."}},
        {"", {"", ""}},
        {" \t\n", {"", ""}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(CallSheetContactImporter::splitContactName(item.fullName), item.expected)
            << item.fullName;
    }
}

TEST(CallSheetContactImporterTest, BuildsOneContactPerSelectedCandidateInOrder) {
    FakeContactsStore store;
    CallSheetContactImporter importer(store);

    const auto added = importer.importSelectedContacts({
        importedCandidate("Jane Doe", "Director   of\nPhotography", true,
                          {"555-123-4567", "555 000 1111"}, {"jane@example.com"}),
        importedCandidate("Sam Poe", "Grip", false),
        importedCandidate("Kim Day", "", true, {}, {"KIM@example.com"}),
    });

    // Comparing the result with 2 also proves that it holds a value, since an error compares
    // unequal to a number.
    ASSERT_EQ(added, 2);
    // Both contacts must arrive in one save; a save for each candidate would make this 2.
    ASSERT_EQ(store.saves().size(), 1u);
    // Whitespace in the position is collapsed, newline included, while phones and emails pass
    // through unchanged, as the uppercase KIM shows.
    EXPECT_EQ(store.saves().front(), (std::vector<platform::NewContact>{
                                         {"Jane",
                                          "Doe",
                                          "Director of Photography",
                                          {"555-123-4567", "555 000 1111"},
                                          {"jane@example.com"}},
                                         {"Kim", "Day", "", {}, {"KIM@example.com"}},
                                     }));

    // Importing again adds the same people again.
    EXPECT_EQ(importer.importSelectedContacts({importedCandidate("Jane Doe", "")}), 1);
    EXPECT_EQ(store.saves().size(), 2u);
}

TEST(CallSheetContactImporterTest, EachAccessOutcomeAndAFailedSaveAddNothing) {
    const struct {
        FakeContactsStore::Access access;
        const char* saveFailure;
        std::expected<int, std::string> expected;
    } cases[] = {
        {FakeContactsStore::Access::granted, "", 1},
        {FakeContactsStore::Access::denied, "",
         std::unexpected(std::string("Contacts access was not allowed."))},
        {FakeContactsStore::Access::error, "",
         std::unexpected(std::string("Contacts are unavailable."))},
        {FakeContactsStore::Access::granted, "The disk is full.",
         std::unexpected(std::string("The disk is full."))},
    };
    for (const auto& item : cases) {
        // A new store for each row keeps the counts below from adding up across rows.
        FakeContactsStore store;
        store.setAccess(item.access);
        store.setSaveFailure(item.saveFailure);
        CallSheetContactImporter importer(store);

        EXPECT_EQ(importer.importSelectedContacts({importedCandidate("Jane Doe", "")}),
                  item.expected);
        EXPECT_EQ(store.accessRequests(), 1);
        // The expected result is true when it holds a value, so a success must leave one save and
        // a failure none.
        EXPECT_EQ(store.saves().size(), item.expected ? 1u : 0u);
    }
}

TEST(CallSheetContactImporterTest, NothingSelectedFailsBeforeAskingForAccess) {
    FakeContactsStore store;
    CallSheetContactImporter importer(store);

    EXPECT_EQ(importer.importSelectedContacts({importedCandidate("Jane Doe", "", false)}),
              std::unexpected(std::string("No call sheet contacts were selected.")));
    EXPECT_EQ(importer.importSelectedContacts({}),
              std::unexpected(std::string("No call sheet contacts were selected.")));
    // Covers both calls above: the check for selected candidates comes before the access request.
    // In the other order this count would be 2.
    EXPECT_EQ(store.accessRequests(), 0);
}

}  // namespace
}  // namespace lumora::references
