/*
 * Turns bracket and plate options into the texts and step limits that the capture-mode cards show.
 * The functions keep no state and write no option: a card value only says which way its control
 * may step, and the caller makes the change. The exposure preview counts offsets around the
 * neutral shot, arranges them in shot order and then converts each to stops.
 */
#include "ui/capture/CaptureModeViewTexts.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "mobile/records/HelperCaptureModeVocabulary.h"

namespace lumora {

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one is found at every
// position.
std::string captureModeViewReplacedAll(std::string text, std::string_view from,
                                       std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// One click is a third of a stop; a whole number of stops has no decimals, a fraction one, and
// "0." loses its zero (".3").
std::string captureModeViewClicksText(int clicks) {
    if (clicks == 0) {
        return "0";
    }
    const double stops = clicks / 3.0;
    const double magnitude = std::abs(stops);
    std::string text;
    // A multiple of three divides without a remainder, so comparing with the floor is exact: 3
    // clicks give 1, 4 give 1.3 and 2 give .7.
    if (magnitude == std::floor(magnitude)) {
        text = fmt::format("{}", static_cast<long long>(magnitude));
    } else {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.1f", magnitude);
        text = captureModeViewReplacedAll(buffer, "0.", ".");
    }
    // Zero has returned above, so whatever is not positive here is negative; the digits come from
    // the magnitude and carry no sign of their own.
    return (stops > 0 ? "+" : "-") + text;
}

}  // namespace

// The views point at string literals, so they stay valid after the call. A value outside the three
// modes gets empty texts.
CaptureModeTexts captureModeTexts(CaptureMode mode) {
    switch (mode) {
        case CaptureMode::focusBracket:
            return {"Focus\nBracket", "scope", "FOCUS BRACKET"};
        case CaptureMode::exposureBracket:
            return {"Exposure\nBracket", "plusminus", "EXPOSURE BRACKET"};
        case CaptureMode::plates:
            return {"Plates", "rectangle.stack", "PLATES"};
    }
    return {};
}

// The strip shows the texts the mobile apps are sent, so both always agree.
std::string_view exposureDriverText(ExposureBracketDriver driver) {
    return helperExposureDriverText(driver);
}

std::string exposureOrderMenuText(ExposureBracketOrder order) {
    return std::string(helperExposureOrderText(order));
}

std::string exposureOrderCardText(ExposureBracketOrder order) {
    return captureModeViewReplacedAll(exposureOrderMenuText(order), " > ", " ");
}

std::string_view plateAffixPositionText(PlateAffixPosition position) {
    return position == PlateAffixPosition::prefix ? "Prefix" : "Suffix";
}

std::string exposureBracketPreviewText(const ExposureBracketOptions& options) {
    // The neutral shot is in the middle with the same number on each side: 5 shots give the
    // offsets -2 to 2. With 2 clicks per step these become -4 to 4 clicks, shown as -1.3, -.7, 0,
    // +.7 and +1.3 before the order is applied.
    const int half = options.shotCount < 2 ? 1 : options.shotCount / 2;
    std::vector<int> offsets;
    for (int offset = -half; offset <= half; ++offset) {
        offsets.push_back(offset);
    }
    std::string text;
    for (const int offset : arrange(options.order, offsets)) {
        if (!text.empty()) {
            text += " > ";
        }
        text += captureModeViewClicksText(offset * options.incrementClicks);
    }
    return text;
}

// The limits fit steps of two: 9 may still go up to 11 and 5 down to 3, where each direction ends.
ModeNumberCardValue exposureShotsCard(const ExposureBracketOptions& options) {
    return {.value = std::to_string(options.shotCount),
            .canIncrement = options.shotCount < 11,
            .canDecrement = options.shotCount >= 4};
}

ModeNumberCardValue exposureIncrementCard(const ExposureBracketOptions& options) {
    const int clicks = options.incrementClicks;
    // Any count other than 1 or 2 reads as a full stop.
    return {.value = clicks == 1   ? "1/3"
                     : clicks == 2 ? "2/3"
                                   : "1",
            .canIncrement = clicks < 3,
            .canDecrement = clicks >= 2};
}

ModeNumberCardValue focusShotsCard(const FocusBracketOptions& options) {
    return {.value = std::to_string(options.shotCount),
            .canIncrement = options.shotCount < 30,
            .canDecrement = options.shotCount >= 2};
}

ModeNumberCardValue focusStepCard(const FocusBracketOptions& options) {
    return {.value = std::to_string(options.focusStep),
            .canIncrement = options.focusStep < 4,
            .canDecrement = options.focusStep >= 2};
}

ModeNumberCardValue focusCounterCard(const FocusBracketOptions& options) {
    const bool on = options.useTwoDigitCounter;
    const int value = options.focusCounterValue;
    // 0 and 1 both show as 01, 7 as 07, and 123 keeps its three digits. While the counter is off
    // its value stays visible, but neither direction may step.
    return {.value = fmt::format("{:02d}", value < 2 ? 1 : value),
            .canIncrement = on && value < 9999,
            .canDecrement = on && value >= 2,
            .isEnabled = on};
}

ColorTagOption colorTagCardOption(std::optional<int> colorTag) {
    if (colorTag) {
        if (auto option = colorTagOption(*colorTag)) {
            return *option;
        }
    }
    // Reached without a tag and with an unknown one; front needs the option list to be non-empty.
    return colorTagOptions().front();
}

std::optional<int> colorTagChoice(const ColorTagOption& option) {
    return option.value == 0 ? std::nullopt : std::optional<int>(option.value);
}

std::string namingTokenHelpText(std::string_view title, bool isActive) {
    return isActive ? fmt::format("Drag to reorder or click to remove {}", title)
                    : fmt::format("Insert the {} naming token", title);
}

}  // namespace lumora
