#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/JsonFwd.h"
#include "model/Uuid.h"

namespace lumora {

// The columns of the light settings table, in the order the visible ones show.
enum class LightSettingsField {
    channel,
    group,
    type,
    label,
    modifier,
    power,
    meter,
    distance,
    colorTemperature
};
LUMORA_RAW_VALUE_ENUM(LightSettingsField,
                      {{LightSettingsField::channel, "channel"},
                       {LightSettingsField::group, "group"},
                       {LightSettingsField::type, "type"},
                       {LightSettingsField::label, "label"},
                       {LightSettingsField::modifier, "modifier"},
                       {LightSettingsField::power, "power"},
                       {LightSettingsField::meter, "meter"},
                       {LightSettingsField::distance, "distance"},
                       {LightSettingsField::colorTemperature, "colorTemperature"}})

inline constexpr int maxLightGroups = 26;
// The default size, and the smallest size of a table nobody has filled in.
inline constexpr int defaultLightGroupCount = 6;
inline constexpr std::string_view defaultLightColorTemperature = "5600";

// "A" for index 0 up to "Z"; indices beyond either end clamp.
std::string lightGroupLetter(int index);

// One light group, a row of the table. Every value is free text as the user typed it.
struct OrvoLightGroupSettings {
    Uuid id;
    // Normally its letter.
    std::string group;
    std::string channel;
    std::string type;
    std::string modifier;
    std::string label;
    std::string power;
    std::string meter;
    std::string distance;
    std::string colorTemperature = std::string(defaultLightColorTemperature);

    // A fresh row for the index: new id, its letter, "5600", everything else empty.
    static OrvoLightGroupSettings newGroup(int index);
    // The trimmed, upper-cased text when that is one letter A to Z.
    static std::optional<std::string> normalizedGroupLetter(std::string_view text);

    // Whether the user entered anything in the row at this index: a value, a group other
    // than its letter or a colour temperature other than "5600" (all trimmed).
    bool hasContent(int index) const;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const OrvoLightGroupSettings& other) const;
};

// Every key is written and every key is required.
void to_json(Json& json, const OrvoLightGroupSettings& row);
void from_json(const Json& json, OrvoLightGroupSettings& row);

// A Set's light settings: rows lettered A to Z of which the first groupCount show.
struct OrvoLightSettingsTable {
    // 1 to 26.
    int groupCount = defaultLightGroupCount;
    // At most 26 and at least groupCount; rows beyond groupCount stay, hidden.
    std::vector<OrvoLightGroupSettings> groups;
    // Never empty.
    std::set<LightSettingsField> enabledColumns;

    // The default table.
    OrvoLightSettingsTable();
    // Clamps the count to 1 to 26, normalises the rows, shows every column for an empty set,
    // and widens a table of five or fewer untouched groups to six.
    OrvoLightSettingsTable(int groupCount, std::vector<OrvoLightGroupSettings> groups,
                           std::set<LightSettingsField> enabledColumns);

    // Six groups A to F and every column; made once per run, so its row ids stay the same.
    // `default` is a C++ keyword.
    static const OrvoLightSettingsTable& default_();
    static std::set<LightSettingsField> allColumns();
    // New rows A, B, ... for the count clamped to 1 to 26.
    static std::vector<OrvoLightGroupSettings> defaultGroups(int count);
    // At most 26 rows, new rows appended up to the count, blank groups given their letter.
    // Rows beyond the count are kept.
    static std::vector<OrvoLightGroupSettings> normalizedGroups(
        std::vector<OrvoLightGroupSettings> groups, int count);
    // Whether one of the first count rows holds entered content.
    static bool hasCustomizedGroups(int count, const std::vector<OrvoLightGroupSettings>& groups);

    bool operator==(const OrvoLightSettingsTable& other) const = default;
};

// Every key is written. Reading: a missing count is 6 and a present one is clamped, missing
// rows are six new ones, missing or empty columns are all of them; the rows are normalised to
// the count, but a small untouched table is not widened.
void to_json(Json& json, const OrvoLightSettingsTable& table);
void from_json(const Json& json, OrvoLightSettingsTable& table);

}  // namespace lumora
