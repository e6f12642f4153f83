#include "platform/linux/VCardText.h"

namespace lumora::platform {

namespace {

constexpr std::size_t maximumLineOctets = 75;

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// A folded line continues on the next with one leading space, which counts toward its 75.
void appendFolded(std::string& text, std::string_view line) {
    std::size_t limit = maximumLineOctets;
    while (line.size() > limit) {
        // Back over the continuation bytes of the character the limit falls in: at most three,
        // as a character takes four bytes at most. More than three are stray bytes of no
        // character, which are cut at the limit, so every line ends shorter than the rest.
        std::size_t cut = limit;
        for (int back = 0; back < 3 && isContinuationByte(line[cut]); ++back) {
            --cut;
        }
        if (isContinuationByte(line[cut])) {
            cut = limit;
        }
        text.append(line.substr(0, cut));
        text += "\r\n ";
        line.remove_prefix(cut);
        limit = maximumLineOctets - 1;
    }
    text.append(line);
    text += "\r\n";
}

void appendProperty(std::string& text, std::string_view name, std::string_view value) {
    std::string line(name);
    line += ':';
    line += value;
    appendFolded(text, line);
}

std::string fullName(const NewContact& contact) {
    if (contact.givenName.empty() || contact.familyName.empty()) {
        return contact.givenName + contact.familyName;
    }
    return contact.givenName + " " + contact.familyName;
}

}  // namespace

std::string escapedVCardValue(std::string_view value) {
    std::string escaped;
    for (std::size_t index = 0; index < value.size(); ++index) {
        const char character = value[index];
        switch (character) {
            case '\\':
                escaped += "\\\\";
                break;
            case ',':
                escaped += "\\,";
                break;
            case ';':
                escaped += "\\;";
                break;
            case '\r':
                if (index + 1 < value.size() && value[index + 1] == '\n') {
                    ++index;
                }
                escaped += "\\n";
                break;
            case '\n':
                escaped += "\\n";
                break;
            default:
                escaped += character;
        }
    }
    return escaped;
}

std::string vCardText(const std::vector<NewContact>& contacts) {
    std::string text;
    for (const NewContact& contact : contacts) {
        appendProperty(text, "BEGIN", "VCARD");
        appendProperty(text, "VERSION", "3.0");
        appendProperty(text, "N",
                       escapedVCardValue(contact.familyName) + ";" +
                           escapedVCardValue(contact.givenName) + ";;;");
        appendProperty(text, "FN", escapedVCardValue(fullName(contact)));
        appendProperty(text, "ORG", escapedVCardValue(contact.organizationName));
        for (const std::string& phone : contact.mobilePhoneNumbers) {
            appendProperty(text, "TEL;TYPE=CELL", escapedVCardValue(phone));
        }
        for (const std::string& email : contact.workEmails) {
            appendProperty(text, "EMAIL;TYPE=WORK", escapedVCardValue(email));
        }
        appendProperty(text, "END", "VCARD");
    }
    return text;
}

}  // namespace lumora::platform
