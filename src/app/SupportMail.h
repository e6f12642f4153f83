#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "model/OrvoSettings.h"

namespace lumora {

// The texts of the mails to support and the facts they name.
namespace supportmail {

inline constexpr const char* supportAddressKey = "Lumora.SupportEmailAddress";
// On a domain reserved for examples: a build for real users sets its own.
inline constexpr const char* defaultSupportAddress = "support@example.com";

inline constexpr const char* bugMailSubject = "Lumora Bug Report";
inline constexpr const char* supportMailSubject = "Lumora Support";

struct BundleFacts {
    std::optional<std::string> version;
    std::optional<std::string> build;
    std::string operatingSystemVersion;
};

// Two line feeds, "---", the product with version and build, and on a line of its own the
// operating system's name and version; no line feed at the end.
std::string footer(const BundleFacts& facts);
std::string bugMailBody(const BundleFacts& facts);
// The bug mail body, then the report's full path for attaching by hand.
std::string manualAttachmentBody(const BundleFacts& facts, const std::filesystem::path& report);

// "Session mode", "Dual-session window" and "Theme", from the settings record.
std::map<std::string, std::string> appState(const OrvoSettings& settings);

// Whether the text can stand as the one recipient of a mail: an address with a local part and
// a domain, and nothing that a mail URL or a command line would read as more than that.
bool isUsableAddress(const std::string& address);
// A "mailto:" URL with the query values percent-encoded; none for an unusable address.
std::optional<std::string> mailtoURL(const std::string& address, const std::string& subject,
                                     const std::string& body);

}  // namespace supportmail

}  // namespace lumora
