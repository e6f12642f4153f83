#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ContactsStore.h"

namespace lumora::platform {

// The contacts as one vCard 3.0 text: one card each with N, FN, ORG, a TEL;TYPE=CELL per phone
// number and an EMAIL;TYPE=WORK per address. Values are escaped (backslash, comma, semicolon,
// line breaks), so no value can end a card or add a property, and lines are folded at 75
// octets without splitting a character. Lines end with CR LF.
std::string vCardText(const std::vector<NewContact>& contacts);

// A value with backslash, comma and semicolon escaped and each line break written as "\n".
std::string escapedVCardValue(std::string_view value);

}  // namespace lumora::platform
