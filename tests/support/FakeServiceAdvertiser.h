/*
 * Keeps two views of the advertisements: a map of those still standing, which withdraw shrinks,
 * and a history that only grows. There is no locking, so calls must not overlap.
 */
#pragma once

#include <map>
#include <vector>

#include "platform/ServiceAdvertiser.h"

namespace lumora::platform {

// Records what is advertised; `active` is what the network would see now.
class FakeServiceAdvertiser final : public ServiceAdvertiser {
public:
    AdvertisementId advertise(ServiceAdvertisement advertisement) override {
        const AdvertisementId id = nextId_++;
        // Copied here before the next line moves from it; the other order would record a
        // moved-from value.
        history_.push_back(advertisement);
        active_[id] = std::move(advertisement);
        return id;
    }
    // Erasing an id that is not in the map does nothing, so withdrawing twice is harmless.
    void withdraw(AdvertisementId advertisement) override { active_.erase(advertisement); }

    std::vector<ServiceAdvertisement> active() const {
        std::vector<ServiceAdvertisement> shown;
        // The map is ordered by id and ids count up, so the result is in the order of advertising.
        for (const auto& [id, advertisement] : active_) {
            shown.push_back(advertisement);
        }
        return shown;
    }
    const std::vector<ServiceAdvertisement>& history() const { return history_; }

private:
    AdvertisementId nextId_ = 1;
    std::map<AdvertisementId, ServiceAdvertisement> active_;
    std::vector<ServiceAdvertisement> history_;
};

}  // namespace lumora::platform
