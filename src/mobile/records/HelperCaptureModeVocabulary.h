#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/CaptureModeOptions.h"

// The texts the capture-mode records carry on the wire in place of the options' own values,
// in both directions: what the computer writes, and how a text an app sends is read back.
// Apps show these texts as they are, so they never change.

namespace lumora {

// Capture One's colour-tag names: "Red" for 1 through "Purple" for 7; "None" for no tag and for
// any number outside 1 to 7.
std::string helperColorTagName(std::optional<int> colorTag);
// The name trimmed of white space and line breaks and lower-cased, then read exactly ("red" 1
// through "purple" 7); anything else, "none" and the empty text among them, is no tag.
std::optional<int> helperColorTag(std::string_view named);

// "ISO" or "Shutter".
std::string_view helperExposureDriverText(ExposureBracketDriver driver);
// The driver whose raw value ("iso", "shutter") or text ("ISO", "Shutter") equals the text
// regardless of letter case; `iso` for any other text.
ExposureBracketDriver exposureBracketDriver(std::string_view helperText);

// "- > = > +", "= > - > +" or "- > + > =": "-" the exposures below the base, "=" the base,
// "+" those above it.
std::string_view helperExposureOrderText(ExposureBracketOrder order);
// The order whose text or raw value ("neutralLowHigh") equals the text exactly;
// `lowNeutralHigh` for any other text.
ExposureBracketOrder exposureBracketOrder(std::string_view helperText);

// "prefix" or "suffix".
std::string_view helperPlateAffixPositionText(PlateAffixPosition position);
// `prefix` only for exactly "prefix"; `suffix` for every other text.
PlateAffixPosition plateAffixPosition(std::string_view helperText);

}  // namespace lumora
