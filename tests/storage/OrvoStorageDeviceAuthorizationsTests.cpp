/*
 * Checks that device tokens live in the credential store while the device file holds the rest, and
 * that loading joins the two. A file of the older form, with tokens inside, is converted by a
 * load; a damaged one is kept aside with its tokens taken out. The tests write bytes straight to
 * disk, load or save through the store, then compare the file, the credentials, the notifications
 * and the log. The fixture opens the store at the first storage() call, so files meant for the
 * start must be placed before it.
 */
#include "OrvoStorageFixture.h"
#include "model/StoredJson.h"

namespace lumora::testing {
namespace {

using platform::CredentialStore;
using platform::MemoryCredentialStore;

// A token is found by this service name together with the device ID as account, so a changed name
// would no longer find tokens saved before.
constexpr auto service = "app.lumora.mac.helper-authorization";

// Name, platform and dates match the entries of olderFormFile, so device("A", "secret-a", true)
// equals its first entry once loaded.
HelperDeviceAuthorization device(std::string id, std::string token, bool canControl = false) {
    return {.deviceID = id,
            .deviceName = id + " phone",
            .platform = "iOS",
            .authorizationToken = std::move(token),
            .canControl = canControl,
            .firstSeenAt = *parseIso8601("2026-01-02T03:04:05Z"),
            .lastSeenAt = *parseIso8601("2026-01-03T03:04:05Z")};
}

// Each entry has seven keys, the token among them. Tests also compare the file with this text byte
// for byte to show that it was left alone.
std::string olderFormFile() {
    return R"([
  {"deviceID": "A", "deviceName": "A phone", "platform": "iOS", "authorizationToken": "secret-a",
   "canControl": true, "firstSeenAt": "2026-01-02T03:04:05Z", "lastSeenAt": "2026-01-03T03:04:05Z"},
  {"deviceID": "B", "deviceName": "B phone", "platform": "iOS", "authorizationToken": "secret-b",
   "canControl": false, "firstSeenAt": "2026-01-02T03:04:05Z", "lastSeenAt": "2026-01-03T03:04:05Z"}
])";
}

class OrvoStorageDeviceAuthorizationsTests : public OrvoStorageFixture {
protected:
    // Asking for the path opens the store, so the work done at start has already run when a test
    // writes to this file.
    std::filesystem::path deviceFile() { return storage().helperDeviceAuthorizationsURL(); }

    // No secret may be anywhere under the storage root: saved presets copy that folder.
    void expectNoSecretUnderRoot(const std::vector<std::string>& secrets) {
        // Walks the whole tree, so copies kept aside and temporary files are searched as well as
        // the device file.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
            if (!entry.is_regular_file()) {
                continue;
            }
            const auto contents = readFile(entry.path());
            for (const auto& secret : secrets) {
                EXPECT_EQ(contents.find(secret), std::string::npos) << entry.path();
            }
        }
    }
};

TEST_F(OrvoStorageDeviceAuthorizationsTests, QueryNamesTheServiceAndTheDevice) {
    EXPECT_EQ(storage().helperAuthorizationKeychainQuery("device-1"),
              (HelperAuthorizationKeychainQuery{.service = service, .account = "device-1"}));
}

TEST_F(OrvoStorageDeviceAuthorizationsTests, OlderFormMovesItsTokensIntoTheCredentialStore) {
    writeFile(deviceFile(), olderFormFile());
    const auto loaded = storage().loadHelperDeviceAuthorizations();

    EXPECT_EQ(loaded, (std::vector{device("A", "secret-a", true), device("B", "secret-b")}));
    EXPECT_EQ(credentials.items().at({service, "A"}), "secret-a");
    EXPECT_EQ(credentials.items().at({service, "B"}), "secret-b");
    // Moving two tokens and rewriting the file posts one notification in all, not one per device.
    EXPECT_EQ(takePosted(), std::vector<std::string>{helperAccess});
    const auto rewritten = parseJson(readFile(deviceFile()));
    ASSERT_TRUE(rewritten);
    ASSERT_EQ(rewritten->size(), 2u);
    // The seven keys of the older form less the token leave six.
    EXPECT_EQ((*rewritten)[0].size(), 6u);
    expectNoSecretUnderRoot({"secret-a", "secret-b"});

    // Converted once: the next load joins the stored form with the credentials.
    EXPECT_EQ(storage().loadHelperDeviceAuthorizations(), loaded);
    EXPECT_TRUE(takePosted().empty());
}

TEST_F(OrvoStorageDeviceAuthorizationsTests, OlderFormPrefersTheTokenAlreadyStored) {
    // The credential store wins over the file: with kept-a stored and secret-a in the file, the
    // load returns kept-a and does not overwrite it.
    ASSERT_TRUE(credentials.write(service, "A", "kept-a"));
    writeFile(deviceFile(), olderFormFile());
    const auto loaded = storage().loadHelperDeviceAuthorizations();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].authorizationToken, "kept-a");
    EXPECT_EQ(credentials.items().at({service, "A"}), "kept-a");
}

TEST_F(OrvoStorageDeviceAuthorizationsTests, OlderFormIsKeptWhileATokenCannotBeStored) {
    // The failure is set for device B alone, so A's token can move while B's cannot.
    credentials.failOperation(MemoryCredentialStore::Operation::write,
                              CredentialStore::Error::failed("denied"), "B");
    writeFile(deviceFile(), olderFormFile());

    const auto loaded = storage().loadHelperDeviceAuthorizations();
    EXPECT_EQ(loaded, (std::vector{device("A", "secret-a", true), device("B", "")}));
    // The file still holds the one copy of B's token, so rewriting it now would lose that token.
    // It stays byte for byte, and with no change there is no notification.
    EXPECT_EQ(readFile(deviceFile()), olderFormFile());
    EXPECT_TRUE(takePosted().empty());

    // The same open store tries again at the next load; no restart is needed.
    credentials.clearFailures();
    EXPECT_EQ(storage().loadHelperDeviceAuthorizations(),
              (std::vector{device("A", "secret-a", true), device("B", "secret-b")}));
    expectNoSecretUnderRoot({"secret-a", "secret-b"});
}

TEST_F(OrvoStorageDeviceAuthorizationsTests, StoredDeviceWithoutCredentialHasAnEmptyToken) {
    ASSERT_TRUE(storage().saveHelperDeviceAuthorizations({device("A", "")}));
    // An empty token is not written as a credential, so no item appears for the device.
    EXPECT_TRUE(credentials.items().empty());
    EXPECT_EQ(storage().loadHelperDeviceAuthorizations(), std::vector{device("A", "")});

    // A credential store that cannot be reached gives the same result as a missing item: the
    // device stays in the list with an empty token.
    credentials.makeUnavailable();
    EXPECT_EQ(storage().loadHelperDeviceAuthorizations(), std::vector{device("A", "")});
}

TEST_F(OrvoStorageDeviceAuthorizationsTests, SavingWritesTheFileOnlyWhenItChanges) {
    auto& store = storage();
    ASSERT_TRUE(store.saveHelperDeviceAuthorizations({}));
    // Saving an empty list still creates the file.
    EXPECT_EQ(readFile(deviceFile()), "[]");
    // Drops what the first save posted, so the next check counts the second save alone.
    takePosted();

    auto list = std::vector{device("A", "secret-a"), device("B", "secret-b")};
    ASSERT_TRUE(store.saveHelperDeviceAuthorizations(list));
    EXPECT_EQ(takePosted(), std::vector<std::string>{helperAccess});
    ASSERT_TRUE(store.saveHelperDeviceAuthorizations(list));
    EXPECT_TRUE(takePosted().empty());

    // The permission is part of the file, so this change rewrites it and posts again, unlike the
    // equal list just before.
    list[1].canControl = true;
    ASSERT_TRUE(store.saveHelperDeviceAuthorizations(list));
    EXPECT_EQ(takePosted(), std::vector<std::string>{helperAccess});
    EXPECT_EQ(store.loadHelperDeviceAuthorizations(), list);
    expectNoSecretUnderRoot({"secret-a", "secret-b"});
}

TEST_F(OrvoStorageDeviceAuthorizationsTests, CredentialThatCannotBeStoredStopsTheSave) {
    auto& store = storage();
    ASSERT_TRUE(store.saveHelperDeviceAuthorizations({device("A", "secret-a")}));
    const auto before = readFile(deviceFile());
    takePosted();
    credentials.failOperation(MemoryCredentialStore::Operation::write,
                              CredentialStore::Error::failed("denied"), "B");

    // Credentials are written before the file. A's token becomes secret-a2, then B's is refused
    // and the save returns false with the file and the notifications untouched.
    EXPECT_FALSE(
        store.saveHelperDeviceAuthorizations({device("A", "secret-a2"), device("B", "secret-b")}));
    EXPECT_EQ(logLines(),
              std::vector<std::string>{
                  "Lumora could not save the device credential in the credential store"});
    EXPECT_EQ(readFile(deviceFile()), before);
    EXPECT_TRUE(takePosted().empty());
    // Tokens written for earlier devices stay.
    EXPECT_EQ(credentials.items().at({service, "A"}), "secret-a2");
}

TEST_F(OrvoStorageDeviceAuthorizationsTests, FileMissingAKeyReadsAsNoDevices) {
    // The last-seen date is missing here, and in the second file canControl is a string. One bad
    // entry makes the whole list read as empty.
    writeFile(deviceFile(), R"([{"deviceID": "A", "deviceName": "A", "platform": "iOS",
        "canControl": true, "firstSeenAt": "2026-01-02T03:04:05Z"}])");
    EXPECT_TRUE(storage().loadHelperDeviceAuthorizations().empty());
    writeFile(deviceFile(), R"([{"deviceID": "A", "deviceName": "A", "platform": "iOS",
        "canControl": "yes", "firstSeenAt": "2026-01-02T03:04:05Z",
        "lastSeenAt": "2026-01-02T03:04:05Z"}])");
    EXPECT_TRUE(storage().loadHelperDeviceAuthorizations().empty());
}

TEST_F(OrvoStorageDeviceAuthorizationsTests, DamagedFileIsKeptAsideWithoutItsTokens) {
    struct Case {
        const char* damage;
        std::string bytes;
    };
    const auto olderForm = olderFormFile();
    for (const auto& [damage, bytes] : {
             Case{"torn in the second token", olderForm.substr(0, olderForm.find("secret-b") + 4)},
             Case{"a date of another form",
                  std::string(R"([{"deviceID": "A", "deviceName": "A phone", "platform": "iOS",
                    "authorizationToken": "secret-a", "canControl": true,
                    "firstSeenAt": "2 Jan 2026", "lastSeenAt": "2026-01-03T03:04:05Z"}])")},
             Case{"an escaped key and an unquoted token",
                  std::string(R"([{"deviceID": "A", "authorization\u0054oken": "secret-a",
                    "authorizationToken": secret-b, "deviceName": "A phone"]])")},
         }) {
        // Clears the copy kept in the round before, so the name read below belongs to this round's
        // damage.
        std::filesystem::remove_all(root());
        writeFile(deviceFile(), bytes);
        EXPECT_TRUE(storage().loadHelperDeviceAuthorizations().empty()) << damage;
        // Saving after a failed load must not cost the damaged content: the copy has to be there
        // once both calls are done.
        EXPECT_TRUE(storage().saveHelperDeviceAuthorizations({device("C", "secret-c")})) << damage;

        const auto kept = readFile(root() / "helperDeviceAuthorizations.json.unreadable");
        // The device name shows that the copy keeps the rest of the content and was not just
        // emptied.
        EXPECT_NE(kept.find("A phone"), std::string::npos) << damage << kept;
        expectNoSecretUnderRoot({"secret-a", "secr", "secret-b", "secret-c"});
    }
}

TEST_F(OrvoStorageDeviceAuthorizationsTests, CopiesKeptByEarlierReleasesLoseTheirTokensAtStart) {
    // The extra bracket makes the first copy invalid JSON, and the second is cut after 200
    // characters, past the first token and before the second. Neither can be cleaned by parsing it
    // as a whole.
    writeFile(root() / "helperDeviceAuthorizations.json.unreadable", olderFormFile() + "]");
    writeFile(root() / "helperDeviceAuthorizations.json.unreadable-2",
              olderFormFile().substr(0, 200));
    // This call opens the store for the first time, since root() does not, so the copies are there
    // when it starts.
    storage();
    expectNoSecretUnderRoot({"secret-a", "secret-b"});
    EXPECT_NE(readFile(root() / "helperDeviceAuthorizations.json.unreadable").find("B phone"),
              std::string::npos);
}

// The clean-up writes by the one rule: a disk that refuses it leaves the copy whole, and the
// next start with room cleans it.
TEST_F(OrvoStorageDeviceAuthorizationsTests, TheCleanUpOfKeptCopiesGoesByTheOneWriteRule) {
    const auto kept = root() / "helperDeviceAuthorizations.json.unreadable";
    writeFile(kept, olderFormFile() + "]");
    disk.fill();
    storage();
    EXPECT_EQ(readFile(kept), olderFormFile() + "]");
    // Shows that the clean-up was tried and refused; the unchanged copy alone could also mean that
    // it had been skipped.
    EXPECT_GT(disk.refusedWrites(), 0);
    disk.free();
    // Drops the open store, so that the next storage() call runs the clean-up of a new start.
    restart();
    storage();
    expectNoSecretUnderRoot({"secret-a", "secret-b"});
}

TEST_F(OrvoStorageDeviceAuthorizationsTests, OlderFormThatCannotMoveItsTokensIsLoggedOnce) {
    credentials.makeUnavailable();
    writeFile(deviceFile(), olderFormFile());
    // Each load tries the move again and fails, yet the log must hold one line after three loads.
    // Both tokens read as empty while the file still keeps them.
    for (int load = 0; load < 3; ++load) {
        EXPECT_EQ(storage().loadHelperDeviceAuthorizations(),
                  (std::vector{device("A", "", true), device("B", "")}));
    }
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Lumora could not move the device credentials")) << lines[0];
    EXPECT_EQ(readFile(deviceFile()), olderFormFile());
}

}  // namespace
}  // namespace lumora::testing
