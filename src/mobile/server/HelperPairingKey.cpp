#include "mobile/server/HelperPairingKey.h"

namespace lumora::mobile {

namespace {

// 44 characters of the base64 alphabet, used as text (never decoded), matching the apps' build.
constexpr std::string_view kDefaultPairingKey = "fnOSHPIeFt7Zh/GiFve5gAg+NNUKgzgf7LmaKq2WI1w=";

}  // namespace

std::string helperPairingKey(const platform::Defaults& defaults) {
    auto configured = defaults.textValue(kHelperPairingKeySetting);
    if (configured && !configured->empty()) {
        return std::move(*configured);
    }
    return std::string(kDefaultPairingKey);
}

}  // namespace lumora::mobile
