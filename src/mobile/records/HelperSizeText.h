#pragma once

#include <cstdint>
#include <string>

namespace lumora {

// A byte count in decimal gigabytes with two decimals and a point whatever the locale:
// 1,234,567,890 bytes give "1.23 GB"; a count below 0 counts as 0 ("0.00 GB").
std::string helperGigabyteText(std::int64_t byteCount);

}  // namespace lumora
