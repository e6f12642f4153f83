// The vCard writer on arbitrary contact values: it ends, every line is at most 75 octets and
// ends in CR LF, and no value starts a card or a property of its own.
// Fields: given name, family name, organization, then phone numbers and e-mail addresses in
// turn.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFields.h"
#include "platform/linux/VCardText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumora;
    const fuzzing::FuzzFields fields(data, size);
    platform::NewContact contact{fields.text(0), fields.text(1), fields.text(2), {}, {}};
    const auto rest = fields.rest(3);
    for (std::size_t index = 0; index < rest.size(); ++index) {
        (index % 2 == 0 ? contact.mobilePhoneNumbers : contact.workEmails).push_back(rest[index]);
    }
    const std::string text = platform::vCardText({contact});
    std::size_t cards = 0;
    for (std::size_t start = 0; start < text.size();) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos || end - start > 75) {
            std::abort();
        }
        if (text.compare(start, end - start, "BEGIN:VCARD") == 0) {
            ++cards;
        }
        start = end + 2;
    }
    if (cards != 1) {
        std::abort();
    }
    return 0;
}
