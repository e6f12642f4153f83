#pragma once

#include <memory>

#include "platform/ServiceAdvertiser.h"

namespace lumora::platform {

// Avahi client on its own threaded poll. Without a daemon it logs one line and waits for one;
// on a name collision it takes Avahi's alternative name and announces again.
class AvahiServiceAdvertiser final : public ServiceAdvertiser {
public:
    AvahiServiceAdvertiser();
    ~AvahiServiceAdvertiser() override;

    AdvertisementId advertise(ServiceAdvertisement advertisement) override;
    void withdraw(AdvertisementId advertisement) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumora::platform
