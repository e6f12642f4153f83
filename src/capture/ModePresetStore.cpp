/*
 * Keeps the named presets of the exposure, focus and plate modes together in one JSON file. Each
 * save or delete reads the whole file into a Bundle, changes one of its lists and writes the whole
 * Bundle back, while each load reads the file again and returns one list sorted by name. Nothing
 * is held in memory between calls, so the file is the only state. Because a write replaces all
 * three lists with what was read shortly before, changes must run one after another, or the later
 * write drops the earlier change.
 */
#include "capture/ModePresetStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "model/StoredJson.h"
#include "model/Uuid.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "storage/StoredFileWrite.h"
#include "text/Text.h"

namespace lumora {

namespace {

using OrderedJson = nlohmann::ordered_json;

template <typename T>
void put(OrderedJson& object, const char* key, const T& value) {
    object[key] = value;
}

// Being the more specialised template, this overload is picked for optional fields. An empty one
// leaves its key out of the object instead of storing a null.
template <typename T>
void put(OrderedJson& object, const char* key, const std::optional<T>& value) {
    if (value) {
        object[key] = *value;
    }
}

// ordered_json keeps insertion order, so the order of the calls is the order of keys in the file.
// The key strings are the file format and must match those in the decode function for the same
// type, or a saved value does not come back.
OrderedJson encoded(const ExposureBracketPreset& preset) {
    OrderedJson object = OrderedJson::object();
    put(object, "id", preset.id);
    put(object, "name", preset.name);
    put(object, "shotCount", preset.shotCount);
    put(object, "incrementClicks", preset.incrementClicks);
    put(object, "driverRawValue", preset.driverRawValue);
    put(object, "orderRawValue", preset.orderRawValue);
    put(object, "useAffixNaming", preset.useAffixNaming);
    put(object, "namingTemplate", preset.namingTemplate);
    put(object, "prefix", preset.prefix);
    put(object, "suffix", preset.suffix);
    put(object, "includeExposureIndicator", preset.includeExposureIndicator);
    put(object, "insertAffixBeforeCounter", preset.insertAffixBeforeCounter);
    put(object, "colorTag", preset.colorTag);
    return object;
}

OrderedJson encoded(const FocusBracketPreset& preset) {
    OrderedJson object = OrderedJson::object();
    put(object, "id", preset.id);
    put(object, "name", preset.name);
    put(object, "shotCount", preset.shotCount);
    put(object, "focusStep", preset.focusStep);
    put(object, "doubleTapStepTwo", preset.doubleTapStepTwo);
    put(object, "useAffixNaming", preset.useAffixNaming);
    put(object, "namingTemplate", preset.namingTemplate);
    put(object, "prefix", preset.prefix);
    put(object, "suffix", preset.suffix);
    put(object, "useTwoDigitCounter", preset.useTwoDigitCounter);
    put(object, "focusCounterValue", preset.focusCounterValue);
    put(object, "insertAffixBeforeCounter", preset.insertAffixBeforeCounter);
    put(object, "colorTag", preset.colorTag);
    // The file format has this key; nothing acts on it, so it is always false.
    put(object, "openInHeliconFocus", false);
    put(object, "openLiveView", preset.openLiveView);
    put(object, "resetFocusWhenComplete", preset.resetFocusWhenComplete);
    return object;
}

OrderedJson encoded(const PlateProtocolPreset& preset) {
    OrderedJson object = OrderedJson::object();
    put(object, "id", preset.id);
    put(object, "name", preset.name);
    put(object, "useAffixNaming", preset.useAffixNaming);
    put(object, "affixPositionRawValue", preset.affixPositionRawValue);
    put(object, "affixText", preset.affixText);
    put(object, "insertAffixBeforeCounter", preset.insertAffixBeforeCounter);
    put(object, "colorTag", preset.colorTag);
    return object;
}

// There is no return value for failure, so a field that cannot be used has to be reported by an
// exception, which decodedBundle handles for the whole file.
void decode(const Json& object, ExposureBracketPreset& preset) {
    requireField(object, "id", preset.id);
    requireField(object, "name", preset.name);
    requireField(object, "shotCount", preset.shotCount);
    requireField(object, "incrementClicks", preset.incrementClicks);
    requireField(object, "driverRawValue", preset.driverRawValue);
    readField(object, "orderRawValue", preset.orderRawValue);
    readField(object, "useAffixNaming", preset.useAffixNaming);
    readField(object, "namingTemplate", preset.namingTemplate);
    requireField(object, "prefix", preset.prefix);
    requireField(object, "suffix", preset.suffix);
    readField(object, "includeExposureIndicator", preset.includeExposureIndicator);
    readField(object, "insertAffixBeforeCounter", preset.insertAffixBeforeCounter);
    readField(object, "colorTag", preset.colorTag);
}

void decode(const Json& object, FocusBracketPreset& preset) {
    requireField(object, "id", preset.id);
    requireField(object, "name", preset.name);
    requireField(object, "shotCount", preset.shotCount);
    requireField(object, "focusStep", preset.focusStep);
    readField(object, "doubleTapStepTwo", preset.doubleTapStepTwo);
    readField(object, "useAffixNaming", preset.useAffixNaming);
    readField(object, "namingTemplate", preset.namingTemplate);
    requireField(object, "prefix", preset.prefix);
    requireField(object, "suffix", preset.suffix);
    readField(object, "useTwoDigitCounter", preset.useTwoDigitCounter);
    readField(object, "focusCounterValue", preset.focusCounterValue);
    readField(object, "insertAffixBeforeCounter", preset.insertAffixBeforeCounter);
    readField(object, "colorTag", preset.colorTag);
    // Since this key is required, the encoder has to go on writing it even though its value is
    // constant. A true read from a file lasts only until the next save, which writes false again.
    requireField(object, "openInHeliconFocus", preset.openInHeliconFocus);
    readField(object, "openLiveView", preset.openLiveView);
    readField(object, "resetFocusWhenComplete", preset.resetFocusWhenComplete);
}

void decode(const Json& object, PlateProtocolPreset& preset) {
    requireField(object, "id", preset.id);
    requireField(object, "name", preset.name);
    readField(object, "useAffixNaming", preset.useAffixNaming);
    requireField(object, "affixPositionRawValue", preset.affixPositionRawValue);
    requireField(object, "affixText", preset.affixText);
    readField(object, "insertAffixBeforeCounter", preset.insertAffixBeforeCounter);
    readField(object, "colorTag", preset.colorTag);
}

// A missing key and a value that is not an array both throw, while an empty array is valid and
// gives an empty list.
template <typename Preset>
std::vector<Preset> decodedList(const Json& bundle, const char* key) {
    const auto found = bundle.find(key);
    if (found == bundle.end() || !found->is_array()) {
        throw DecodeError(std::string("missing list ") + key);
    }
    std::vector<Preset> presets;
    for (const auto& element : *found) {
        // A new object for each element: a field that decode leaves untouched then holds its
        // initial value, not the one from the element before.
        Preset preset;
        decode(element, preset);
        presets.push_back(std::move(preset));
    }
    return presets;
}

// One preset that does not decode makes the whole file unreadable.
std::optional<ModePresetStore::Bundle> decodedBundle(std::string_view bytes) {
    try {
        const auto json = parseJson(bytes);
        if (!json || !json->is_object()) {
            return std::nullopt;
        }
        // All three lists have to be there, even if empty: a file with only "exposure" and "focus"
        // fails at "plates", and the two lists already decoded are dropped with it.
        return ModePresetStore::Bundle{
            decodedList<ExposureBracketPreset>(*json, "exposure"),
            decodedList<FocusBracketPreset>(*json, "focus"),
            decodedList<PlateProtocolPreset>(*json, "plates"),
        };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <typename Preset>
OrderedJson encodedList(const std::vector<Preset>& presets) {
    // Starting from an explicit array makes an empty list come out as []. A default JSON value
    // would be written as null, which decodedList refuses, and the whole file with it.
    OrderedJson list = OrderedJson::array();
    for (const auto& preset : presets) {
        list.push_back(encoded(preset));
    }
    return list;
}

// The key serves comparison only; the stored name keeps its letter case. The second canonical pass
// brings the text back to one form should lowercasing have changed it. " HDR " and "hdr" share a
// key.
std::string nameKey(std::string_view name) {
    return text::canonical(text::lowercased(text::canonical(text::trimmedWhiteSpace(name))));
}

// Takes the list by value and sorts that copy, so the order in the file stays as it was. Names
// that compare equal keep their file order.
template <typename Preset>
std::vector<Preset> sortedByName(std::vector<Preset> presets) {
    std::stable_sort(presets.begin(), presets.end(), [](const Preset& a, const Preset& b) {
        return text::compareLocalized(text::lowercased(a.name), text::lowercased(b.name)) < 0;
    });
    return presets;
}

std::expected<void, std::string> failedWrite(std::string reason) {
    // The log line has to come before the move, which leaves the reason unspecified.
    log::line("Lumora mode preset write failed: " + reason);
    return std::unexpected(std::move(reason));
}

// These overloads let the save template build the right preset from the type of the options alone.
ExposureBracketPreset presetFrom(std::string id, std::string name,
                                 const ExposureBracketOptions& options) {
    return ExposureBracketPreset::from(std::move(id), std::move(name), options);
}
FocusBracketPreset presetFrom(std::string id, std::string name,
                              const FocusBracketOptions& options) {
    return FocusBracketPreset::from(std::move(id), std::move(name), options);
}
PlateProtocolPreset presetFrom(std::string id, std::string name,
                               const PlateCaptureOptions& options) {
    return PlateProtocolPreset::from(std::move(id), std::move(name), options);
}

}  // namespace

std::filesystem::path ModePresetStore::fileURL() const {
    return rootURL_ / filename;
}

// Runs the same full decoding as loading does, so a file counts as readable here exactly when
// readBundle would get its presets. writeBundle hands this test to writeStoredFile.
bool ModePresetStore::isReadableFile(std::string_view bytes) {
    return decodedBundle(bytes).has_value();
}

// The same test that save uses to find its target: true for the name of a stored preset means that
// saving in that mode replaces it.
bool ModePresetStore::isSameName(std::string_view a, std::string_view b) {
    return nameKey(a) == nameKey(b);
}

// A file that is absent and one that does not decode both give an empty Bundle, so a first run
// needs no setup. Callers cannot tell the two apart, and a save after either one starts from empty
// lists.
ModePresetStore::Bundle ModePresetStore::readBundle() const {
    if (const auto bytes = platform::readWholeFile(fileURL())) {
        if (auto bundle = decodedBundle(*bytes)) {
            return std::move(*bundle);
        }
    }
    return {};
}

std::expected<void, std::string> ModePresetStore::writeBundle(const Bundle& bundle) const {
    const auto target = fileURL();
    std::error_code error;
    // An existing directory is no error here. With the error code overload, a failure comes back
    // as text for the caller instead of being thrown.
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
        return failedWrite(error.message());
    }
    OrderedJson json = OrderedJson::object();
    json["exposure"] = encodedList(bundle.exposure);
    json["focus"] = encodedList(bundle.focus);
    json["plates"] = encodedList(bundle.plates);
    // Indent -1 writes everything on one line, and non-ASCII text stays as UTF-8. The replace
    // handler puts U+FFFD in place of invalid UTF-8, where the default handler would throw out of
    // the save.
    const auto bytes = json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    // What could not be read is not lost by writing over it: it is kept aside first.
    const auto existing = platform::readWholeFile(target);
    if (auto written = writeStoredFile(writing_, target, bytes, existing, isReadableFile);
        !written) {
        return failedWrite(written.error());
    }
    return {};
}

// The member pointer selects the list, so one body serves all three modes. Saving "hdr" while
// "HDR" exists replaces that entry in place, with the new spelling and options; an unknown name
// goes to the end of the list.
template <typename Preset, typename Options>
std::expected<Preset, std::string> ModePresetStore::save(std::vector<Preset> Bundle::*list,
                                                         std::string_view name,
                                                         const Options& options) const {
    Bundle bundle = readBundle();
    auto& presets = bundle.*list;
    const auto sameName = std::find_if(presets.begin(), presets.end(), [&](const Preset& preset) {
        return isSameName(preset.name, name);
    });
    // A replaced preset keeps its id, so whoever holds that id can still delete it after an
    // overwrite.
    std::string id = sameName != presets.end() ? sameName->id : Uuid::random().string();
    Preset preset =
        presetFrom(std::move(id), text::canonical(text::trimmedWhiteSpace(name)), options);
    // The iterator is still valid because nothing has been added to the list since the search;
    // push_back, which may invalidate it, runs only in the other branch.
    if (sameName != presets.end()) {
        *sameName = preset;
    } else {
        presets.push_back(preset);
    }
    if (auto written = writeBundle(bundle); !written) {
        return std::unexpected(written.error());
    }
    return preset;
}

// An id that matches nothing is not an error: the lists are written back unchanged, and the result
// tells only whether that write succeeded.
template <typename Preset>
std::expected<void, std::string> ModePresetStore::remove(std::vector<Preset> Bundle::*list,
                                                         std::string_view id) const {
    Bundle bundle = readBundle();
    std::erase_if(bundle.*list, [&](const Preset& preset) { return preset.id == id; });
    return writeBundle(bundle);
}

// The list is moved out of the temporary Bundle into the by-value parameter of sortedByName, so
// the presets are not copied.
std::vector<ExposureBracketPreset> ModePresetStore::loadExposurePresets() const {
    return sortedByName(readBundle().exposure);
}

std::vector<FocusBracketPreset> ModePresetStore::loadFocusPresets() const {
    return sortedByName(readBundle().focus);
}

std::vector<PlateProtocolPreset> ModePresetStore::loadPlatePresets() const {
    return sortedByName(readBundle().plates);
}

std::expected<ExposureBracketPreset, std::string> ModePresetStore::saveExposurePreset(
    std::string_view name, const ExposureBracketOptions& options) const {
    // List and options must belong to the same mode: a mismatched pair does not compile, since
    // presetFrom would return a different preset type.
    return save(&Bundle::exposure, name, options);
}

std::expected<FocusBracketPreset, std::string> ModePresetStore::saveFocusPreset(
    std::string_view name, const FocusBracketOptions& options) const {
    return save(&Bundle::focus, name, options);
}

std::expected<PlateProtocolPreset, std::string> ModePresetStore::savePlatePreset(
    std::string_view name, const PlateCaptureOptions& options) const {
    return save(&Bundle::plates, name, options);
}

// Only this mode's list is searched, so the id of a focus or plate preset removes nothing here.
std::expected<void, std::string> ModePresetStore::deleteExposurePreset(std::string_view id) const {
    return remove(&Bundle::exposure, id);
}

std::expected<void, std::string> ModePresetStore::deleteFocusPreset(std::string_view id) const {
    return remove(&Bundle::focus, id);
}

std::expected<void, std::string> ModePresetStore::deletePlatePreset(std::string_view id) const {
    return remove(&Bundle::plates, id);
}

}  // namespace lumora
