/*
 * Formats byte counts as gigabyte text, raising negative counts to zero before the division.
 */
#include "mobile/records/HelperSizeText.h"

#include <fmt/format.h>

#include <algorithm>

namespace lumora {

std::string helperGigabyteText(std::int64_t byteCount) {
    return fmt::format("{:.2f} GB",
                       static_cast<double>(std::max<std::int64_t>(byteCount, 0)) / 1e9);
}

}  // namespace lumora
