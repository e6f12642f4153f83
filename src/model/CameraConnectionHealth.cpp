#include "model/CameraConnectionHealth.h"

#include "model/detail/CanonicalText.h"

namespace lumora {

bool CameraConnectionHealth::operator==(const CameraConnectionHealth& other) const {
    return tetherState == other.tetherState && linkSamples == other.linkSamples &&
           dropCount == other.dropCount && detail::sameOptionalText(wiredLabel, other.wiredLabel) &&
           detail::sameOptionalText(connectionDetailLabel, other.connectionDetailLabel);
}

}  // namespace lumora
