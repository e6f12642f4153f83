/*
 * Keeps helper device authorizations in a JSON file and their tokens in the system credential
 * store, joined by device ID. Loading tries the older file form first, whose entries carry tokens,
 * moves those tokens into the credential store and rewrites the file without them; otherwise it
 * reads the token-free form and looks up each token. Saving writes tokens first and the file
 * second, then loads everything again to confirm the result. A separate pass strips tokens from
 * device files that were set aside as unreadable.
 */
#include <algorithm>
#include <utility>

#include "model/StoredJson.h"
#include "platform/CredentialStore.h"
#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "storage/detail/DeviceFileTokens.h"
#include "text/Utf8.h"

namespace lumora {

namespace {

using StoredList = std::vector<StoredHelperDeviceAuthorization>;
using OlderFormList = std::vector<HelperDeviceAuthorization>;

// Both the rewrite during a load and the save pass through here before encoding, so neither puts a
// token in the file.
StoredList storedForm(const std::vector<HelperDeviceAuthorization>& list) {
    StoredList stored;
    stored.reserve(list.size());
    for (const auto& authorization : list) {
        stored.push_back(StoredHelperDeviceAuthorization::from(authorization));
    }
    return stored;
}

}  // namespace

// Either form counts as readable, because a file whose tokens could not be moved yet stays in the
// older one.
bool detail::isReadableDeviceFile(std::string_view bytes) {
    return decodeStored<StoredList>(bytes).has_value() ||
           decodeStored<OlderFormList>(bytes).has_value();
}

HelperAuthorizationKeychainQuery OrvoStorage::helperAuthorizationKeychainQuery(
    const std::string& deviceID) const {
    // One service name covers all devices and the account tells them apart: with the prefix "app"
    // and the device "d1", the entry is service "app.mac.helper-authorization", account "d1". A
    // change to either part would leave tokens already stored out of reach.
    return {.service = credentialServicePrefix_ + ".mac.helper-authorization", .account = deviceID};
}

std::optional<std::string> OrvoStorage::readHelperAuthorizationToken(const std::string& deviceID) {
    requireMainThread();
    const auto query = helperAuthorizationKeychainQuery(deviceID);
    auto secret = credentialStore_.read(query.service, query.account);
    // A failed read, an absent entry and bytes that are not UTF-8 all come back as no token, so
    // callers cannot tell them apart.
    if (!secret || !*secret || !text::isValidUtf8(**secret)) {
        return std::nullopt;
    }
    return **secret;
}

bool OrvoStorage::writeHelperAuthorizationToken(const std::string& token,
                                                const std::string& deviceID) {
    requireMainThread();
    // Refused before storing, since the read above would reject such a token and report it as
    // absent.
    if (!text::isValidUtf8(token)) {
        return false;
    }
    const auto query = helperAuthorizationKeychainQuery(deviceID);
    return credentialStore_.write(query.service, query.account, token).has_value();
}

std::vector<HelperDeviceAuthorization> OrvoStorage::loadHelperDeviceAuthorizations() {
    requireMainThread();
    const auto bytes = platform::readWholeFile(helperDeviceAuthorizationsURL_);
    if (!bytes) {
        return {};
    }
    if (auto olderForm = decodeStored<OlderFormList>(*bytes)) {
        bool everyTokenStored = true;
        for (auto& authorization : *olderForm) {
            // A token already in the credential store wins over the one in the file; the file's
            // token is written only when the lookup yields nothing.
            if (auto existing = readHelperAuthorizationToken(authorization.deviceID)) {
                authorization.authorizationToken = *existing;
            } else if (!authorization.authorizationToken.empty() &&
                       !writeHelperAuthorizationToken(authorization.authorizationToken,
                                                      authorization.deviceID)) {
                // The caller gets this device with an empty token, while the file keeps the real
                // one because the flag below blocks the rewrite.
                authorization.authorizationToken.clear();
                everyTokenStored = false;
            }
        }
        // Rewriting the file without the tokens while one of them exists nowhere else would
        // lose that device's credential; the next load tries again.
        if (everyTokenStored) {
            writeEncoded(encode(storedForm(*olderForm)), helperDeviceAuthorizationsURL_,
                         detail::isReadableDeviceFile);
        } else if (!std::exchange(credentialMoveFailureLogged_, true)) {
            // Loads come with every change of the shared files; one line tells enough.
            log::line(
                "Lumora could not move the device credentials into the system keyring: "
                "they stay in " +
                helperDeviceAuthorizationsURL_.filename().string() +
                " until the keyring can be reached");
        }
        return *olderForm;
    }
    auto stored = decodeStored<StoredList>(*bytes);
    // Bytes that fit neither form give an empty list, and this path leaves the file as it is.
    if (!stored) {
        return {};
    }
    std::vector<HelperDeviceAuthorization> result;
    result.reserve(stored->size());
    for (const auto& authorization : *stored) {
        // A device whose token cannot be read stays in the list with an empty token instead of
        // disappearing.
        result.push_back(authorization.withToken(
            readHelperAuthorizationToken(authorization.deviceID).value_or("")));
    }
    return result;
}

void OrvoStorage::removeTokensFromKeptDeviceFiles() const {
    // Releases before this one kept an unreadable device file aside with its credentials.
    const auto keptPrefix = helperDeviceAuthorizationsURL_.filename().string() + ".unreadable";
    std::error_code error;
    // Paths are gathered first and rewritten afterwards, so that the writes do not change the
    // folder while it is being walked.
    std::vector<std::filesystem::path> keptFiles;
    for (std::filesystem::directory_iterator entry(rootURL_, error), end; !error && entry != end;
         entry.increment(error)) {
        // Matches by prefix, so any ending after ".unreadable" is covered. The type is taken
        // without following links, so a link with such a name is left alone.
        if (entry->path().filename().string().starts_with(keptPrefix) &&
            entry->symlink_status(error).type() == std::filesystem::file_type::regular) {
            keptFiles.push_back(entry->path());
        }
    }
    for (const auto& file : keptFiles) {
        const auto bytes = platform::readWholeFile(file);
        if (!bytes) {
            continue;
        }
        // Equal bytes mean there was nothing to strip, and the file is not written again.
        if (const auto scrubbed = detail::withoutAuthorizationTokens(*bytes); scrubbed != *bytes) {
            if (auto written = writeStoredFile(StoredFileWrite{.target = file,
                                                               .bytes = scrubbed,
                                                               .existing = bytes,
                                                               .observer = writeStepObserver_,
                                                               .fault = writeFault_,
                                                               .admit = confirmRootHeld_});
                !written) {
                // A failed write is logged and the loop goes on to the remaining files.
                log::line("Lumora storage write failed: " + written.error());
            }
        }
    }
}

bool OrvoStorage::saveHelperDeviceAuthorizations(
    const std::vector<HelperDeviceAuthorization>& list) {
    requireMainThread();
    for (const auto& authorization : list) {
        if (authorization.authorizationToken.empty()) {
            continue;
        }
        const bool stored =
            writeHelperAuthorizationToken(authorization.authorizationToken, authorization.deviceID);
        // Reading the token back catches a write that reported success but did not keep the value.
        // Returning here leaves the device file untouched, so it never lists a new device whose
        // token was refused.
        if (!stored || readHelperAuthorizationToken(authorization.deviceID) !=
                           authorization.authorizationToken) {
            log::line("Lumora could not save the device credential in the credential store");
            return false;
        }
    }
    writeEncoded(encode(storedForm(list)), helperDeviceAuthorizationsURL_,
                 detail::isReadableDeviceFile);

    // The fresh load decides the result: a file write that did not take effect shows up as a
    // different count or a missing match.
    const auto loaded = loadHelperDeviceAuthorizations();
    if (loaded.size() != list.size()) {
        return false;
    }
    // Entries are matched by content and not by position, so a different order still passes.
    return std::ranges::all_of(list, [&](const HelperDeviceAuthorization& saved) {
        return std::ranges::any_of(loaded, [&](const HelperDeviceAuthorization& candidate) {
            return candidate.deviceID == saved.deviceID &&
                   candidate.authorizationToken == saved.authorizationToken &&
                   candidate.deviceName == saved.deviceName &&
                   candidate.platform == saved.platform && candidate.canControl == saved.canControl;
        });
    });
}

}  // namespace lumora
