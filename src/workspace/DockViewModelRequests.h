#pragma once

#include <optional>
#include <string>
#include <vector>

// The parts of a mobile helper request and response that the preset commands read and write.
// The mobile helper decodes its wire request into one of these and copies the answer back into
// its wire response, adding the snapshot and camera state it builds itself.

namespace lumora {

struct HelperProfileRequest {
    enum class Command { saveProfile, loadProfile };

    std::string requestID;
    Command command = Command::saveProfile;
    // The session mode the app believes the Mac is in: "single" or "multi".
    std::optional<std::string> profileWorkflowMode;
    std::optional<std::string> profileName;
    std::optional<bool> replaceExistingProfile;
    // A Set of this workspace to select first.
    std::optional<int> setSlot;

    bool operator==(const HelperProfileRequest&) const = default;
};

struct HelperProfileResponse {
    std::string requestID;
    bool success = false;
    std::string message;
    // On success the mobile helper adds a fresh snapshot and the selected Set's camera state.
    bool includesSnapshot = false;
    std::vector<std::string> savedProfileNames;
    std::string profileWorkflowMode;
    bool profileNeedsReplacementConfirmation = false;

    bool operator==(const HelperProfileResponse&) const = default;
};

}  // namespace lumora
