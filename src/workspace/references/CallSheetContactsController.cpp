/*
 * Turns call sheet files into contact candidates in a background run, keeps them for selection and
 * editing, and writes the selected ones to the contacts store. Results come back through
 * finishAnalysis, which accepts them when both the generation and the scope key captured at the
 * start still match. Each notice that the file list changed discards the candidates and raises the
 * generation, so a run already under way goes stale. State changes go through context_.publish,
 * with edits made on a copy of the list first.
 */
#include "workspace/references/CallSheetContactsController.h"

#include <algorithm>

#include "platform/ContactsStore.h"
#include "platform/ImageProbe.h"
#include "references/callsheet/CallSheetParser.h"
#include "references/contacts/CallSheetContactImporter.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

CallSheetContactsController::CallSheetContactsController(const WorkspaceContext& context,
                                                         platform::ImageProbe& imageProbe,
                                                         platform::ContactsStore& contactsStore,
                                                         CallSheetContactsHooks hooks)
    : context_(context),
      imageProbe_(imageProbe),
      contactsStore_(contactsStore),
      hooks_(std::move(hooks)) {}

void CallSheetContactsController::analyzeCallSheets() {
    CallSheetFileList list = hooks_.callSheetFiles();
    if (list.files.empty()) {
        context_.showStatus("Add a call sheet before analyzing");
        return;
    }
    // A request during a run is noted instead of starting a second one. finishAnalysis acts on the
    // note when the finished result is stale; a current result already answers it.
    if (state_.isAnalyzingCallSheet) {
        isAnalysisRequestedAgain_ = true;
        return;
    }
    context_.publish(state_, &CallSheetContactsState::callSheetContactImportMessage, "");
    context_.publish(state_, &CallSheetContactsState::isAnalyzingCallSheet, true);
    // Captured by value to compare later: a run started at generation 4 is dropped once a removal
    // has raised the counter to 5.
    const std::uint64_t generation = contactsGeneration_;
    // The background part gets the probe and the moved file list but not `this`, so it touches no
    // controller state.
    auto& probe = imageProbe_;
    context_.runInBackground([files = std::move(list.files),
                              &probe] { return references::callSheetCandidates(files, probe); },
                             [this, generation, scopeKey = std::move(list.scopeKey)](
                                 std::vector<CallSheetContactCandidate> candidates) {
                                 finishAnalysis(generation, scopeKey, std::move(candidates));
                             });
}

void CallSheetContactsController::finishAnalysis(
    std::uint64_t generation, const std::string& scopeKey,
    std::vector<CallSheetContactCandidate> candidates) {
    // Lowered before a possible rerun, because analyzeCallSheets would otherwise see a run in
    // progress and just note the request again.
    context_.publish(state_, &CallSheetContactsState::isAnalyzingCallSheet, false);
    // Read and cleared in one step, so a noted request leads to one rerun at most.
    const bool requestedAgain = std::exchange(isAnalysisRequestedAgain_, false);
    // The list changed while the sheets were read (another Set or scope, files added or
    // removed): these contacts belong to a list the strip no longer shows.
    if (generation != contactsGeneration_ || scopeKey != hooks_.currentScopeKey()) {
        if (requestedAgain) {
            analyzeCallSheets();
        }
        return;
    }
    // Taken before the list is moved from.
    const std::size_t count = candidates.size();
    context_.publish(state_, &CallSheetContactsState::callSheetContacts, std::move(candidates));
    context_.showStatus(count == 0 ? "No contacts found in call sheet"
                                   : callSheetAnalysisStatus(count));
}

void CallSheetContactsController::setAllCallSheetContactsSelected(bool selected) {
    auto contacts = state_.callSheetContacts;
    for (auto& contact : contacts) {
        contact.isSelected = selected;
    }
    context_.publish(state_, &CallSheetContactsState::callSheetContacts, std::move(contacts));
}

void CallSheetContactsController::setCallSheetContactSelected(const Uuid& id, bool selected) {
    auto contacts = state_.callSheetContacts;
    const auto found = std::ranges::find(contacts, id, &CallSheetContactCandidate::id);
    // An id whose candidate was discarded meanwhile matches nothing, and nothing is published
    // then.
    if (found == contacts.end()) {
        return;
    }
    found->isSelected = selected;
    context_.publish(state_, &CallSheetContactsState::callSheetContacts, std::move(contacts));
}

void CallSheetContactsController::updateCallSheetContact(const CallSheetContactCandidate& contact) {
    auto contacts = state_.callSheetContacts;
    const auto found = std::ranges::find(contacts, contact.id, &CallSheetContactCandidate::id);
    if (found == contacts.end()) {
        return;
    }
    *found = contact;
    context_.publish(state_, &CallSheetContactsState::callSheetContacts, std::move(contacts));
    context_.publish(state_, &CallSheetContactsState::callSheetContactImportMessage, "");
    context_.showStatus("Updated call sheet contact");
}

void CallSheetContactsController::addSelectedCallSheetContactsToContacts() {
    if (state_.isAddingCallSheetContacts) {
        return;
    }
    // Also true for an empty list, so a request without candidates ends here with the same
    // message.
    if (std::ranges::none_of(state_.callSheetContacts, &CallSheetContactCandidate::isSelected)) {
        context_.showStatus("Select call sheet contacts to add");
        context_.publish(state_, &CallSheetContactsState::callSheetContactImportSucceeded, false);
        context_.publish(state_, &CallSheetContactsState::callSheetContactImportMessage,
                         "Select call sheet contacts to add.");
        return;
    }
    context_.publish(state_, &CallSheetContactsState::callSheetContactImportMessage, "");
    // Raised before the import is posted, so that a second request arriving in between returns at
    // the guard above.
    context_.publish(state_, &CallSheetContactsState::isAddingCallSheetContacts, true);
    // The contacts are read when the import runs, with the edits made until then.
    context_.post([this] { importContacts(); });
}

void CallSheetContactsController::importContacts() {
    references::CallSheetContactImporter importer(contactsStore_);
    // Holds the number added on success and the error text otherwise; either one ends up as the
    // import message.
    const auto added = importer.importSelectedContacts(state_.callSheetContacts);
    context_.publish(state_, &CallSheetContactsState::isAddingCallSheetContacts, false);
    const std::string message =
        added ? callSheetImportMessage(*added, contactsStore_.destinationName()) : added.error();
    context_.publish(state_, &CallSheetContactsState::callSheetContactImportSucceeded,
                     added.has_value());
    context_.publish(state_, &CallSheetContactsState::callSheetContactImportMessage, message);
    context_.showStatus(message);
}

// The last import message stays, unlike after a removal.
void CallSheetContactsController::callSheetListReloaded() {
    discardContacts();
}

// Discarding comes first so that a new analysis captures the raised generation. If a run is
// already going, the discard makes it stale and analyzeCallSheets notes the request, so
// finishAnalysis drops the old result and reads the new list.
void CallSheetContactsController::callSheetFilesAdded(bool anyFileHandedIn) {
    discardContacts();
    if (anyFileHandedIn) {
        analyzeCallSheets();
    }
}

void CallSheetContactsController::callSheetFilesRemoved() {
    discardContacts();
    context_.publish(state_, &CallSheetContactsState::callSheetContactImportMessage, "");
}

void CallSheetContactsController::discardContacts() {
    // Raised even when no candidates are shown, since a run may still be reading the old files.
    ++contactsGeneration_;
    context_.publish(state_, &CallSheetContactsState::callSheetContacts,
                     std::vector<CallSheetContactCandidate>{});
}

std::string callSheetAnalysisStatus(std::size_t count) {
    return "Found " + std::to_string(count) + " call sheet contact" + (count == 1 ? "" : "s");
}

std::string callSheetImportMessage(int count, std::string_view destination) {
    return "Added " + std::to_string(count) + " contact" + (count == 1 ? "" : "s") + " to " +
           std::string(destination) + ".";
}

}  // namespace lumora
