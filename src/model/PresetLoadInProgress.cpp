/*
 * Stores the record of a running preset load, and can recover the preset name from bytes too
 * damaged to decode. Normal reading goes through the field table and needs the whole record.
 * Recovery instead follows parser events, tracking the nesting depth and whether the last key was
 * the wanted one, and keeps what it found when parsing stops.
 */
#include "model/PresetLoadInProgress.h"

#include "model/StoredJson.h"

namespace lumora {

namespace {

// Reads events up to the first fault, keeping the text of the outermost object's "name".
class PresetLoadNameReader : public nlohmann::json_sax<Json> {
public:
    std::optional<std::string> name;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    // The parser reports a string only once its closing quote is read, so a name cut off halfway
    // is not kept. If the key repeats, the last string wins.
    bool string(string_t& text) override {
        if (depth_ == 1 && atName_) {
            name = text;
        }
        return value();
    }
    bool start_object(std::size_t) override {
        // The container is itself the value of the preceding key, so the flag is cleared before
        // going deeper.
        value();
        ++depth_;
        return true;
    }
    bool key(string_t& key) override {
        // Depth 1 is the inside of the outermost container, so the inner key in {"preset":
        // {"name": "x"}} arrives at depth 2 and is ignored.
        atName_ = depth_ == 1 && key == "name";
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        value();
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // Each value uses up the key before it; otherwise a later string could be mistaken for the
    // name.
    bool value() {
        atName_ = false;
        return true;
    }

    int depth_ = 0;
    bool atName_ = false;
};

}  // namespace

const auto presetLoadInProgressFields = std::tuple{
    requiredField("name", &PresetLoadInProgress::name),
    requiredField("sessionWorkflowMode", &PresetLoadInProgress::sessionWorkflowMode),
    requiredField("workspace", &PresetLoadInProgress::workspace),
    requiredField("replacedSetSlots", &PresetLoadInProgress::replacedSetSlots),
    requiredField("targetSetSlots", &PresetLoadInProgress::targetSetSlots),
    requiredField("nextSetStorageSlot", &PresetLoadInProgress::nextSetStorageSlot),
};

void to_json(Json& json, const PresetLoadInProgress& load) {
    writeFields(json, load, presetLoadInProgressFields);
}

void from_json(const Json& json, PresetLoadInProgress& load) {
    load = decodedFields(json, presetLoadInProgressFields);
}

std::optional<std::string> presetLoadNameOf(std::string_view bytes) {
    PresetLoadNameReader reader;
    // The success result is left unused because a name read before the fault still counts:
    // {"name": "Studio", "works yields "Studio".
    Json::sax_parse(bytes, &reader);
    return reader.name;
}

}  // namespace lumora
