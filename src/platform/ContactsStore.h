#pragma once

#include <expected>
#include <string>
#include <vector>

namespace lumora::platform {

// A contact to be created. Every phone number is a mobile number and every address a work
// address.
struct NewContact {
    std::string givenName;
    std::string familyName;
    std::string organizationName;
    std::vector<std::string> mobilePhoneNumbers;
    std::vector<std::string> workEmails;

    bool operator==(const NewContact&) const = default;
};

// The user's address book. Main thread only.
class ContactsStore {
public:
    virtual ~ContactsStore() = default;
    // Whether contacts may be added; an error's description when the answer itself failed.
    virtual std::expected<bool, std::string> requestAccess() = 0;
    // Adds all the contacts as new ones, or none of them; the error's description on failure.
    virtual std::expected<void, std::string> save(const std::vector<NewContact>& contacts) = 0;
    // Where added contacts go, as a message names it to the user: the address book's name, or
    // the folder the contacts are written to.
    virtual std::string destinationName() const = 0;
};

}  // namespace lumora::platform
