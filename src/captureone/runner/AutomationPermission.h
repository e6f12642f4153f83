#pragma once

#include <string>

namespace lumora {

// The system's consent for this process to drive another application by script. macOS asks
// the user once per application; Linux has no such consent, so there everything is allowed.
class AutomationPermission {
public:
    static constexpr int allowed = 0;
    // The user has not decided yet and asking was not allowed.
    static constexpr int consentRequired = -1744;

    virtual ~AutomationPermission() = default;
    // The system's status for sending any script command to the application: `allowed`,
    // `consentRequired` or another (negative) status. May block while the user is asked.
    virtual int determinePermission(const std::string& bundleIdentifier, bool askUserIfNeeded) = 0;
};

class AlwaysAllowedAutomationPermission final : public AutomationPermission {
public:
    int determinePermission(const std::string&, bool) override { return allowed; }
};

}  // namespace lumora
