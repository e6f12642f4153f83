// The mobile helper's request parser on arbitrary bytes, and the response coders beside it:
// nothing crashes, and a message that decodes encodes again and decodes to the same record,
// since the server answers from what it decoded. A decoded request also goes through the
// server's age check, which compares the phone's date with the Mac's however far apart.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mobile/wire/OrvoHelperRequest.h"
#include "mobile/wire/OrvoHelperResponse.h"

namespace {

template <typename Decode, typename Encode>
void decodeAndReencode(std::string_view bytes, Decode decode, Encode encode) {
    const auto decoded = decode(bytes);
    if (!decoded) {
        return;
    }
    const auto encoded = encode(*decoded);
    if (!encoded || encoded->find('\n') != std::string_view::npos) {
        std::abort();
    }
    const auto again = decode(*encoded);
    if (!again || *again != *decoded) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    decodeAndReencode(bytes, lumora::decodeHelperRequest, lumora::encodeHelperRequest);
    if (const auto request = lumora::decodeHelperRequest(bytes)) {
        const auto now = lumora::Date(std::chrono::seconds(1'797'000'000));
        lumora::isIssuedWithin(*request, now, 300);
    }
    decodeAndReencode(bytes, lumora::decodeHelperResponse, lumora::encodeHelperResponse);
    return 0;
}
