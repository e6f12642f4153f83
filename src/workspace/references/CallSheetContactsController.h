#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CallSheetContactCandidate.h"
#include "model/Uuid.h"

namespace lumora {

class WorkspaceContext;

namespace platform {
class ContactsStore;
class ImageProbe;
}  // namespace platform

struct CallSheetContactsState {
    // The candidates of the last analysis, with the user's selections and edits.
    std::vector<CallSheetContactCandidate> callSheetContacts;
    bool isAnalyzingCallSheet = false;
    bool isAddingCallSheetContacts = false;
    // The last import's outcome, as the analysis popover shows it.
    std::string callSheetContactImportMessage;
    bool callSheetContactImportSucceeded = false;

    bool operator==(const CallSheetContactsState&) const = default;
};

// The call sheets of the shown list as the strip reads them when an analysis starts.
struct CallSheetFileList {
    // The shown list's scope key ("general", "slot3"): results are published only while the
    // strip still shows that list.
    std::string scopeKey;
    // In list order.
    std::vector<std::filesystem::path> files;
};

struct CallSheetContactsHooks {
    std::function<CallSheetFileList()> callSheetFiles;
    // The key of the list the strip shows now.
    std::function<std::string()> currentScopeKey;
};

// The contacts found on the shown call sheets: the analysis in the background, the review
// (selection and edits) and the import into the address book.
class CallSheetContactsController {
public:
    CallSheetContactsController(const WorkspaceContext& context, platform::ImageProbe& imageProbe,
                                platform::ContactsStore& contactsStore,
                                CallSheetContactsHooks hooks);

    const CallSheetContactsState& state() const { return state_; }

    void analyzeCallSheets();
    void setAllCallSheetContactsSelected(bool selected);
    void setCallSheetContactSelected(const Uuid& id, bool selected);
    void updateCallSheetContact(const CallSheetContactCandidate& contact);
    void addSelectedCallSheetContactsToContacts();

    // What the call-sheet list's own operations tell this feature. The parsed contacts belong
    // to the list they came from, so each change of the list discards them.
    void callSheetListReloaded();
    // After files were added and their status shown; an analysis follows when any file was
    // handed in, and sets its own status later.
    void callSheetFilesAdded(bool anyFileHandedIn);
    void callSheetFilesRemoved();

private:
    void discardContacts();
    void finishAnalysis(std::uint64_t generation, const std::string& scopeKey,
                        std::vector<CallSheetContactCandidate> candidates);
    void importContacts();

    const WorkspaceContext& context_;
    platform::ImageProbe& imageProbe_;
    platform::ContactsStore& contactsStore_;
    CallSheetContactsHooks hooks_;
    CallSheetContactsState state_;
    // Counts the discards: an analysis that started before one is out of date.
    std::uint64_t contactsGeneration_ = 0;
    // An analysis asked for while one ran, to run once that one is over.
    bool isAnalysisRequestedAgain_ = false;
};

// "Found 1 call sheet contact", "Found 12 call sheet contacts".
std::string callSheetAnalysisStatus(std::size_t count);
// "Added 3 contacts to ~/.local/share/Lumora Contacts.": the destination is where the contacts
// store puts them.
std::string callSheetImportMessage(int count, std::string_view destination);

}  // namespace lumora
