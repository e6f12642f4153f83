#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/CaptureModeOptions.h"
#include "model/SettingsEnumerations.h"
#include "ui/ColorTagOptions.h"

// What the capture-mode panel, its popovers and their cards show: the modes' titles and
// symbols, the option texts, the exposure preview and the value and step limits of each card.
namespace lumora {

struct CaptureModeTexts {
    // On two lines where it has two words ("Focus\nBracket").
    std::string_view buttonTitle;
    std::string_view symbolName;
    // The popover's title and the button's help text.
    std::string_view title;
};

CaptureModeTexts captureModeTexts(CaptureMode mode);

// "ISO", "Shutter".
std::string_view exposureDriverText(ExposureBracketDriver driver);
// The menu entry ("- > = > +") and the card value ("- = +").
std::string exposureOrderMenuText(ExposureBracketOrder order);
std::string exposureOrderCardText(ExposureBracketOrder order);
// "Prefix", "Suffix".
std::string_view plateAffixPositionText(PlateAffixPosition position);

// The exposures of a bracket in shot order, in stops: "-.7 > -.3 > 0 > +.3 > +.7". Fewer than
// two shots still previews three.
std::string exposureBracketPreviewText(const ExposureBracketOptions& options);

// What a number card shows and which way it may step.
struct ModeNumberCardValue {
    std::string value;
    bool canIncrement = false;
    bool canDecrement = false;
    bool isEnabled = true;

    bool operator==(const ModeNumberCardValue&) const = default;
};

// Shots step by two through the odd counts 3 to 11; the increment goes 1/3, 2/3, 1 stop.
ModeNumberCardValue exposureShotsCard(const ExposureBracketOptions& options);
ModeNumberCardValue exposureIncrementCard(const ExposureBracketOptions& options);
// Shots 1 to 30, the step 1 to 4, the counter's next value two digits at least from 1 to 9999
// and only while the counter is on.
ModeNumberCardValue focusShotsCard(const FocusBracketOptions& options);
ModeNumberCardValue focusStepCard(const FocusBracketOptions& options);
ModeNumberCardValue focusCounterCard(const FocusBracketOptions& options);

// The colour-tag card's option: none and an unknown number show the first option.
ColorTagOption colorTagCardOption(std::optional<int> colorTag);
// What choosing an option writes: none for the "None" option.
std::optional<int> colorTagChoice(const ColorTagOption& option);

// A token button's help text.
std::string namingTokenHelpText(std::string_view title, bool isActive);

}  // namespace lumora
