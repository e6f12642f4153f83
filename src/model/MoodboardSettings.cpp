/*
 * Converts board settings to and from JSON through a single field list. Some entries carry a
 * function that corrects the value in place, which keeps the permitted ranges beside the keys they
 * belong to. Decoding yields a complete new record that replaces the target.
 */
#include "model/MoodboardSettings.h"

#include <algorithm>

#include "model/StoredJson.h"

namespace lumora {

namespace {

// Names the member type for entries that carry a correcting function; entries without one use
// field().
template <typename Member>
using Field = StoredField<MoodboardSettings, Member>;

// Integer bounds only: clang 16 takes no floating-point template arguments, so the fields of
// type double clamp in a lambda of their own.
template <std::int64_t low, std::int64_t high>
void clampTo(std::int64_t& value) {
    value = std::clamp(value, low, high);
}

// Out-of-range numbers are pulled to the nearest bound and do not fail the record: a margin of 45
// becomes 30, a gridColumns of 0 becomes 1, and a layoutSeed of -7 becomes 0. The seed has no
// upper bound.
const auto moodboardSettingsFields = std::tuple{
    Field<MoodboardLayoutMode>{"layoutMode", &MoodboardSettings::layoutMode, FieldRule::optional,
                               [](MoodboardLayoutMode& mode) {
                                   // The masonry layout was retired; its boards show as grids.
                                   if (mode == MoodboardLayoutMode::masonry) {
                                       // The enumerator must stay in the raw-value table, because
                                       // an unknown text would fail the whole record before this
                                       // replacement could run.
                                       mode = MoodboardLayoutMode::grid;
                                   }
                               }},
    Field<double>{"margin", &MoodboardSettings::margin, FieldRule::optional,
                  [](double& margin) { margin = std::clamp(margin, 0.0, 30.0); }},
    Field<double>{"imagePreviewScale", &MoodboardSettings::imagePreviewScale, FieldRule::optional,
                  [](double& scale) { scale = std::clamp(scale, 1.0, 1.35); }},
    field("canvasColor", &MoodboardSettings::canvasColor),
    Field<std::int64_t>{"gridColumns", &MoodboardSettings::gridColumns, FieldRule::optional,
                        clampTo<1, 12>},
    Field<std::int64_t>{"gridRows", &MoodboardSettings::gridRows, FieldRule::optional,
                        clampTo<1, 12>},
    field("pageOrientation", &MoodboardSettings::pageOrientation),
    Field<std::int64_t>{"layoutSeed", &MoodboardSettings::layoutSeed, FieldRule::optional,
                        [](std::int64_t& seed) { seed = std::max<std::int64_t>(seed, 0); }},
    Field<double>{"nameFontSize", &MoodboardSettings::nameFontSize, FieldRule::optional,
                  [](double& size) { size = std::clamp(size, 7.0, 14.0); }},
    field("showName", &MoodboardSettings::showName),
    field("showStarRating", &MoodboardSettings::showStarRating),
    field("showColorTag", &MoodboardSettings::showColorTag),
};

}  // namespace

void to_json(Json& json, const MoodboardSettings& settings) {
    writeFields(json, settings, moodboardSettingsFields);
}

void from_json(const Json& json, MoodboardSettings& settings) {
    settings = decodedFields(json, moodboardSettingsFields);
}

}  // namespace lumora
