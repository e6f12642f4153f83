/*
 * Composes the texts of support mails and the mailto URL that carries them. The bodies build on
 * each other: the manual one extends the bug mail body, which ends in the footer. The URL is made
 * only after the address passes its check, because the address goes in unencoded while subject and
 * body are encoded.
 */
#include "app/SupportMail.h"

#include "platform/PercentEncoding.h"

namespace lumora::supportmail {

namespace {

std::string orUnknown(const std::optional<std::string>& value) {
    return value ? *value : "Unknown";
}

}  // namespace

// With version "2.1" and no build, the product line reads "Lumora 2.1 (Unknown)".
std::string footer(const BundleFacts& facts) {
    return "\n\n---\nLumora " + orUnknown(facts.version) + " (" + orUnknown(facts.build) + ")\n" +
           facts.operatingSystemVersion;
}

std::string bugMailBody(const BundleFacts& facts) {
    return "Please describe what happened, what you expected, and the steps that caused the "
           "problem:\n\n\n\nA diagnostic report is attached automatically. It contains recent "
           "Lumora logs and basic app/system information, but not reference media, set notes, "
           "passwords, or account credentials.\n\n" +
           footer(facts);
}

std::string manualAttachmentBody(const BundleFacts& facts, const std::filesystem::path& report) {
    return bugMailBody(facts) + "\n\nPlease attach this diagnostic report:\n" + report.string();
}

// The map orders its entries by key, so "Dual-session window" comes before "Session mode" whatever
// the order written here.
std::map<std::string, std::string> appState(const OrvoSettings& settings) {
    const bool multi = settings.sessionWorkflowMode == SessionWorkflowMode::multi;
    return {
        {"Session mode", multi ? "Vura Zezarud" : "Single Session"},
        {"Dual-session window", multi ? "Enabled" : "Disabled"},
        {"Theme", std::string(title(settings.themeColor))},
    };
}

bool isUsableAddress(const std::string& address) {
    const auto at = address.find('@');
    // Needs exactly one "@" with text on both sides: "a@b" passes, "a@" fails as at + 1 equals the
    // size 2. A leading "-" could be read as an option on a command line.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() ||
        address.find('@', at + 1) != std::string::npos || address.starts_with('-')) {
        return false;
    }
    // Read as unsigned, the bytes of non-ASCII letters are 0x80 or higher and so are refused,
    // along with spaces, control characters and URL delimiters such as "?" and "&".
    for (const unsigned char c : address) {
        if (c <= 0x20 || c >= 0x7F || c == '?' || c == '&' || c == '#' || c == '%' || c == '/' ||
            c == ':' || c == ',' || c == ';' || c == '"' || c == '<' || c == '>' || c == '\\') {
            return false;
        }
    }
    return true;
}

std::optional<std::string> mailtoURL(const std::string& address, const std::string& subject,
                                     const std::string& body) {
    if (!isUsableAddress(address)) {
        return std::nullopt;
    }
    return "mailto:" + address + "?subject=" + platform::percentEncoded(subject) +
           "&body=" + platform::percentEncoded(body);
}

}  // namespace lumora::supportmail
