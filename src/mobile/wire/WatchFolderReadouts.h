#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/Date.h"
#include "model/StoredFields.h"
#include "model/Uuid.h"

namespace lumora {

// One folder's summary on the Watch.
struct WatchFolderReadout {
    std::int64_t imageCount = 0;
    std::string sizeText;
    std::string formatText;
    std::int64_t folderCount = 0;

    bool operator==(const WatchFolderReadout&) const = default;
};

inline auto recordFields(std::type_identity<WatchFolderReadout>) {
    using Readout = WatchFolderReadout;
    return std::tuple{
        requiredField("imageCount", &Readout::imageCount),
        requiredField("sizeText", &Readout::sizeText),
        requiredField("formatText", &Readout::formatText),
        requiredField("folderCount", &Readout::folderCount),
    };
}

// Images newly marked as selects by one folder refresh.
struct WatchSelectEvent {
    // New for every event, so that a receiver shows each once.
    Uuid id;
    std::int64_t count = 0;
    Date occurredAt{};

    bool operator==(const WatchSelectEvent&) const = default;
};

inline auto recordFields(std::type_identity<WatchSelectEvent>) {
    using Event = WatchSelectEvent;
    return std::tuple{
        requiredField("id", &Event::id),
        requiredField("count", &Event::count),
        requiredField("occurredAt", &Event::occurredAt),
    };
}

// The Watch's summary of the session's capture folder and selects.
struct WatchFolderReadouts {
    // A new value means the counting started again.
    Uuid contextID;
    std::string sessionName;
    std::string filterDescription;
    bool filterActive = false;
    WatchFolderReadout capture;
    WatchFolderReadout selects;
    Date updatedAt{};
    std::optional<WatchSelectEvent> latestSelectEvent;

    bool operator==(const WatchFolderReadouts&) const = default;
};

inline auto recordFields(std::type_identity<WatchFolderReadouts>) {
    using Readouts = WatchFolderReadouts;
    return std::tuple{
        requiredField("contextID", &Readouts::contextID),
        requiredField("sessionName", &Readouts::sessionName),
        requiredField("filterDescription", &Readouts::filterDescription),
        requiredField("filterActive", &Readouts::filterActive),
        requiredField("capture", &Readouts::capture),
        requiredField("selects", &Readouts::selects),
        requiredField("updatedAt", &Readouts::updatedAt),
        field("latestSelectEvent", &Readouts::latestSelectEvent),
    };
}

}  // namespace lumora
