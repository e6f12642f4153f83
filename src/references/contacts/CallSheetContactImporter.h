#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "model/CallSheetContactCandidate.h"
#include "platform/ContactsStore.h"

namespace lumora::references {

// Failures of the import itself, besides those the address book reports.
enum class CallSheetContactImportError { accessDenied, noSelectedContacts };
std::string localizedDescription(CallSheetContactImportError error);

struct ContactName {
    std::string givenName;
    std::string familyName;

    bool operator==(const ContactName&) const = default;
};

// Adds the selected call-sheet candidates to the address book as new contacts, all in one save.
// Main thread only.
class CallSheetContactImporter {
public:
    explicit CallSheetContactImporter(platform::ContactsStore& store);

    std::expected<bool, std::string> requestAccess();
    // The number of contacts added, or the description of why none was.
    std::expected<int, std::string> importSelectedContacts(
        const std::vector<CallSheetContactCandidate>& candidates);

    // "Doe, Jane" and "Jane Doe" both give given "Jane" and family "Doe"; a trailing "Jr.",
    // "III" and the like stays with the family name.
    static ContactName splitContactName(std::string_view fullName);
    static platform::NewContact newContact(const CallSheetContactCandidate& candidate);

private:
    platform::ContactsStore& store_;
};

}  // namespace lumora::references
