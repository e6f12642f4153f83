/*
 * Asks Capture One which session documents are open, in full or as bare keys, by building an
 * AppleScript for its bundle identifier, running it under a time limit and parsing the reply.
 */
#include "captureone/CaptureOneService.h"
#include "captureone/OpenSessions.h"
#include "captureone/OpenSessionsScripts.h"

namespace lumora {

namespace {
constexpr double openSessionDocumentsTimeout = 2.5;
constexpr double openSessionKeysTimeout = 0.75;
}  // namespace

CaptureOneService::Expected<std::vector<CaptureOneSessionDescriptor>>
CaptureOneService::openSessionDocuments() const {
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::unexpected(ServiceError::captureOneUnavailable("Capture One is not running"));
    }
    return parseOpenSessionDocuments(runAppleScript(
        scripts::openSessionDocumentsScript(*bundleIdentifier), openSessionDocumentsTimeout));
}

CaptureOneService::Expected<std::vector<std::string>> CaptureOneService::openSessionKeys() const {
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        // An application that is not running has no open sessions, so this is an empty success,
        // where openSessionDocuments returns an error.
        return std::vector<std::string>();
    }
    return parseOpenSessionKeys(
        runAppleScript(scripts::openSessionKeysScript(*bundleIdentifier), openSessionKeysTimeout));
}

}  // namespace lumora
