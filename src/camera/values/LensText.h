#pragma once

#include <optional>
#include <string>
#include <string_view>

// Lens texts as Capture One and the cameras report them, reduced to one short form.
namespace lumora {

// "24-70mm f/2.8" for "24 – 70 mm F2.8"; the cleaned text when it holds no focal length;
// "-" when it names no lens ("Generic Profile", "No. 3", "Lens Number 12").
std::string normalizedLensText(std::string_view raw);

// An f-number with one or two decimals ("f/4" gives "4.0", "F2,8" gives "2.8"); the text
// without its f when that is no number; none for no value.
std::optional<std::string> formattedApertureNumber(std::string_view value);

// A focal length in millimetres, whole when within 0.05 of a whole number ("24.0 mm" gives
// "24"), else one decimal ("24,5mm" gives "24.5"); none for no positive length.
std::optional<std::string> formattedFocalLength(std::string_view value);

}  // namespace lumora
