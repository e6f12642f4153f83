/*
 * Keeps a board of images in step with watched Capture One albums. A refresh lists the albums of
 * open sessions in the background, prunes the watched ids against that list and can go on to a
 * sync, which collects the image files in the background and replaces the board of the scope and
 * Set slot it started with. A timer repeats this quietly while the board's panel is selected. An
 * empty watched set means following the current session, where the refresh picks an album itself.
 * Separate flags keep two refreshes or two syncs from overlapping.
 */
#include "workspace/references/ContactSheetController.h"

#include <fmt/format.h>

#include <algorithm>

#include "captureone/CaptureOneService.h"
#include "captureone/capture/CaptureOneAlbums.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "model/TrimmedText.h"
#include "references/detail/LibraryFiles.h"
#include "text/Text.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

// Tells three cases apart: no id set means the sessions could not be read, an empty set means none
// is open, and a filled set with no albums means sessions are open but gave none. The refresh
// prunes the watched ids in the last two cases and leaves them alone in the first.
struct AlbumFetch {
    std::vector<CaptureOneAlbumDescriptor> albums;
    // None when the open sessions could not be read.
    std::optional<std::set<std::string>> openSessionIDs;
};

// Runs in the background, so it works with the bridge and its own copy of the document id and
// returns everything the completion needs.
AlbumFetch fetchAlbums(CaptureOneService& bridge, const std::optional<std::string>& documentID) {
    const auto sessions = bridge.sessions().openSessionDocuments();
    if (!sessions) {
        return {};
    }
    std::set<std::string> open;
    for (const auto& session : *sessions) {
        open.insert(session.sessionID);
    }
    AlbumFetch fetch{.openSessionIDs = open};
    // With no session open, or the wanted document not among the open ones, no albums are asked
    // for; the ids still go back so that the caller can prune.
    if (open.empty() || (documentID && !open.contains(*documentID))) {
        return fetch;
    }
    const auto keep = [&](const std::vector<CaptureOneAlbumDescriptor>& albums, auto accepts) {
        std::vector<CaptureOneAlbumDescriptor> kept;
        std::ranges::copy_if(albums, std::back_inserter(kept), accepts);
        return kept;
    };
    // An album counts when its document is an open session, whatever else the bridge lists.
    const auto inOpenSession = [&](const CaptureOneAlbumDescriptor& album) {
        return open.contains(album.documentID);
    };
    if (auto albums = bridge.albums().albumDescriptors(documentID)) {
        fetch.albums = keep(*albums, inOpenSession);
    }
    // A narrowed query that failed or left nothing gets a second try without a document, filtered
    // here to the wanted one.
    if (documentID && fetch.albums.empty()) {
        if (auto all = bridge.albums().albumDescriptors(std::nullopt)) {
            fetch.albums = keep(*all, [&](const CaptureOneAlbumDescriptor& album) {
                return inOpenSession(album) && album.documentID == *documentID;
            });
        }
    }
    return fetch;
}

// A missing or blank name gives the placeholder, so the status line never shows an empty label.
std::string albumDisplayName(const CaptureOneAlbumDescriptor& album) {
    return trimmedNonEmpty(album.albumName).value_or("Untitled Album");
}

}  // namespace

// The store is built from services_, not from the moved-from parameter. Members initialise in
// declaration order, so services_ has to stay declared before moodboardStore_.
ContactSheetController::ContactSheetController(const WorkspaceContext& context,
                                               ContactSheetServices services,
                                               const DockViewModelRole& role,
                                               ContactSheetHooks hooks)
    : context_(context),
      services_(std::move(services)),
      role_(role),
      hooks_(std::move(hooks)),
      moodboardStore_(services_.storageRoot, services_.clock, services_.newUuid,
                      services_.imageProbe, services_.writing) {
    // Before any change of this strip's boards: what a change cut short by a kill left goes now,
    // so that no later preset carries it either.
    moodboardStore_.removeInterruptedCopies();
}

// A setting other than general counts as by Set, so callers deal with two cases.
ReferenceFileScope ContactSheetController::scope() const {
    return hooks_.settings().referenceFileScope == ReferenceFileScope::general
               ? ReferenceFileScope::general
               : ReferenceFileScope::bySet;
}

std::optional<CaptureOneSessionDescriptor> ContactSheetController::workspaceSession() const {
    return hooks_.sessionDescriptor(hooks_.selectedSetWorkspace());
}

// Takes over stored ids without writing them back. They may arrive before the albums are listed;
// the first watched album is then none until a refresh lists a match.
void ContactSheetController::restoreWatchedAlbumIDs(const std::vector<std::string>& identities) {
    context_.publish(state_, &ContactSheetState::selectedCaptureOneMoodboardAlbumIDs,
                     std::set<std::string>(identities.begin(), identities.end()));
    selectFirstWatchedAlbum();
}

void ContactSheetController::reloadMoodboard() {
    const auto scope = this->scope();
    const int slot = hooks_.selectedSetSlot();
    context_.publish(state_, &ContactSheetState::moodboardImages,
                     moodboardStore_.assets(scope, slot));
    context_.publish(state_, &ContactSheetState::moodboardSettings,
                     moodboardStore_.settings(scope, slot));
}

// The kind is compared trimmed and in lower case, so " Smart Album " passes; an album without a
// kind becomes "" and is left out.
std::vector<CaptureOneAlbumDescriptor> ContactSheetController::moodboardEligibleAlbums(
    const std::vector<CaptureOneAlbumDescriptor>& albums) {
    std::vector<CaptureOneAlbumDescriptor> eligible;
    for (const auto& album : albums) {
        const auto kind = text::lowercased(text::trimmedWhiteSpace(album.albumKind.value_or("")));
        if (kind == "album" || kind == "smart album") {
            eligible.push_back(album);
        }
    }
    return eligible;
}

// Listed albums come first in list order, then the ids not in the list in the set's sorted order.
// With B, A listed and the ids A, B, C the result is B, A, C. An album listed twice is placed
// once.
std::vector<std::string> ContactSheetController::orderedMoodboardAlbumIDs(
    const std::vector<CaptureOneAlbumDescriptor>& listed, const std::set<std::string>& ids) {
    std::vector<std::string> ordered;
    std::set<std::string> placed;
    for (const auto& album : listed) {
        const auto id = album.id();
        if (ids.contains(id) && placed.insert(id).second) {
            ordered.push_back(id);
        }
    }
    for (const auto& id : ids) {
        if (!placed.contains(id)) {
            ordered.push_back(id);
        }
    }
    return ordered;
}

// Falls through from the most specific match to the least: the preferred id, the current
// collection, the workspace's session, the current document, then the first album with images. The
// preferred id wins even without images, and as a last resort the first album is taken even if
// empty. None comes back for an empty list alone.
std::optional<CaptureOneAlbumDescriptor> ContactSheetController::preferredMoodboardAlbum(
    const std::vector<CaptureOneAlbumDescriptor>& albums,
    const std::optional<std::string>& preferredID) const {
    const auto first = [&](auto accepts) -> std::optional<CaptureOneAlbumDescriptor> {
        const auto found = std::ranges::find_if(albums, accepts);
        return found == albums.end() ? std::nullopt : std::optional(*found);
    };
    const auto hasImages = [](const CaptureOneAlbumDescriptor& album) {
        return album.variantCount > 0;
    };
    if (preferredID) {
        if (auto album = first([&](const auto& each) { return each.id() == *preferredID; })) {
            return album;
        }
    }
    if (auto album =
            first([&](const auto& each) { return each.isCurrentCollection && hasImages(each); })) {
        return album;
    }
    if (const auto session = workspaceSession()) {
        if (auto album = first([&](const auto& each) {
                return each.documentID == session->sessionID && hasImages(each);
            })) {
            return album;
        }
    }
    if (auto album =
            first([&](const auto& each) { return each.isCurrentDocument && hasImages(each); })) {
        return album;
    }
    if (auto album = first(hasImages)) {
        return album;
    }
    return albums.empty() ? std::nullopt : std::optional(albums.front());
}

// Watched ids without a listed album are passed over, so the result can be empty while the watched
// set is not. Callers that need something to sync test this result, not the id set.
std::vector<CaptureOneAlbumDescriptor> ContactSheetController::selectedCaptureOneMoodboardAlbums()
    const {
    std::vector<CaptureOneAlbumDescriptor> selected;
    for (const auto& album : state_.captureOneMoodboardAlbums) {
        if (state_.selectedCaptureOneMoodboardAlbumIDs.contains(album.id())) {
            selected.push_back(album);
        }
    }
    return selected;
}

void ContactSheetController::selectFirstWatchedAlbum() {
    const auto selected = selectedCaptureOneMoodboardAlbums();
    context_.publish(state_, &ContactSheetState::selectedCaptureOneMoodboardAlbum,
                     selected.empty() ? std::nullopt : std::optional(selected.front()));
}

// Stores the ordered ids along with the first of them as the single album id. The watch setting is
// turned on even for an empty selection, because the timer's tick needs it to follow the current
// session.
void ContactSheetController::persistMoodboardAlbumSelection() {
    const auto ordered = orderedMoodboardAlbumIDs(state_.captureOneMoodboardAlbums,
                                                  state_.selectedCaptureOneMoodboardAlbumIDs);
    // The edit borrows `ordered` by reference, so the hook has to run it before returning.
    hooks_.changeAndPersistSettings([&](OrvoSettings& settings) {
        settings.moodboardCaptureOneAlbumIDs = ordered;
        settings.moodboardCaptureOneAlbumID =
            ordered.empty() ? std::nullopt : std::optional(ordered.front());
        settings.moodboardWatchesCaptureOneAlbum = true;
    });
}

void ContactSheetController::refreshCaptureOneMoodboardAlbums(
    bool persistSelection, bool syncAfterRefresh, bool searchAllDocuments,
    const std::optional<std::string>& documentID) {
    // A second request is dropped together with its persist and sync wishes; it does not run
    // later.
    if (state_.isRefreshingCaptureOneMoodboardAlbums) {
        return;
    }
    context_.publish(state_, &ContactSheetState::isRefreshingCaptureOneMoodboardAlbums, true);
    // Left empty for a search of all documents. Otherwise the given id goes before the workspace's
    // session, and without either the query is not narrowed.
    std::optional<std::string> document;
    if (!searchAllDocuments) {
        if (documentID) {
            document = documentID;
        } else if (const auto session = workspaceSession()) {
            document = session->sessionID;
        }
    }
    // Copies, because the completion runs later, when the settings and the published list may have
    // changed.
    const auto& persisted = hooks_.settings().moodboardCaptureOneAlbumIDs;
    const std::set<std::string> persistedIDs(persisted.begin(), persisted.end());
    const auto formerAlbums = state_.captureOneMoodboardAlbums;
    auto& bridge = services_.captureOneService;
    context_.runInBackground(
        [&bridge, document] { return fetchAlbums(bridge, document); },
        [this, persistSelection, syncAfterRefresh, persistedIDs, formerAlbums](AlbumFetch fetch) {
            const auto eligible = moodboardEligibleAlbums(fetch.albums);
            std::vector<CaptureOneAlbumDescriptor> listed = eligible;
            // When nothing eligible came back but the open sessions are known, former albums of
            // sessions still open stay listed. With former albums from S1 and S2 and only S2 open,
            // those of S2 remain. If the sessions are unknown, the list becomes empty.
            if (listed.empty() && fetch.openSessionIDs) {
                for (const auto& album : formerAlbums) {
                    if (fetch.openSessionIDs->contains(album.documentID)) {
                        listed.push_back(album);
                    }
                }
            }
            context_.publish(state_, &ContactSheetState::isRefreshingCaptureOneMoodboardAlbums,
                             false);
            context_.publish(state_, &ContactSheetState::captureOneMoodboardAlbums, listed);
            if (eligible.empty() && !listed.empty()) {
                context_.showStatus("Capture One albums kept from the open session");
            } else if (!fetch.openSessionIDs) {
                context_.showStatus("Could not verify open Capture One sessions");
            }
            // Stored ids fill an empty watched set before the pruning below, so they are checked
            // against the list like the others.
            if (!persistedIDs.empty() && state_.selectedCaptureOneMoodboardAlbumIDs.empty()) {
                context_.publish(state_, &ContactSheetState::selectedCaptureOneMoodboardAlbumIDs,
                                 persistedIDs);
            }
            // Not knowing which sessions are open says nothing about which albums still
            // exist: the watched set is neither pruned nor written back then.
            if (fetch.openSessionIDs) {
                // An id survives when its album is in the list: watching A and B with A and C
                // listed leaves A.
                std::set<std::string> kept;
                for (const auto& album : listed) {
                    if (state_.selectedCaptureOneMoodboardAlbumIDs.contains(album.id())) {
                        kept.insert(album.id());
                    }
                }
                context_.publish(state_, &ContactSheetState::selectedCaptureOneMoodboardAlbumIDs,
                                 std::move(kept));
            }
            selectFirstWatchedAlbum();
            // Written after the pruning, so the settings receive the ids that remain.
            if (persistSelection && fetch.openSessionIDs) {
                persistMoodboardAlbumSelection();
            }
            if (!syncAfterRefresh) {
                return;
            }
            // Watched albums are synced with status messages. An album picked by preference is
            // synced quietly and is not added to the watched set.
            if (!state_.selectedCaptureOneMoodboardAlbumIDs.empty()) {
                syncCaptureOneMoodboardAlbums(selectedCaptureOneMoodboardAlbums(), false);
            } else if (auto album = preferredMoodboardAlbum(listed, std::nullopt)) {
                syncCaptureOneMoodboardAlbums({*album}, true);
            }
        });
}

// The empty selection is itself the stored choice: the next tick finds no watched album and takes
// the refresh path, which picks one.
void ContactSheetController::watchCurrentCaptureOneSession() {
    context_.publish(state_, &ContactSheetState::selectedCaptureOneMoodboardAlbumIDs,
                     std::set<std::string>{});
    context_.publish(state_, &ContactSheetState::selectedCaptureOneMoodboardAlbum, std::nullopt);
    persistMoodboardAlbumSelection();
    context_.showStatus("Contact Sheet watching current Capture One session");
}

// Takes the albums listed at this moment; one that appears in a later refresh is not watched by
// itself.
void ContactSheetController::watchAllCaptureOneMoodboardAlbums() {
    std::set<std::string> all;
    for (const auto& album : state_.captureOneMoodboardAlbums) {
        all.insert(album.id());
    }
    context_.publish(state_, &ContactSheetState::selectedCaptureOneMoodboardAlbumIDs,
                     std::move(all));
    selectFirstWatchedAlbum();
    persistMoodboardAlbumSelection();
    context_.showStatus("Contact Sheet watching all albums");
}

void ContactSheetController::toggleMoodboardAlbumWatch(const CaptureOneAlbumDescriptor& album,
                                                       bool syncNow) {
    auto watched = state_.selectedCaptureOneMoodboardAlbumIDs;
    // erase returns how many ids it removed, so zero means the album was not watched and is added.
    if (!watched.erase(album.id())) {
        watched.insert(album.id());
    }
    // Read before the set is moved into the state.
    const auto count = watched.size();
    context_.publish(state_, &ContactSheetState::selectedCaptureOneMoodboardAlbumIDs,
                     std::move(watched));
    selectFirstWatchedAlbum();
    persistMoodboardAlbumSelection();
    context_.showStatus(count == 0 ? "Contact Sheet watching current Capture One session"
                                   : fmt::format("Contact Sheet watching {} album{}", count,
                                                 count == 1 ? "" : "s"));
    if (!syncNow) {
        return;
    }
    // This can be empty although ids are watched, when their albums are not listed. The refresh
    // then searches all documents and syncs, without writing the selection again.
    if (const auto selected = selectedCaptureOneMoodboardAlbums(); !selected.empty()) {
        syncCaptureOneMoodboardAlbums(selected, false);
    } else {
        refreshCaptureOneMoodboardAlbums(false, true, true, std::nullopt);
    }
}

// Works from its arguments alone, as it runs in the background. A failing album does not stop the
// others: if the first of two gives ten images and the second fails, the ten are returned without
// a failure. The first failure is reported when no image was collected at all.
ContactSheetController::AlbumImages ContactSheetController::collectMoodboardAlbumImages(
    const std::vector<CaptureOneAlbumDescriptor>& albums, CaptureOneService& bridge) {
    AlbumImages collected;
    std::optional<std::string> firstFailure;
    std::set<std::string> seen;
    for (const auto& album : albums) {
        auto result = bridge.albums().albumImages(album);
        if (result.failure && !firstFailure) {
            firstFailure = result.failure;
        }
        for (auto& image : result.images) {
            // One file listed by two albums is one board entry.
            const auto key = text::lowercased(detail::resolvedPathText(image.fileURL));
            // The key ignores case, so paths that differ in case alone count as one file. The
            // entry from the earlier album is kept.
            if (seen.insert(key).second) {
                collected.imports.push_back(std::move(image));
            }
        }
    }
    if (collected.imports.empty()) {
        collected.failure = firstFailure.value_or("Capture One album has no readable image files");
    }
    return collected;
}

// `automatic` silences the messages for no albums, start, failed collection and success. A board
// that could not be saved is reported either way.
void ContactSheetController::syncCaptureOneMoodboardAlbums(
    const std::vector<CaptureOneAlbumDescriptor>& albums, bool automatic) {
    const auto eligible = moodboardEligibleAlbums(albums);
    if (eligible.empty()) {
        if (!automatic) {
            context_.showStatus("No Capture One albums found");
        }
        return;
    }
    // A request during a sync is dropped without a message, not queued.
    if (state_.isSyncingCaptureOneMoodboardAlbum) {
        return;
    }
    context_.publish(state_, &ContactSheetState::isSyncingCaptureOneMoodboardAlbum, true);
    context_.publish(state_, &ContactSheetState::isRenderingMoodboardFromCaptureOne, true);
    // Made before the background run because the completion reuses it: one album gives its name,
    // three give "3 albums".
    const auto label = eligible.size() == 1 ? albumDisplayName(eligible.front())
                                            : fmt::format("{} albums", eligible.size());
    if (!automatic) {
        context_.showStatus("Syncing " + label + " to contact sheet...");
    }
    // The board the sync writes is the one shown when it started; a Set chosen meanwhile
    // keeps its own board.
    const auto scope = this->scope();
    const int slot = hooks_.selectedSetSlot();
    auto& bridge = services_.captureOneService;
    context_.runInBackground(
        [&bridge, eligible] { return collectMoodboardAlbumImages(eligible, bridge); },
        [this, automatic, label, scope, slot](AlbumImages collected) {
            context_.publish(state_, &ContactSheetState::isSyncingCaptureOneMoodboardAlbum, false);
            context_.publish(state_, &ContactSheetState::isRenderingMoodboardFromCaptureOne, false);
            // Returns before the store is touched, so a failed collection leaves the board as it
            // was.
            if (collected.failure) {
                if (!automatic) {
                    context_.showStatus(*collected.failure);
                }
                return;
            }
            const auto written =
                moodboardStore_.replaceWithLiveImages(collected.imports, scope, slot);
            // The slot matters by Set alone, as the general scope has one board for all slots. A
            // sync started by Set on slot 2 still writes slot 2 after slot 3 was chosen, but the
            // shown board is not reloaded.
            const bool shown = scope == this->scope() && (scope == ReferenceFileScope::general ||
                                                          slot == hooks_.selectedSetSlot());
            if (shown) {
                reloadMoodboard();
            }
            if (!written) {
                // Said even for the watch's own syncs: the board on disk did not change.
                context_.showStatus("Could not save the contact sheet");
                return;
            }
            if (!automatic) {
                context_.showStatus("Updated live contact sheet from " + label);
            }
        });
}

// Stops the old timer first, so that unmet conditions leave none running. The tick does not check
// the polling lifecycle or the role again; when these change, this method or the stop has to be
// called.
void ContactSheetController::restartMoodboardAlbumWatchTimer() {
    stopMoodboardAlbumWatchTimer();
    if (!hooks_.isPollingLifecycleActive() || role_ != DockViewModelRole::primary ||
        !hooks_.hasCurrentSessionAssignment()) {
        return;
    }
    moodboardAlbumWatchTimer_ =
        context_.every(moodboardAlbumWatchInterval, moodboardAlbumWatchTolerance,
                       [this] { moodboardAlbumWatchTick(); });
}

// Also called when no timer runs, as the restart does it each time; the handle is reset so that it
// no longer refers to the cancelled timer.
void ContactSheetController::stopMoodboardAlbumWatchTimer() {
    moodboardAlbumWatchTimer_.cancel();
    moodboardAlbumWatchTimer_ = {};
}

// Does nothing unless the workspace has a session, the watch is on, the board's panel is selected
// and no sync is under way. A refresh in progress is not tested here, because the refresh turns
// away a second call itself.
void ContactSheetController::moodboardAlbumWatchTick() {
    const auto& settings = hooks_.settings();
    if (!workspaceSession() || !settings.moodboardWatchesCaptureOneAlbum ||
        settings.selectedSessionPanel != SessionPanel::moodboard ||
        state_.isSyncingCaptureOneMoodboardAlbum || state_.isRenderingMoodboardFromCaptureOne) {
        return;
    }
    if (const auto selected = selectedCaptureOneMoodboardAlbums(); !selected.empty()) {
        syncCaptureOneMoodboardAlbums(selected, true);
    } else {
        // Narrowed to the workspace's session, and persisting, so ids whose albums are gone leave
        // the settings too.
        refreshCaptureOneMoodboardAlbums(true, true, false, std::nullopt);
    }
}

// The store's result is dropped, so a failed removal is not reported to the caller.
void ContactSheetController::removeSetCollection(int setSlot) {
    (void)moodboardStore_.removeAll(ReferenceFileScope::bySet, setSlot);
}

// Opens the snapshot as a store of its own and copies between slots that may differ, for example
// from slot 1 of the preset to slot 4 here. The store's error is passed on. The published board
// does not change until reloadMoodboard runs.
std::expected<void, std::string> ContactSheetController::restoreSetCollection(
    const std::filesystem::path& snapshotRoot, int targetSetSlot, int sourceSetSlot) {
    const MoodboardLibraryStore source(snapshotRoot, services_.clock, services_.newUuid,
                                       services_.imageProbe);
    if (auto restored = moodboardStore_.restoreFromPreset(ReferenceFileScope::bySet, targetSetSlot,
                                                          source, sourceSetSlot);
        !restored) {
        return std::unexpected(restored.error());
    }
    return {};
}

}  // namespace lumora
