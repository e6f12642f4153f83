/*
 * Builds, normalizes, compares and stores a table of light groups. Rows pass through
 * normalizedGroups on construction and on decoding, which ensures at least groupCount rows, none
 * with a blank letter. Rows beyond groupCount are kept, but they do not decide whether a table
 * counts as filled in. The constructor also enlarges a small untouched table, a step from_json
 * does not take.
 */
#include "model/OrvoLightSettingsTable.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "model/StoredJson.h"
#include "model/detail/EquivalentValues.h"
#include "text/Text.h"

namespace lumora {
namespace {

// Clamps while the value is still 64 bits wide, since narrowing first could turn a huge stored
// count into an unrelated int. Zero and negative counts become 1.
int clampedGroupCount(std::int64_t count) {
    return int(std::clamp<std::int64_t>(count, 1, maxLightGroups));
}

bool isBlank(std::string_view value) {
    return text::trimmedWhiteSpace(value).empty();
}

}  // namespace

std::string lightGroupLetter(int index) {
    return std::string(1, char('A' + std::clamp(index, 0, maxLightGroups - 1)));
}

OrvoLightGroupSettings OrvoLightGroupSettings::newGroup(int index) {
    OrvoLightGroupSettings row;
    row.id = Uuid::random();
    row.group = lightGroupLetter(index);
    return row;
}

// Trims and uppercases before testing, so " b " yields "B", while "AB", "3" and blank text yield
// nullopt. The size is in bytes, so a letter of several bytes is refused too.
std::optional<std::string> OrvoLightGroupSettings::normalizedGroupLetter(std::string_view text) {
    auto letter = text::uppercased(text::trimmedWhiteSpace(text));
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') {
        return std::nullopt;
    }
    return letter;
}

// The letter is compared with the one for this position: "A" is untouched at index 0 but counts as
// content at index 1. A blank letter counts too, so normalizedGroups has to run first.
bool OrvoLightGroupSettings::hasContent(int index) const {
    for (const auto* value : {&channel, &type, &modifier, &label, &power, &meter, &distance}) {
        if (!isBlank(*value)) {
            return true;
        }
    }
    // An emptied colour temperature counts as entered too.
    return !text::canonicallyEqual(text::trimmedWhiteSpace(group), lightGroupLetter(index)) ||
           text::trimmedWhiteSpace(colorTemperature) != defaultLightColorTemperature;
}

bool OrvoLightGroupSettings::operator==(const OrvoLightGroupSettings& other) const {
    return detail::equivalentFields(
        std::tie(id, group, channel, type, modifier, label, power, meter, distance,
                 colorTemperature),
        std::tie(other.id, other.group, other.channel, other.type, other.modifier, other.label,
                 other.power, other.meter, other.distance, other.colorTemperature));
}

const auto orvoLightGroupSettingsFields = std::tuple{
    requiredField("id", &OrvoLightGroupSettings::id),
    requiredField("group", &OrvoLightGroupSettings::group),
    requiredField("channel", &OrvoLightGroupSettings::channel),
    requiredField("type", &OrvoLightGroupSettings::type),
    requiredField("modifier", &OrvoLightGroupSettings::modifier),
    requiredField("label", &OrvoLightGroupSettings::label),
    requiredField("power", &OrvoLightGroupSettings::power),
    requiredField("meter", &OrvoLightGroupSettings::meter),
    requiredField("distance", &OrvoLightGroupSettings::distance),
    requiredField("colorTemperature", &OrvoLightGroupSettings::colorTemperature),
};

void to_json(Json& json, const OrvoLightGroupSettings& row) {
    writeFields(json, row, orvoLightGroupSettingsFields);
}

void from_json(const Json& json, OrvoLightGroupSettings& row) {
    row = decodedFields(json, orvoLightGroupSettingsFields);
}

OrvoLightSettingsTable::OrvoLightSettingsTable() : OrvoLightSettingsTable(default_()) {}

// The parameters hide the members of the same name, so the test below uses the count as passed in.
// With a count of 3 and three untouched rows, the table gains D, E and F and the count becomes 6;
// with a power entered in the second row it stays at 3.
OrvoLightSettingsTable::OrvoLightSettingsTable(int groupCount,
                                               std::vector<OrvoLightGroupSettings> groups,
                                               std::set<LightSettingsField> enabledColumns) {
    this->groupCount = clampedGroupCount(groupCount);
    this->groups = normalizedGroups(std::move(groups), this->groupCount);
    this->enabledColumns = enabledColumns.empty() ? allColumns() : std::move(enabledColumns);
    // A table nobody has filled in never shows fewer than six groups.
    if (groupCount < defaultLightGroupCount &&
        !hasCustomizedGroups(this->groupCount, this->groups)) {
        this->groups = normalizedGroups(std::move(this->groups), defaultLightGroupCount);
        this->groupCount = defaultLightGroupCount;
    }
}

const OrvoLightSettingsTable& OrvoLightSettingsTable::default_() {
    // Needs the three-argument constructor, because the default constructor calls default_()
    // itself. Default-constructed tables copy this instance, row ids included.
    static const OrvoLightSettingsTable table(defaultLightGroupCount,
                                              defaultGroups(defaultLightGroupCount), {});
    return table;
}

std::set<LightSettingsField> OrvoLightSettingsTable::allColumns() {
    std::set<LightSettingsField> columns;
    for (const auto& [field, raw] : allCases(LightSettingsField{})) {
        columns.insert(field);
    }
    return columns;
}

std::vector<OrvoLightGroupSettings> OrvoLightSettingsTable::defaultGroups(int count) {
    std::vector<OrvoLightGroupSettings> groups;
    const int clamped = clampedGroupCount(count);
    for (int index = 0; index < clamped; ++index) {
        groups.push_back(OrvoLightGroupSettings::newGroup(index));
    }
    return groups;
}

// Pads up to count but cuts only at maxLightGroups. Two rows with a count of 4 gain C and D, while
// five rows with a count of 3 all remain.
std::vector<OrvoLightGroupSettings> OrvoLightSettingsTable::normalizedGroups(
    std::vector<OrvoLightGroupSettings> groups, int count) {
    if (groups.size() > std::size_t(maxLightGroups)) {
        groups.resize(maxLightGroups);
    }
    while (int(groups.size()) < count) {
        groups.push_back(OrvoLightGroupSettings::newGroup(int(groups.size())));
    }
    for (std::size_t index = 0; index < groups.size(); ++index) {
        if (isBlank(groups[index].group)) {
            groups[index].group = lightGroupLetter(int(index));
        }
    }
    return groups;
}

bool OrvoLightSettingsTable::hasCustomizedGroups(
    int count, const std::vector<OrvoLightGroupSettings>& groups) {
    // A negative count becomes 0 before the unsigned conversion, which would otherwise make it
    // huge.
    const auto shown = std::min<std::size_t>(std::size_t(std::max(count, 0)), groups.size());
    for (std::size_t index = 0; index < shown; ++index) {
        if (groups[index].hasContent(int(index))) {
            return true;
        }
    }
    return false;
}

void to_json(Json& json, const OrvoLightSettingsTable& table) {
    json = Json::object();
    writeField(json, "groupCount", table.groupCount);
    writeField(json, "groups", table.groups);
    writeField(json, "enabledColumns", table.enabledColumns);
}

void from_json(const Json& json, OrvoLightSettingsTable& table) {
    std::int64_t groupCount = defaultLightGroupCount;
    readField(json, "groupCount", groupCount);
    // The optional tells missing rows from a stored empty list: with a count of 2, missing rows
    // give the six default ones, an empty list gives two.
    std::optional<std::vector<OrvoLightGroupSettings>> groups;
    readField(json, "groups", groups);
    std::set<LightSettingsField> enabledColumns;
    readField(json, "enabledColumns", enabledColumns);

    OrvoLightSettingsTable decoded = OrvoLightSettingsTable::default_();
    // The count must be set before the rows, which are padded to it. Assigning members directly
    // bypasses the constructor's enlargement, so a stored count of 3 stays 3 even when the rows
    // are untouched.
    decoded.groupCount = clampedGroupCount(groupCount);
    decoded.groups = OrvoLightSettingsTable::normalizedGroups(
        groups ? std::move(*groups) : OrvoLightSettingsTable::defaultGroups(defaultLightGroupCount),
        decoded.groupCount);
    decoded.enabledColumns =
        enabledColumns.empty() ? OrvoLightSettingsTable::allColumns() : std::move(enabledColumns);
    table = std::move(decoded);
}

}  // namespace lumora
