/*
 * Lists Capture One's cameras, turns identity keys into its identifiers, and makes cameras active,
 * while limiting how often scripts run. Requests go through the context's `runWithCaptureOne`,
 * which is given a fallback result, callbacks that prepare and build the script, a timeout and a
 * reply parser. Resolving a prefixed key reads a short-lived identifier list, refilled by a
 * listing when it is too old. The resolved identifier then passes a throttle that decides whether
 * a script needs selection lines. The identifier list and the last selection each have their own
 * serial queue, and resolving is finished before the selection queue is entered.
 */
#include "captureone/camera/CaptureOneCameras.h"

#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneAutomation.h"
#include "captureone/runner/ScriptReplies.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double cameraListTimeout = 0.75;
constexpr double cameraValuesTimeout = 0.85;
constexpr double selectCameraTimeout = 2;

// A blank ID counts as no document, so the snapshot lookup is skipped for it.
std::optional<std::string> nonBlankDocumentID(const std::optional<std::string>& documentID) {
    if (!documentID) {
        return std::nullopt;
    }
    return trimmedNonEmpty(*documentID);
}

// The match is case-sensitive: "Serial:12" is not an identity key and would be passed on as a
// plain identifier.
bool hasIdentityPrefix(std::string_view identifier) {
    return identifier.starts_with("serial:") || identifier.starts_with("uuid:") ||
           identifier.starts_with("name:");
}

bool containsText(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

// The first listed identifier whose lower-cased form contains the text.
std::optional<std::string> firstContaining(const std::vector<std::string>& identifiers,
                                           std::string_view lowered) {
    // Only the identifier is lower-cased here, so the caller has to pass text that is lower-cased
    // already. List order decides between several matches.
    for (const auto& identifier : identifiers) {
        if (containsText(text::lowercased(identifier), lowered)) {
            return identifier;
        }
    }
    return std::nullopt;
}

}  // namespace

CaptureOneCameras::CaptureOneCameras(BridgeContext& context, CaptureOneAutomation& automation,
                                     const CaptureOneFastDocuments& fastDocuments)
    : context_(context),
      automation_(automation),
      fastDocuments_(fastDocuments),
      selectionStateQueue_(context.makeSerialQueue("lumora.captureone.selection")),
      availableIdentifiersCacheQueue_(
          context.makeSerialQueue("lumora.captureone.available-identifiers")) {}

// The fast callback's result is doubly optional. An outer none means the snapshot cannot answer
// and the script is needed; a filled outer value is the answer itself. In the parsed reply, none
// means the query failed, while an empty record means Capture One answered that it has no cameras.
std::optional<CaptureOneCameraIdentifiers> CaptureOneCameras::availableCameraIdentifiers(
    const std::optional<std::string>& documentID) {
    using Listed = std::optional<CaptureOneCameraIdentifiers>;
    return context_.runWithCaptureOne(
        Listed(),
        // A fresh snapshot of the document answers without a script of its own.
        [&](const std::string& bundleIdentifier) -> std::optional<Listed> {
            automation_.ensureAutomationAccess(bundleIdentifier, true);
            const auto document = nonBlankDocumentID(documentID);
            if (!document) {
                return std::nullopt;
            }
            const auto snapshot = fastDocuments_.fastDocumentSnapshot(*document, bundleIdentifier);
            // A snapshot can exist without knowing the camera list; its identifiers must not be
            // taken for an empty list then, so the script is asked instead.
            if (!snapshot || !snapshot->cameraListAvailable) {
                return std::nullopt;
            }
            std::optional<std::string> selected;
            if (snapshot->camera) {
                selected =
                    snapshot->camera->captureOneIdentifier.value_or(snapshot->camera->identifier);
            }
            return Listed(CaptureOneCameraIdentifiers{snapshot->availableIdentifiers, selected});
        },
        [&](std::string_view bundleIdentifier) {
            return scripts::availableCameraIdentifiersScript(bundleIdentifier, documentID);
        },
        cameraListTimeout,
        [](const std::optional<std::string>& reply) -> Listed {
            const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
            if (trimmed.empty() || trimmed == scripts::replies::cameraQueryUnavailable) {
                return std::nullopt;
            }
            if (trimmed == scripts::replies::noCameras) {
                // Returned as an answer rather than a failure, so
                // `refreshAvailableCameraIdentifiers` stores the empty list. On none it returns
                // early and leaves the stored list alone.
                return CaptureOneCameraIdentifiers{};
            }
            // The first field is the active camera and the second the list. Fields "A" and "A",
            // "B" as items give a selected "A" and two identifiers; a reply with one field gives a
            // selection and an empty list.
            const auto parts = detail::splitAtSeparator(trimmed, scripts::replies::cameraField);
            return CaptureOneCameraIdentifiers{
                .identifiers = parts.size() > 1 ? detail::nonEmptyTrimmedParts(
                                                      parts[1], scripts::replies::cameraItem)
                                                : std::vector<std::string>{},
                .selectedIdentifier = trimmedNonEmpty(parts[0]),
            };
        });
}

std::vector<CameraDescriptor> CaptureOneCameras::refreshAvailableCameraIdentifiers(
    const std::optional<std::string>& documentID) {
    const auto listed = availableCameraIdentifiers(documentID);
    if (!listed) {
        return {};
    }
    storeAvailableIdentifiers(listed->identifiers);
    // Names are made from the whole list at once, because telling similar cameras apart needs all
    // of them. The loop below relies on one name per identifier, in the same order.
    const auto names = disambiguatedCameraNames(listed->identifiers);
    std::optional<std::string> selectedKey;
    if (listed->selectedIdentifier) {
        selectedKey = normalizedCameraNameKey(*listed->selectedIdentifier);
    }
    std::vector<CameraDescriptor> cameras;
    for (std::size_t index = 0; index < listed->identifiers.size(); ++index) {
        cameras.push_back(cameraDescriptor(listed->identifiers[index], names[index], selectedKey));
    }
    return cameras;
}

// `selectedKey` must already be normalized with `normalizedCameraNameKey`, since only the
// identifier is normalized for the comparison. Without a key the camera is not marked as selected.
CameraDescriptor CaptureOneCameras::cameraDescriptor(
    std::string_view identifier, std::string_view displayName,
    const std::optional<std::string>& selectedKey) {
    return CameraDescriptor{
        .identifier = std::string(identifier),
        .hiddenID = std::string(identifier),
        .modelName = cameraBaseName(identifier),
        .displayName = std::string(displayName),
        .batteryText = "",
        .captureOneIdentifier = std::string(identifier),
        .isSelected = selectedKey && *selectedKey == normalizedCameraNameKey(identifier),
    };
}

// Tries the strictest match first: the exact key, then the serial number or the text after the
// prefix, then the whole key ignoring case, then the whole key as a part of an identifier. For
// "uuid:AB12" the text "ab12" is searched for, so a listed "Studio ab12" is returned. A missing or
// blank identifier gives none.
std::optional<std::string> CaptureOneCameras::resolveCaptureOneCameraIdentifier(
    const std::optional<std::string>& identifier) {
    if (!identifier) {
        return std::nullopt;
    }
    const std::string key = text::trimmedWhiteSpace(*identifier);
    if (key.empty()) {
        return std::nullopt;
    }
    // A key without a prefix is taken as Capture One's own identifier and returned without listing
    // the cameras, which may cost a script.
    if (!hasIdentityPrefix(key)) {
        return key;
    }
    // The listing may run inside this work item. Callers arriving meanwhile wait on the serial
    // queue and can then use the list just stored instead of starting another script.
    const auto listed = availableIdentifiersCacheQueue_->syncResult(
        [&] { return cachedOrRefreshedAvailableIdentifiers(); });
    if (listed.empty() || std::find(listed.begin(), listed.end(), key) != listed.end()) {
        return key;
    }
    const std::string loweredKey = text::lowercased(key);
    if (key.starts_with("serial:")) {
        // Only leading zeros are padding: a trailing zero is part of the number, and dropping
        // it would let "serial:1200" select any camera whose identifier holds "12".
        const std::string_view serial = std::string_view(key).substr(7);
        // When no serial matches, control falls through to the whole-key comparisons below rather
        // than giving up.
        for (const auto& candidate : listed) {
            if (identifierContainsSerial(candidate, serial)) {
                return candidate;
            }
        }
    }
    for (std::string_view prefix : {"uuid:", "name:"}) {
        if (key.starts_with(prefix)) {
            const std::string body = text::lowercased(std::string_view(key).substr(prefix.size()));
            if (auto found = firstContaining(listed, body)) {
                return found;
            }
        }
    }
    for (const auto& candidate : listed) {
        if (text::lowercased(candidate) == loweredKey) {
            return candidate;
        }
    }
    if (auto found = firstContaining(listed, loweredKey)) {
        return found;
    }
    return key;
}

// Has to run on the cache queue, as it reads and writes the cached fields directly. A list stored
// at uptime 10.0 is reused at 10.2 and fetched again at 10.5, given the 0.3 limit.
std::vector<std::string> CaptureOneCameras::cachedOrRefreshedAvailableIdentifiers() {
    if (cachedAvailableIdentifiersAt_ &&
        context_.uptime() - *cachedAvailableIdentifiersAt_ < availableIdentifiersCacheTTL) {
        return cachedAvailableIdentifiers_;
    }
    const auto listed = availableCameraIdentifiers(std::nullopt);
    // A failed listing is stored as an empty list with a new time, so it is not repeated until the
    // limit has passed; resolving returns the key unchanged meanwhile. The direct store is used
    // because this code is already on the queue that `storeAvailableIdentifiers` would wait for.
    storeAvailableIdentifiersOnQueue(listed ? listed->identifiers : std::vector<std::string>{});
    return cachedAvailableIdentifiers_;
}

void CaptureOneCameras::storeAvailableIdentifiers(std::vector<std::string> identifiers) {
    availableIdentifiersCacheQueue_->sync(
        [&] { storeAvailableIdentifiersOnQueue(std::move(identifiers)); });
}

void CaptureOneCameras::storeAvailableIdentifiersOnQueue(std::vector<std::string> identifiers) {
    cachedAvailableIdentifiers_ = std::move(identifiers);
    // Taken when the list is stored, so the time spent on the script does not count towards its
    // age.
    cachedAvailableIdentifiersAt_ = context_.uptime();
}

CameraSettingCapabilities CaptureOneCameras::availableCameraValues(
    const std::optional<std::string>& cameraIdentifier,
    const std::optional<std::string>& documentID) {
    return context_.runWithCaptureOne(
        CameraSettingCapabilities{},
        [&](std::string_view bundleIdentifier) {
            // Building the selection may resolve the identifier and records the selection as made.
            // If the same camera was selected moments ago, the script gets no selection and reads
            // the values directly.
            return scripts::availableCameraValuesScript(
                bundleIdentifier, documentID, cameraSelection(cameraIdentifier, false, false));
        },
        cameraValuesTimeout,
        [](const std::optional<std::string>& reply) -> CameraSettingCapabilities {
            if (!reply) {
                return {};
            }
            const auto parts = detail::splitAtSeparator(*reply, scripts::replies::cameraValueField);
            // The fields are told apart only by position: ISO, shutter, aperture. With any other
            // number of fields the positions mean nothing, so all three lists stay empty.
            if (parts.size() != 3) {
                return {};
            }
            return CameraSettingCapabilities{
                .iso = splitListReply(parts[0]),
                .shutter = splitListReply(parts[1]),
                .aperture = splitListReply(parts[2]),
            };
        });
}

bool CaptureOneCameras::selectCamera(std::string_view cameraIdentifier,
                                     const std::optional<std::string>& documentID) {
    // Resolving may list the cameras, which only a running Capture One can do.
    std::string target;
    return context_.runWithCaptureOne(
        false,
        [&](const std::string&) {
            target = resolveCaptureOneCameraIdentifier(std::string(cameraIdentifier))
                         .value_or(std::string(cameraIdentifier));
        },
        [&](std::string_view bundleIdentifier) {
            return scripts::selectCameraScript(bundleIdentifier, documentID, target);
        },
        selectCameraTimeout,
        [&](const std::optional<std::string>& reply) {
            if (!isTrueReply(reply)) {
                return false;
            }
            // Recorded only after Capture One confirmed the selection. A following unforced
            // `cameraSelection` for this camera is then skipped while the throttle lasts.
            selectionStateQueue_->sync([&] { recordCameraSelection(target); });
            // Cached snapshots carry the active camera, so one taken before this selection could
            // still report the previous camera.
            fastDocuments_.invalidateFastDocumentSnapshotCache();
            return true;
        });
}

std::string CaptureOneCameras::cameraSelectionClause(
    const std::optional<std::string>& cameraIdentifier, std::string_view documentVariable,
    bool force, bool failOnError) {
    const auto selection = cameraSelection(cameraIdentifier, force, failOnError);
    return selection ? scripts::cameraSelectionClause(*selection, documentVariable) : std::string();
}

// Asking is not a pure query: a returned selection is already recorded, before any script has run.
// Call it only for a script that is about to run, or the next request for the same camera may be
// throttled without cause.
std::optional<scripts::CameraSelection> CaptureOneCameras::cameraSelection(
    const std::optional<std::string>& cameraIdentifier, bool force, bool failOnError) {
    const auto target = resolveCaptureOneCameraIdentifier(cameraIdentifier);
    if (!target) {
        return std::nullopt;
    }
    // The identifier is resolved before this queue is entered, since resolving enters the other
    // queue and the two must not nest.
    const bool run =
        selectionStateQueue_->syncResult([&] { return shouldRunCameraSelection(*target, force); });
    if (!run) {
        return std::nullopt;
    }
    return scripts::CameraSelection{*target, failOnError};
}

void CaptureOneCameras::recordCameraSelection(const std::string& identifier) {
    lastSelectedCameraIdentifier_ = identifier;
    lastCameraSelectionAt_ = context_.uptime();
}

// After camera A is selected at uptime 10, A at 11 is refused, A at 12 is allowed because 2 is at
// least 1.8, and camera B is allowed at once. Each allowed call restarts the interval, while a
// refused one leaves it running. The check and the update share one work item, so two callers
// cannot both pass on the same old time.
bool CaptureOneCameras::shouldRunCameraSelection(const std::string& identifier, bool force) {
    if (force || lastSelectedCameraIdentifier_ != identifier) {
        recordCameraSelection(identifier);
        return true;
    }
    if (!lastCameraSelectionAt_ ||
        context_.uptime() - *lastCameraSelectionAt_ >= selectionThrottleInterval) {
        lastCameraSelectionAt_ = context_.uptime();
        return true;
    }
    return false;
}

bool CaptureOneCameras::selectNamedCamera(const std::optional<std::string>& cameraIdentifier,
                                          const std::optional<std::string>& documentID) {
    // A missing or blank name asks for no change, which counts as success without contacting
    // Capture One.
    const auto camera = cameraIdentifier ? trimmedNonEmpty(*cameraIdentifier) : std::nullopt;
    return !camera || selectCamera(*camera, documentID);
}

std::vector<std::string> CaptureOneCameras::storedAvailableIdentifiers() {
    // Returns a copy made on the queue, so a later store cannot change the list under the caller.
    // It neither checks the age nor starts a listing.
    return availableIdentifiersCacheQueue_->syncResult([&] { return cachedAvailableIdentifiers_; });
}

// The display name comes from the list if the key can be named there, then from the reply's own
// non-blank name, and last from the key. The camera is marked selected without a comparison
// because the reply describes the active one.
CameraDescriptor CaptureOneCameras::replyCameraDescriptor(
    const std::string& key, const std::string& cameraName,
    const std::vector<std::string>& identifiers) {
    std::string displayName;
    if (auto listed = disambiguatedCameraName(key, identifiers)) {
        displayName = *listed;
    } else if (auto named = trimmedNonEmpty(cameraName)) {
        displayName = *named;
    } else {
        displayName = cameraBaseName(key);
    }
    return CameraDescriptor{
        .identifier = key,
        .hiddenID = key,
        .modelName = cameraBaseName(key),
        .displayName = displayName,
        .batteryText = "",
        .captureOneIdentifier = key,
        .isSelected = true,
    };
}

}  // namespace lumora
