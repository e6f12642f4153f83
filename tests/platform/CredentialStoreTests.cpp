/*
 * Runs one shared behaviour check against two credential stores, one held in memory and one backed
 * by the desktop secret service through libsecret, so that code tested on the first can count on
 * the second. Tests specific to each store follow: scripted failures for the memory store, and
 * labels, collection and name rules for the real one. An environment variable decides which secret
 * service tests run; the others skip themselves. The shared check expects its names to be absent
 * at the start and removes what it wrote, so a store can be inspected for leftovers afterwards.
 */
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>

#include "platform/linux/SecretServiceCredentialStore.h"
#include "support/MemoryCredentialStore.h"

namespace lumora::platform {
namespace {

using Kind = CredentialStore::Error::Kind;

constexpr auto applicationID = "app.lumora.tests";
const std::string service = "app.lumora.tests.mac.helper-authorization";

// The stored secret, or no value when there is none; a failed read fails the test.
std::optional<std::string> secretOf(CredentialStore& store, const std::string& account,
                                    const std::string& itemService = service) {
    // A read has three outcomes: an error, success with no value, and success with a secret.
    // Folding the first two into nullopt is sound only because the expectation below has already
    // failed the test for an error.
    auto read = store.read(itemService, account);
    EXPECT_TRUE(read) << read.error().message;
    return read ? *read : std::nullopt;
}

// What every credential store must do, whichever secret store lies behind it.
void expectCredentialBehaviour(CredentialStore& store) {
    // The ASSERT macros return from this function alone, which is why it returns void; a caller
    // carries on with its next statement even after a fatal failure here.
    const std::string account = "device-A";
    ASSERT_EQ(secretOf(store, account), std::nullopt);

    ASSERT_TRUE(store.write(service, account, "first"));
    // The second write to the same service and account must replace the first, so a read gives
    // "second" and no duplicate is left behind to resurface after a removal.
    ASSERT_TRUE(store.write(service, account, "second"));
    EXPECT_EQ(secretOf(store, account), "second");

    // Service and account together name an item.
    ASSERT_TRUE(store.write(service, "device-B", "other"));
    ASSERT_TRUE(store.write(service + ".other", account, "elsewhere"));
    EXPECT_EQ(secretOf(store, account), "second");
    EXPECT_EQ(secretOf(store, account, service + ".other"), "elsewhere");

    // Secrets come back byte for byte, empty and binary ones included.
    for (const std::string& secret : {std::string(), std::string("\xFF\x00\x01 token", 9),
                                      std::string("caf\xC3\xA9 \xF0\x9F\x94\x91")}) {
        // The explicit length 9 keeps the zero byte inside the binary secret; without it the
        // string would end after \xFF. The empty secret must read back as an empty string, which
        // differs from nullopt, the answer for a missing item.
        ASSERT_TRUE(store.write(service, account, secret));
        EXPECT_EQ(secretOf(store, account), secret);
    }

    ASSERT_TRUE(store.remove(service, account));
    EXPECT_EQ(secretOf(store, account), std::nullopt);
    EXPECT_TRUE(store.remove(service, account)) << "removing a missing item succeeds";
    EXPECT_EQ(secretOf(store, "device-B"), "other");

    // Together with the removal above, these clear the three names written here, which lets the
    // memory test expect an empty store.
    ASSERT_TRUE(store.remove(service, "device-B"));
    ASSERT_TRUE(store.remove(service + ".other", account));
}

TEST(MemoryCredentialStore, BehavesAsACredentialStore) {
    MemoryCredentialStore store;
    expectCredentialBehaviour(store);
    EXPECT_TRUE(store.items().empty());
}

TEST(MemoryCredentialStore, FailsAsToldAndChangesNothingWhenFailing) {
    MemoryCredentialStore store;
    ASSERT_TRUE(store.write(service, "device-A", "kept"));
    // The failure is tied to one operation and one account: writes to device-A are refused, while
    // reads of device-A and writes to device-B still go through.
    store.failOperation(MemoryCredentialStore::Operation::write,
                        CredentialStore::Error::failed("disk full"), "device-A");

    const auto refused = store.write(service, "device-A", "lost");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), CredentialStore::Error::failed("disk full"));
    EXPECT_TRUE(store.write(service, "device-B", "stored")) << "other accounts still work";
    EXPECT_EQ(secretOf(store, "device-A"), "kept");

    store.makeUnavailable("no bus");
    // The braced list runs read, write and remove in that order and copies out their errors.
    // Taking error() directly relies on each call failing, which makeUnavailable arranges for the
    // whole store.
    for (const auto& error :
         {store.read(service, "device-B").error(), store.write(service, "device-B", "x").error(),
          store.remove(service, "device-B").error()}) {
        EXPECT_EQ(error.kind, Kind::unavailable);
        EXPECT_EQ(error.message, "The system keyring is not available: no bus");
    }

    store.clearFailures();
    EXPECT_TRUE(store.write(service, "device-A", "now"));
    EXPECT_EQ(store.items().size(), 2u);
    // Refused calls are recorded too, and clearFailures keeps the record: three writes, the read
    // inside secretOf, the three calls made while unavailable, and the last write make 8.
    EXPECT_EQ(store.calls().size(), 8u);
    EXPECT_EQ(store.calls().front(),
              (MemoryCredentialStore::Call{MemoryCredentialStore::Operation::write, service,
                                           "device-A"}));
}

// These talk to a real secret service, and run only where tests/platform/with-keyring has
// started a throwaway keyring (or, for the unavailable case, pointed the session bus at nothing),
// so that the user's own keyring is never touched.
bool secretServiceSetUpAs(std::string_view expected) {
    const char* setUp = std::getenv("LUMORA_TEST_SECRET_SERVICE");
    // The null check comes first because a string_view must not be built from a null pointer. The
    // comparison is by content, and an unset variable matches no set-up.
    return setUp && expected == setUp;
}

class SecretServiceCredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!secretServiceSetUpAs("throwaway")) {
            GTEST_SKIP() << "No throwaway secret service: these tests run through "
                            "tests/platform/with-keyring (ctest -R SecretServiceWithKeyring).";
        }
        // Reading an item that does not exist succeeds without a value, so the probe changes
        // nothing. Only an unavailable service skips the test; another kind of error lets it run
        // and fail visibly. A skip in SetUp also keeps the test body from running.
        const auto probe = store.read(service, "probe");
        if (!probe && probe.error().kind == Kind::unavailable) {
            GTEST_SKIP() << "No secret service is reachable: " << probe.error().message;
        }
    }

    SecretServiceCredentialStore store{applicationID};
};

TEST_F(SecretServiceCredentialStoreTest, BehavesAsACredentialStore) {
    expectCredentialBehaviour(store);
}

TEST_F(SecretServiceCredentialStoreTest, StoresOneLabelledItemInTheDefaultCollection) {
    ASSERT_TRUE(store.write(service, "device-L", "one"));
    ASSERT_TRUE(store.write(service, "device-L", "two"));

    // The item is looked up through libsecret directly, since the store's own read could not show
    // a duplicate, a wrong collection or a bad label.
    GError* error = nullptr;
    SecretService* secretService = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    ASSERT_TRUE(secretService) << error->message;
    SecretCollection* defaultCollection = secret_collection_for_alias_sync(
        secretService, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    ASSERT_TRUE(defaultCollection);
    const std::string collectionPath =
        g_dbus_proxy_get_object_path(G_DBUS_PROXY(defaultCollection));

    // The table is made without destroy functions, so it borrows its keys and values: the literals
    // and the service string must outlive it, and unreferencing it frees no strings.
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("service"),
                        const_cast<char*>(service.c_str()));
    g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>("device-L"));
    // SECRET_SEARCH_ALL matters here: without it the search returns at most one match, and the
    // count below could not reveal a second item. The null schema means matching goes by the
    // attributes alone.
    GList* items = secret_service_search_sync(secretService, nullptr, attributes, SECRET_SEARCH_ALL,
                                              nullptr, &error);
    ASSERT_EQ(g_list_length(items), 1u) << "writing again replaces the item";
    auto* item = static_cast<SecretItem*>(items->data);
    const std::string path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(item));
    // An item's object path lies beneath that of its collection. Finding the prefix at position 0
    // proves this, and the added slash keeps a collection whose name merely begins the same from
    // matching.
    EXPECT_EQ(path.rfind(collectionPath + "/", 0), 0u) << path;
    gchar* label = secret_item_get_label(item);
    EXPECT_NE(std::string(label).find(service), std::string::npos) << label;
    EXPECT_NE(std::string(label).find("device-L"), std::string::npos) << label;
    gchar* schema = secret_item_get_schema_name(item);
    // The schema name is the application ID given to the store followed by ".Credential".
    EXPECT_STREQ(schema, "app.lumora.tests.Credential");

    g_free(schema);
    g_free(label);
    // This drops the references to the items as well as the list, so item, which is borrowed from
    // the list, must not be used afterwards.
    g_list_free_full(items, g_object_unref);
    g_hash_table_unref(attributes);
    g_object_unref(defaultCollection);
    g_object_unref(secretService);
    ASSERT_TRUE(store.remove(service, "device-L"));
}

TEST_F(SecretServiceCredentialStoreTest, RefusesNamesThatAreNotText) {
    // D-Bus strings must be valid UTF-8 without a zero byte. The length 10 keeps "inside" after
    // the embedded zero; a name cut to "nul" would be acceptable text and test nothing.
    for (const auto& account : {std::string("bad\xFF"), std::string("nul\0inside", 10)}) {
        const auto written = store.write(service, account, "secret");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().kind, Kind::failed);
        EXPECT_FALSE(store.read(service, account));
        EXPECT_FALSE(store.remove(service, account));
    }
}

// This stands outside the fixture because the fixture skips unless the set-up is "throwaway",
// whereas this test needs "absent".
TEST(SecretServiceWithoutKeyring, EveryCallReportsTheKeyringUnavailable) {
    if (!secretServiceSetUpAs("absent")) {
        GTEST_SKIP() << "Runs with the session bus pointed at nothing "
                        "(ctest -R SecretServiceWithoutKeyring).";
    }
    SecretServiceCredentialStore store{applicationID};
    const std::string secret = "do-not-show-this-secret";
    for (const auto& error :
         {store.read(service, "device-A").error(), store.write(service, "device-A", secret).error(),
          store.remove(service, "device-A").error()}) {
        EXPECT_EQ(error.kind, Kind::unavailable);
        EXPECT_EQ(error.message.rfind("The system keyring is not available: ", 0), 0u)
            << error.message;
        // Error messages may end up in logs, so the message of a failed write must not carry the
        // secret it was given.
        EXPECT_EQ(error.message.find(secret), std::string::npos);
    }
}

}  // namespace
}  // namespace lumora::platform
