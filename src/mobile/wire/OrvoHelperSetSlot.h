/*
 * Lists one Set with its notes, its camera placement and the workspace it belongs to. Only the
 * slot, the name and the notes are required; an entry can therefore describe a Set without saying
 * anything about a workspace.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/StoredFields.h"

namespace lumora {

// One Set as the apps list it. Identity: slot.
struct OrvoHelperSetSlot {
    // A separate number from workspaceSlot and localSetNumber below; nothing here derives one from
    // another.
    std::int64_t slot = 0;
    std::string name;
    std::string notes;
    std::optional<std::string> cameraHeight;
    std::optional<std::string> distanceToSubject;
    // "SLOT 1" or "SLOT 2".
    std::optional<std::string> workspaceLabel;
    std::optional<std::string> workspaceName;
    std::optional<std::string> workspaceSessionIdentifier;
    // Assigned and open are separate optional flags, so one can be known without the other. No
    // value is not the same as false.
    std::optional<bool> workspaceAssigned;
    std::optional<bool> workspaceOpen;
    std::optional<std::int64_t> workspaceSlot;
    std::optional<std::int64_t> localSetNumber;
    std::optional<bool> hasSavedContent;

    bool operator==(const OrvoHelperSetSlot&) const = default;
};

// Keep each entry's kind in step with its member: field for an optional, requiredField for the
// rest.
inline auto recordFields(std::type_identity<OrvoHelperSetSlot>) {
    using Slot = OrvoHelperSetSlot;
    return std::tuple{
        requiredField("slot", &Slot::slot),
        requiredField("name", &Slot::name),
        requiredField("notes", &Slot::notes),
        field("cameraHeight", &Slot::cameraHeight),
        field("distanceToSubject", &Slot::distanceToSubject),
        field("workspaceLabel", &Slot::workspaceLabel),
        field("workspaceName", &Slot::workspaceName),
        field("workspaceSessionIdentifier", &Slot::workspaceSessionIdentifier),
        field("workspaceAssigned", &Slot::workspaceAssigned),
        field("workspaceOpen", &Slot::workspaceOpen),
        field("workspaceSlot", &Slot::workspaceSlot),
        field("localSetNumber", &Slot::localSetNumber),
        field("hasSavedContent", &Slot::hasSavedContent),
    };
}

}  // namespace lumora
