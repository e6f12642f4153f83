#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/SavedAdjustmentReferences.h"
#include "platform/CaptureOnePaths.h"

// Capture One's guide preset files and the words for guide edges and units. A preset file is
// a small XML file: root `G` (version "1.0") with the `uid` and `relativetocrop` values and a
// `GDS` list of one `GD` per guide (`coordinate`, `relativeto` edge code, `unit` code), every
// value an `E` element with `K` and `V` attributes. Edges are coded top 1, bottom 2, left 3,
// right 4; units pixels 1, inches 2, millimeters 3, centimeters 4, percent 5.
namespace lumora {

// ---- Edges and units. Every input is trimmed first; words compare ignoring case.

// The edge name for a code "1" to "4"; none otherwise.
std::optional<std::string> guideEdgeName(std::string_view code);
// The unit name for a code "1" to "5"; none otherwise.
std::optional<std::string> guideUnitName(std::string_view code);
// The edge name for an edge name or its code.
std::optional<std::string> normalizedGuideEdge(std::string_view edge);
// The unit name for a unit name or its code.
std::optional<std::string> normalizedGuideUnit(std::string_view units);
// The unit's file code ("1" to "5") for a unit name or its code.
std::optional<std::string> guideUnitCode(std::string_view units);
// The Guides tool's direction label ("From Top", ...) for an edge name or code.
std::optional<std::string> guideEdgeLabel(std::string_view edge);
// The Guides tool's short units label ("px", ...) for a unit name or code.
std::optional<std::string> guideUnitLabel(std::string_view units);
// The unit name for any label the Guides tool may show ("px", "Percentage", ...).
std::optional<std::string> guideUnitFromLabel(std::string_view label);
// The first of top, bottom, left and right that the label contains.
std::optional<std::string> guideEdgeFromLabel(std::string_view label);
// A number as files and scripts write it: the whole text a decimal number with a point (a
// leading plus allowed); none for anything else, infinities included.
std::optional<double> guideDecimalNumber(std::string_view text);
// A number typed into or shown by a field: trimmed, a comma taken as the decimal point, the
// whole text a decimal number.
std::optional<double> numberFromFieldText(const std::optional<std::string>& text);
// "true", "yes" or "1", ignoring case.
bool isTrueText(std::string_view text);

// ---- Files

// The contents of every `GD` element of a file's text, in order.
std::vector<std::string> guideBlocks(std::string_view fileText);
// The preset in the file, with `visible` and `color` (and `followCrop` when the file has none)
// from `base`; none when the file cannot be read as UTF-8 text. Entries that do not read are
// left out one by one.
std::optional<SavedGuidesReference> readGuidePresetFile(
    const std::filesystem::path& file, const std::optional<SavedGuidesReference>& base);
// The reference with its guide rows read from its own file, else from the preset of its name in
// Capture One's Guides folder, when it has none; otherwise unchanged.
SavedGuidesReference savedGuidePresetFiles(const SavedGuidesReference& reference,
                                           const platform::CaptureOnePaths& captureOnePaths);
// The file text for the reference's crop setting and guides; none when a guide's edge or
// units cannot be coded (a file never holds fewer guides than the reference).
std::optional<std::string> guidePresetXML(const SavedGuidesReference& reference,
                                          std::string_view uid);
// The preset name as a file name: each of / : \ ? % * | " < > a hyphen, line breaks a space,
// trimmed, runs of white space one space.
std::string cleanedGuidePresetName(std::string_view name);

// Either the saved reference or the message for the user.
using GuidePresetSaveResult = std::variant<SavedGuidesReference, std::string>;
// Writes the guides as a new preset file at the destination (never over an existing file).
GuidePresetSaveResult saveGuidePreset(const SavedGuidesReference& reference, std::string_view name,
                                      const std::filesystem::path& destination);

// Same visibility, crop setting, colour and guides in order, distances within the tolerance.
bool guidesMatch(const SavedGuidesReference& readBack, const SavedGuidesReference& saved,
                 double tolerance);

}  // namespace lumora
