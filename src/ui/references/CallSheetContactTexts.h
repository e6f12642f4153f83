#pragma once

#include <string>
#include <vector>

#include "model/CallSheetContactCandidate.h"
#include "ui/ThemePalette.h"

// What the call-sheet contact review shows, computed without a display.
namespace lumora {

// The editor's Phone and Email fields back into lists: split at ",", ";" and line feeds,
// parts trimmed, empty ones dropped; nothing else (no de-duplication, no clean-up).
std::vector<std::string> splitCallSheetList(const std::string& text);

// The entries joined with ", ", as the editor's fields show a list.
std::string joinedCallSheetList(const std::vector<std::string>& parts);

// A contact has details when either list has an entry, blank ones included.
bool callSheetContactHasDetails(const CallSheetContactCandidate& contact);
// The row's second line: the phones, "  |  ", the e-mails, each only when not blank; "No phone
// or email found" when both are.
std::string callSheetDetailLine(const CallSheetContactCandidate& contact);

// A row's outline and detail colour: red when the contact has nothing to reach it by.
struct CallSheetContactRowLook {
    SrgbColor outline;
    double outlineWidth = 1;
    SrgbColor detailText;

    bool operator==(const CallSheetContactRowLook&) const = default;
};

CallSheetContactRowLook callSheetContactRowLook(const CallSheetContactCandidate& contact,
                                                bool isSelected);

// "Choose which parsed contacts to add." with no contacts, else "3 selected of 12".
std::string callSheetAnalysisSubtitle(const std::vector<CallSheetContactCandidate>& contacts);
int selectedCallSheetContactCount(const std::vector<CallSheetContactCandidate>& contacts);

// What the analysis popover's body shows, the first that applies, and how high it is.
enum class CallSheetAnalysisBody { reading, noContacts, noMatch, list };

CallSheetAnalysisBody callSheetAnalysisBody(bool isAnalyzing, std::size_t contactCount,
                                            std::size_t shownCount);
// 92 while reading or with no match, 112 with no contacts, else the list's height.
double callSheetAnalysisBodyHeight(CallSheetAnalysisBody body, std::size_t shownCount);
// Rows of 34 with 5 between them and 4 more, for at most 15 rows: 38 for one, 584 for 15.
double callSheetContactListHeight(std::size_t shownCount);

}  // namespace lumora
