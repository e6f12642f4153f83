/*
 * Turns responses into message text and back through the shared wire JSON functions, adding no
 * check of its own.
 */
#include "mobile/wire/OrvoHelperResponse.h"

#include "mobile/wire/WireJson.h"

namespace lumora {

std::expected<OrvoHelperResponse, WireError> decodeHelperResponse(std::string_view message) {
    return decodeWireMessage<OrvoHelperResponse>(message);
}

std::expected<std::string, WireError> encodeHelperResponse(const OrvoHelperResponse& response) {
    return encodeWireMessage(response);
}

}  // namespace lumora
