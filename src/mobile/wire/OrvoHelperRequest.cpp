#include "mobile/wire/OrvoHelperRequest.h"

#include <cmath>

#include "mobile/wire/WireJson.h"
#include "text/Text.h"

namespace lumora {

std::expected<OrvoHelperRequest, WireError> decodeHelperRequest(std::string_view message) {
    auto request = decodeWireMessage<OrvoHelperRequest>(message);
    // The device ID names the device's key, its approval and its folder grant; an escaped NUL
    // or line break in it would make one device look like another in each of them.
    if (request && request->clientDevice &&
        text::containsControlCharacter(request->clientDevice->id)) {
        return std::unexpected(WireError{"device ID holds a control character"});
    }
    return request;
}

std::expected<std::string, WireError> encodeHelperRequest(const OrvoHelperRequest& request) {
    return encodeWireMessage(request);
}

bool isIssuedWithin(const OrvoHelperRequest& request, Date now, double seconds) {
    if (!request.issuedAt) {
        return false;
    }
    // Subtracting the dates themselves overflows when they lie more than 292 years apart. Two
    // 64-bit tick counts and their difference are exact in a long double (64 significant bits
    // or more), so the difference is exact and cannot overflow.
    const long double ticks =
        static_cast<long double>(now.time_since_epoch().count()) -
        static_cast<long double>(request.issuedAt->time_since_epoch().count());
    using Period = Date::duration::period;
    return std::fabs(ticks) * Period::num / Period::den <= static_cast<long double>(seconds);
}

}  // namespace lumora
