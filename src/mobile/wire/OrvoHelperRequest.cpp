#include "mobile/wire/OrvoHelperRequest.h"

#include "mobile/wire/WireJson.h"

namespace lumora {

std::expected<OrvoHelperRequest, WireError> decodeHelperRequest(std::string_view message) {
    return decodeWireMessage<OrvoHelperRequest>(message);
}

std::expected<std::string, WireError> encodeHelperRequest(const OrvoHelperRequest& request) {
    return encodeWireMessage(request);
}

}  // namespace lumora
