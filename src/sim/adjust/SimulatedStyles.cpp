/*
 * Plays the style side of the simulated application: the handlers answer style scripts, and the
 * public helpers read and change the same state for them and for other callers. Style names are
 * listed afresh on each call, from the Styles folder or from the override. Applying a style or
 * copying adjustments is recorded in state.styles under the target variant's identifier; the
 * variant itself is not changed. Handlers that need a variant check for documents first, so the
 * two failures get different replies, except where a selected variant is merely reported.
 */
#include "sim/adjust/SimulatedStyles.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "captureone/adjust/StyleFiles.h"
#include "captureone/adjust/StyleScripts.h"
#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "model/Uuid.h"
#include "sim/SimulatedCaptureOne.h"
#include "text/Text.h"

namespace lumora::sim {

namespace {

namespace fs = std::filesystem;
namespace names = scripts::templates;

// No document and no selection both give an empty reply rather than an error word. Otherwise the
// fields are the variant's identifier, the image's file path and the image's name, in that order,
// joined with "||".
SimulatedReply selectedVariantReference(SimulatedCaptureOneState& state, const platform::Script&) {
    if (state.documents.empty()) {
        return SimulatedReply::returning("");
    }
    const auto [image, variant] = firstSelectedVariant(state);
    if (variant == nullptr) {
        return SimulatedReply::returning("");
    }
    return SimulatedReply::returning(lumora::detail::joinedCleanedReplyFields(
        {variant->identifier, image->file.string(), image->name}, "||",
        scripts::replies::cameraReplySeparators()));
}

SimulatedReply applyStyleByName(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (state.documents.empty()) {
        return SimulatedReply::returning("NO_DOCUMENT");
    }
    if (primaryVariant(state).second == nullptr) {
        return SimulatedReply::returning("NO_TARGET");
    }
    const std::string name = script.textArgument("styleName").value_or("");
    // applyStyleNamed also returns false without a primary variant, but that case has been
    // answered above, so false here means the name is not listed.
    if (!applyStyleNamed(state, name)) {
        return SimulatedReply::returning(
            fmt::format("STYLE_FAILED:Capture One got an error: Style \"{}\" not found.", name));
    }
    return SimulatedReply::returning("OK");
}

// Source and target are settled separately, and the source comes first: when both are missing the
// reply is NO_SOURCE.
SimulatedReply copyStyleAdjustments(SimulatedCaptureOneState& state,
                                    const platform::Script& script) {
    if (state.documents.empty()) {
        return SimulatedReply::returning("NO_DOCUMENT");
    }
    SimulatedCaptureState& captures = state.currentDocument()->captureState;
    const std::string variantID = script.textArgument("variantID").value_or("");
    const std::string imagePath = script.textArgument("imagePath").value_or("");
    const SimulatedVariant* source = nullptr;
    if (!variantID.empty()) {
        source = captures.variant(variantID).second;
    }
    // The image path is the fallback for an empty or unknown variant identifier, and stands for
    // that image's first variant. A variant found by identifier wins even if the path names
    // another image.
    if (source == nullptr && !imagePath.empty()) {
        const SimulatedImage* image = captures.imageAtPath(imagePath);
        if (image != nullptr && !image->variants.empty()) {
            source = &image->variants.front();
        }
    }
    if (source == nullptr) {
        return SimulatedReply::returning("NO_SOURCE");
    }
    const std::string sourceID = source->identifier;
    // The selection goes before the primary variant here, unlike in applyStyleByName, which uses
    // the primary variant alone.
    SimulatedVariant* target = firstSelectedVariant(state).second;
    if (target == nullptr) {
        target = primaryVariant(state).second;
    }
    if (target == nullptr) {
        return SimulatedReply::returning("NO_TARGET");
    }
    // There is one entry per target, so a later paste onto the same variant replaces the earlier
    // source.
    state.styles.adjustmentsCopiedFrom[target->identifier] = sourceID;
    return SimulatedReply::returning("OK");
}

// Changes nothing: it tells the caller whether a style applied next would have a primary variant
// to land on.
SimulatedReply prepareStyleMenuTarget(SimulatedCaptureOneState& state, const platform::Script&) {
    if (state.documents.empty()) {
        return SimulatedReply::returning("NO_DOCUMENT");
    }
    return SimulatedReply::returning(primaryVariant(state).second ? "OK" : "NO_TARGET");
}

// Needs no document. Names are separated by line breaks with none after the last, and an empty
// listing gives an empty reply.
SimulatedReply availableStyleNames(SimulatedCaptureOneState& state, const platform::Script&) {
    std::string joined;
    for (const auto& name : listedStyleNames(state)) {
        if (!joined.empty()) {
            joined += '\n';
        }
        joined += name;
    }
    return SimulatedReply::returning(joined);
}

// A blank documentID means the current document. An identifier that matches no document is
// answered with NO_DOCUMENT and does not fall back to the current one.
SimulatedReply setNextCaptureStyle(SimulatedCaptureOneState& state,
                                   const platform::Script& script) {
    const std::string identifier =
        text::trimmedWhiteSpace(script.textArgument("documentID").value_or(""));
    SimulatedDocument* document =
        identifier.empty() ? state.currentDocument() : state.document(identifier);
    if (document == nullptr) {
        return SimulatedReply::returning("NO_DOCUMENT");
    }
    // The first script for a document creates its entry with default settings here, and that entry
    // stays even if the style is then refused.
    SimulatedNextCaptureSettings& settings = state.styles.nextCapture[document->identifier];
    // Kept as a copy because the style is assigned before the other adjustments are known to be
    // reset; a failure must put both fields back.
    const SimulatedNextCaptureSettings previous = settings;
    const std::string name = script.textArgument("styleName").value_or("");
    const auto listed = listedStyleNames(state);
    if (std::ranges::find(listed, name) != listed.end()) {
        settings.applyStyles = {name};
        // Example of the fault: with other adjustments at "last" and otherAdjustmentsStick set,
        // the value stays "last", the check below fails and the previous styles return. If the
        // value is already "default", the same fault goes unnoticed and the reply is OK.
        if (!state.styles.otherAdjustmentsStick) {
            settings.otherAdjustments = "default";
        }
        if (settings.otherAdjustments == "default") {
            return SimulatedReply::returning("OK");
        }
    }
    settings = previous;
    return SimulatedReply::returning("STYLE_FAILED");
}

}  // namespace

std::vector<fs::path> simulatedStyleFiles(const SimulatedStyleState& styles) {
    return styleFilesBelow(styles.paths.stylesFolder());
}

// An override that holds an empty list still counts and lists nothing. From the folder,
// "Warm.costyle" gives "Warm" and "Warm.v2.costyle" gives "Warm.v2", since just the last extension
// is dropped. Names are not made unique, so equal file names in two subfolders appear twice.
std::vector<std::string> listedStyleNames(const SimulatedCaptureOneState& state) {
    if (state.styles.listedStyleNamesOverride) {
        return *state.styles.listedStyleNamesOverride;
    }
    std::vector<std::string> names;
    for (const auto& file : simulatedStyleFiles(state.styles)) {
        names.push_back(file.stem().string());
    }
    return names;
}

// Both pointers are null without a current document or a primary variant identifier. Callers test
// the second pointer before using the result.
std::pair<SimulatedImage*, SimulatedVariant*> primaryVariant(SimulatedCaptureOneState& state) {
    SimulatedDocument* document = state.currentDocument();
    if (document == nullptr || !document->captureState.primaryVariantID) {
        return {nullptr, nullptr};
    }
    return document->captureState.variant(*document->captureState.primaryVariantID);
}

// The selection's own order decides which variant is first. Without a document or a selection both
// pointers are null.
std::pair<SimulatedImage*, SimulatedVariant*> firstSelectedVariant(
    SimulatedCaptureOneState& state) {
    SimulatedDocument* document = state.currentDocument();
    if (document == nullptr) {
        return {nullptr, nullptr};
    }
    const auto selected = document->captureState.selectedVariants();
    return selected.empty() ? std::pair<SimulatedImage*, SimulatedVariant*>{nullptr, nullptr}
                            : selected.front();
}

// The name must match a listed one exactly, including case. With the override set, a name can be
// applied without a file behind it, and a name that exists on disk can be refused.
bool applyStyleNamed(SimulatedCaptureOneState& state, std::string_view styleName) {
    const SimulatedVariant* target = primaryVariant(state).second;
    const auto listed = listedStyleNames(state);
    if (target == nullptr || std::ranges::find(listed, styleName) == listed.end()) {
        return false;
    }
    // Applications add up: applying "Warm" twice leaves two entries, in the order they were made.
    state.styles.appliedStyles[target->identifier].emplace_back(styleName);
    return true;
}

// Goes by the file alone and skips the listing, so a style outside the Styles folder can be
// applied too. What gets recorded is the file's name without its extension; the contents are not
// read.
bool applyStyleFile(SimulatedCaptureOneState& state, const fs::path& file) {
    const SimulatedVariant* target = primaryVariant(state).second;
    std::error_code error;
    if (target == nullptr || !fs::is_regular_file(file, error)) {
        return false;
    }
    state.styles.appliedStyles[target->identifier].push_back(file.stem().string());
    return true;
}

// An existing file of the same name is replaced. The source variant is optional: with nothing
// selected the file is written with an empty SourceVariant.
std::optional<fs::path> saveStyleFile(SimulatedCaptureOneState& state, std::string_view styleName) {
    const fs::path folder = state.styles.paths.stylesFolder();
    std::error_code error;
    // The error is not looked at here. If the folder could not be made, the stream below fails to
    // open and the check after closing returns none.
    fs::create_directories(folder, error);
    const fs::path file = folder / (std::string(styleName) + ".costyle");
    const SimulatedVariant* source = firstSelectedVariant(state).second;
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << "<?xml version=\"1.0\"?>\n"
           << "<SL Engine=\"1300\">\n"
           << "\t<E K=\"Name\" V=\"" << styleName << "\" />\n"
           << "\t<E K=\"UUID\" V=\"" << Uuid::random().string() << "\" />\n"
           << "\t<E K=\"SourceVariant\" V=\"" << (source ? source->identifier : std::string())
           << "\" />\n"
           << "</SL>\n";
    // Closing writes out what is still buffered, so the check has to follow it to catch errors
    // that show up late, such as a full disk.
    stream.close();
    if (!stream) {
        return std::nullopt;
    }
    return file;
}

void registerStyleHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::selectedVariantReference), selectedVariantReference);
    registry.add(std::string(names::applyStyleByName), applyStyleByName);
    registry.add(std::string(names::copyStyleAdjustments), copyStyleAdjustments);
    registry.add(std::string(names::prepareStyleMenuTarget), prepareStyleMenuTarget);
    registry.add(std::string(names::availableStyleNames), availableStyleNames);
    registry.add(std::string(names::setNextCaptureStyle), setNextCaptureStyle);
}

}  // namespace lumora::sim
