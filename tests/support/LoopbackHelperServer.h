#pragma once

#include <string>

#include "mobile/server/HelperPairingKey.h"
#include "mobile/server/OrvoHelperServer.h"
#include "platform/linux/OpenSslTlsPskListener.h"
#include "support/FakeNetworkInterfaces.h"
#include "support/FakeServiceAdvertiser.h"
#include "support/MemoryDefaults.h"

// Header only: the executables that use it link the OpenSSL listener themselves.

namespace lumora::testing {

// A pairing key for tests only, never the one the apps are built with.
inline constexpr const char* kLoopbackPairingKey = "Loopback+PairingKey/ForTheTestsOnly0000000=";

// What the mobile helper's server stands on in a test over real TLS: the OpenSSL listener on a
// free loopback port, the advertisement and the network interfaces faked, the pairing key held
// in memory. The server's queue and clock are the caller's.
class LoopbackHelperServer {
public:
    explicit LoopbackHelperServer(const std::string& pairingKey = kLoopbackPairingKey) {
        defaults.setText(mobile::kHelperPairingKeySetting, pairingKey);
    }

    // The interfaces to report; none: the fake ones below.
    OrvoHelperServer::Environment environment(
        platform::RunLoop& queue, platform::Clock& clock,
        const platform::NetworkInterfaces* networkInterfaces = nullptr) {
        return OrvoHelperServer::Environment{
            .queue = queue,
            .clock = clock,
            .listener = listener,
            .advertiser = advertiser,
            .interfaces = networkInterfaces != nullptr ? *networkInterfaces : interfaces,
            .defaults = defaults,
            .port = 0,
            .loopbackOnly = true};
    }

    platform::OpenSslTlsPskListener listener;
    platform::FakeServiceAdvertiser advertiser;
    platform::FakeNetworkInterfaces interfaces;
    platform::MemoryDefaults defaults;
};

}  // namespace lumora::testing
