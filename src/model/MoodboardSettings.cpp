#include "model/MoodboardSettings.h"

#include <algorithm>

#include "model/StoredJson.h"

namespace lumora {

namespace {

template <typename Member>
using Field = StoredField<MoodboardSettings, Member>;

template <auto low, auto high, typename Member>
void clampTo(Member& value) {
    value = std::clamp<Member>(value, low, high);
}

const auto moodboardSettingsFields = std::tuple{
    Field<MoodboardLayoutMode>{"layoutMode", &MoodboardSettings::layoutMode, FieldRule::optional,
                               [](MoodboardLayoutMode& mode) {
                                   // The masonry layout was retired; its boards show as grids.
                                   if (mode == MoodboardLayoutMode::masonry) {
                                       mode = MoodboardLayoutMode::grid;
                                   }
                               }},
    Field<double>{"margin", &MoodboardSettings::margin, FieldRule::optional, clampTo<0.0, 30.0>},
    Field<double>{"imagePreviewScale", &MoodboardSettings::imagePreviewScale, FieldRule::optional,
                  clampTo<1.0, 1.35>},
    field("canvasColor", &MoodboardSettings::canvasColor),
    Field<std::int64_t>{"gridColumns", &MoodboardSettings::gridColumns, FieldRule::optional,
                        clampTo<std::int64_t{1}, std::int64_t{12}>},
    Field<std::int64_t>{"gridRows", &MoodboardSettings::gridRows, FieldRule::optional,
                        clampTo<std::int64_t{1}, std::int64_t{12}>},
    field("pageOrientation", &MoodboardSettings::pageOrientation),
    Field<std::int64_t>{"layoutSeed", &MoodboardSettings::layoutSeed, FieldRule::optional,
                        [](std::int64_t& seed) { seed = std::max<std::int64_t>(seed, 0); }},
    Field<double>{"nameFontSize", &MoodboardSettings::nameFontSize, FieldRule::optional,
                  clampTo<7.0, 14.0>},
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
