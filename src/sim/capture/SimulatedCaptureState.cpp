/*
 * Keeps a simulated document's images and their files on disk, and works out how captures are
 * named. New images are written and listed by the add and list functions, while captures wait in a
 * queue until registerDueCaptures moves them into `images`, records the last file and selects
 * them. Naming fills the format's tokens from name and counter; the same token handling serves to
 * read numbers back from existing files and to clean names before a suffix goes in.
 */
#include "sim/capture/SimulatedCaptureState.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <utility>

#include "camera/values/detail/ValueText.h"
#include "text/Text.h"

namespace lumora::sim {

namespace fs = std::filesystem;

SimulatedImage* SimulatedCaptureState::image(std::string_view identifier) {
    for (auto& candidate : images) {
        if (candidate.identifier == identifier) {
            return &candidate;
        }
    }
    return nullptr;
}

SimulatedImage* SimulatedCaptureState::imageAtPath(const fs::path& file) {
    for (auto& candidate : images) {
        if (candidate.file == file) {
            return &candidate;
        }
    }
    return nullptr;
}

// Both pointers are null when nothing matches. They lead into `images` and its variants, so
// appending an image can invalidate them.
std::pair<SimulatedImage*, SimulatedVariant*> SimulatedCaptureState::variant(
    std::string_view identifier) {
    for (auto& candidate : images) {
        for (auto& variant : candidate.variants) {
            if (variant.identifier == identifier) {
                return {&candidate, &variant};
            }
        }
    }
    return {nullptr, nullptr};
}

std::vector<std::pair<SimulatedImage*, SimulatedVariant*>>
SimulatedCaptureState::selectedVariants() {
    std::vector<std::pair<SimulatedImage*, SimulatedVariant*>> selected;
    for (auto& candidate : images) {
        for (auto& variant : candidate.variants) {
            if (variant.selected) {
                selected.emplace_back(&candidate, &variant);
            }
        }
    }
    return selected;
}

// Selections are cleared first, so an image without variants leaves nothing selected and the
// viewer empty.
void SimulatedCaptureState::selectAndShow(SimulatedImage& shown) {
    for (auto& candidate : images) {
        for (auto& variant : candidate.variants) {
            variant.selected = false;
        }
    }
    if (shown.variants.empty()) {
        primaryVariantID.reset();
        return;
    }
    shown.variants.front().selected = true;
    primaryVariantID = shown.variants.front().identifier;
}

void SimulatedCaptureState::registerDueCaptures(double uptime) {
    // Captures still waiting move to the front and due ones to the back, where readyAt equal to
    // the uptime counts as due. At uptime 6, entries ready at 5 and 8 register the first and keep
    // the second. The stable order matters because the last one registered ends up selected and as
    // lastCapturedFile.
    auto due = std::stable_partition(
        pendingCaptures.begin(), pendingCaptures.end(),
        [&](const SimulatedPendingCapture& pending) { return pending.readyAt > uptime; });
    for (auto pending = due; pending != pendingCaptures.end(); ++pending) {
        auto waiting = std::find_if(unregisteredImages.begin(), unregisteredImages.end(),
                                    [&](const SimulatedImage& image) {
                                        return image.identifier == pending->imageIdentifier;
                                    });
        // An entry whose image is not waiting registers nothing, but is still dropped from the
        // queue below.
        if (waiting == unregisteredImages.end()) {
            continue;
        }
        // The path has to be read before the image is moved away on the next line.
        lastCapturedFile = waiting->file;
        images.push_back(std::move(*waiting));
        unregisteredImages.erase(waiting);
        selectAndShow(images.back());
    }
    pendingCaptures.erase(due, pendingCaptures.end());
}

SimulatedImage& addSimulatedImage(SimulatedCaptureState& state, std::string_view identifierPrefix,
                                  const fs::path& folder, std::string_view fileName,
                                  std::size_t bytes) {
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path file = folder / fs::path(std::string(fileName));
    // The temporary stream closes at the end of this statement, so the file is flushed before the
    // image is listed.
    std::ofstream(file, std::ios::binary) << std::string(bytes, 'R');
    return listSimulatedImage(state, identifierPrefix, file);
}

SimulatedImage& listSimulatedImage(SimulatedCaptureState& state, std::string_view identifierPrefix,
                                   const fs::path& file) {
    // One number serves image and variant: prefix "DOC" and number 1 give "DOC-IMAGE-1" and
    // "DOC-VARIANT-1". The returned reference is valid only until `images` grows again.
    const int number = state.nextImageNumber++;
    SimulatedImage image;
    image.identifier = fmt::format("{}-IMAGE-{}", identifierPrefix, number);
    image.file = file;
    image.name = file.filename().string();
    image.variants.push_back(
        {.identifier = fmt::format("{}-VARIANT-{}", identifierPrefix, number)});
    state.images.push_back(std::move(image));
    return state.images.back();
}

SimulatedImage& addSelectedSimulatedImage(SimulatedCaptureState& state,
                                          std::string_view identifierPrefix, const fs::path& folder,
                                          std::string_view fileName) {
    SimulatedImage& image = addSimulatedImage(state, identifierPrefix, folder, fileName);
    // Unlike selectAndShow, this leaves variants selected earlier as they are.
    image.variants.front().selected = true;
    state.primaryVariantID = image.variants.front().identifier;
    return image;
}

namespace {

using camera_detail::replacingAll;

bool isCaptureSeparator(char character) {
    return character == '_' || character == '-' || character == ' ';
}

// Every "[...]" naming token left out, as an empty field would be.
std::string withoutBracketTokens(std::string text) {
    // Each pass erases at least the two brackets, so the loop ends; an opening bracket without a
    // closing one stops it and stays in the text.
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[')) {
        const std::size_t close = text.find(']', open);
        if (close == std::string::npos) {
            break;
        }
        text.erase(open, close - open + 1);
    }
    return text;
}

std::string strippedBracketNamingTokens(std::string text) {
    text = withoutBracketTokens(std::move(text));
    // One replacement pass can leave a new pair, as "___" shrinks to "__" first, so it repeats
    // until only single underscores remain.
    while (text.find("__") != std::string::npos) {
        text = replacingAll(text, "__", "_");
    }
    text = replacingAll(text, "_.", ".");
    while (!text.empty() && isCaptureSeparator(text.front())) {
        text.erase(text.begin());
    }
    while (!text.empty() && isCaptureSeparator(text.back())) {
        text.pop_back();
    }
    return text;
}

std::string nameWithSuffix(std::string_view baseName, std::string_view suffix, bool beforeCounter) {
    const std::string stripped = strippedBracketNamingTokens(std::string(baseName));
    if (suffix.empty()) {
        return stripped;
    }
    if (!beforeCounter) {
        return stripped + "_" + std::string(suffix);
    }
    std::size_t digitsStart = stripped.size();
    while (digitsStart > 0 && stripped[digitsStart - 1] >= '0' &&
           stripped[digitsStart - 1] <= '9') {
        --digitsStart;
    }
    // Without trailing digits, or with nothing but digits, there is no counter to put the suffix
    // before, so it goes at the end: "0001" with "A" gives "0001_A".
    if (digitsStart == stripped.size() || digitsStart == 0) {
        return stripped + "_" + std::string(suffix);
    }
    const std::string prefix = stripped.substr(0, digitsStart);
    const std::string digits = stripped.substr(digitsStart);
    // An existing separator is reused: "Shot-0042" with "A" gives "Shot-A_0042", while "Shot0042"
    // needs one added and gives "Shot_A_0042".
    if (isCaptureSeparator(prefix.back())) {
        return prefix + std::string(suffix) + "_" + digits;
    }
    return prefix + "_" + std::string(suffix) + "_" + digits;
}

}  // namespace

std::string simulatedCaptureFileName(const SimulatedCaptureState& state) {
    std::string name = replacingAll(state.naming.format, "[Capture Name]", state.naming.name);
    // The counter is padded to at least four digits and not cut: 7 becomes "0007" and 12345 stays
    // as it is.
    name = replacingAll(name, "[Capture Counter]", fmt::format("{:04}", state.naming.counter));
    // Tokens the simulator does not know are left out.
    return withoutBracketTokens(std::move(name)) + "." + state.captureExtension;
}

void SimulatedCaptureState::continueNumberingAfter(const fs::path& captureFolder) {
    // The naming with the counter as a marker; the file names around it are the fixed parts.
    static constexpr std::string_view marker = "\x1f";
    std::string pattern = replacingAll(naming.format, "[Capture Name]", naming.name);
    // The counter token has to become the marker before the other tokens are dropped, or its
    // position would be lost. The default naming gives "Capture_" before it and nothing after.
    pattern = withoutBracketTokens(replacingAll(pattern, "[Capture Counter]", std::string(marker)));
    const auto split = pattern.find(marker);
    if (split == std::string::npos) {
        return;
    }
    const std::string before = pattern.substr(0, split);
    const std::string after = pattern.substr(split + marker.size());
    std::optional<std::int64_t> highest;
    std::error_code error;
    for (fs::directory_iterator entry(captureFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string stem = entry->path().stem().string();
        // The stem must be longer than both fixed parts together, which leaves at least one
        // character for the number and keeps the two parts from overlapping.
        if (stem.size() <= before.size() + after.size() || !stem.starts_with(before) ||
            !stem.ends_with(after)) {
            continue;
        }
        const std::string digits =
            stem.substr(before.size(), stem.size() - before.size() - after.size());
        // Twelve digits at most always fit std::stoll's result, so the conversion below cannot
        // throw.
        if (digits.size() > 12 ||
            !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        highest = std::max<std::int64_t>(highest.value_or(0), std::stoll(digits));
    }
    // The counter only moves forward: with "Capture_0007" as the highest file, 1 becomes 8 but 20
    // stays. An unreadable folder leaves it unchanged.
    if (highest && *highest >= naming.counter) {
        naming.counter = *highest + 1;
    }
}

std::string SimulatedCaptureState::freeCaptureFileName(const fs::path& captureFolder) {
    // An increment of zero or less would not lead past the taken names, so the search then steps
    // by 1.
    const std::int64_t step = naming.increment > 0 ? naming.increment : 1;
    std::string name = simulatedCaptureFileName(*this);
    std::error_code error;
    while (fs::exists(captureFolder / name, error)) {
        naming.counter += step;
        name = simulatedCaptureFileName(*this);
    }
    return name;
}

std::string simulatedNameWithSuffix(std::string_view oldName, std::string_view suffix,
                                    bool beforeCounter) {
    // AppleScript compares texts ignoring case.
    static const std::vector<std::string_view> rawExtensions = {"eip", "nef", "crw", "cr2", "cr3",
                                                                "raf", "iq",  "iiq", "arw", "dng"};
    const std::size_t lastDot = oldName.rfind('.');
    if (lastDot == std::string_view::npos) {
        return nameWithSuffix(oldName, suffix, beforeCounter);
    }
    const std::string_view extension = oldName.substr(lastDot + 1);
    // Only a listed raw extension is split off, and it returns with its original case. In
    // "Look.v2" the ending counts as part of the name, so "A" gives "Look.v2_A".
    const std::string loweredExtension = text::lowercased(extension);
    if (std::find(rawExtensions.begin(), rawExtensions.end(), loweredExtension) ==
        rawExtensions.end()) {
        return nameWithSuffix(oldName, suffix, beforeCounter);
    }
    return nameWithSuffix(oldName.substr(0, lastDot), suffix, beforeCounter) + "." +
           std::string(extension);
}

}  // namespace lumora::sim
