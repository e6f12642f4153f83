#pragma once

#include <optional>
#include <span>
#include <string>

#include "ui/ThemePalette.h"

// Capture One's eight colour tags as every view shows them: the capture-mode options, the
// folder and select-filter popovers and the compare report.
namespace lumora {

struct ColorTagOption {
    // Capture One's colour-tag number; 0 is no tag.
    int value = 0;
    std::string name;
    SrgbColor swatch;

    bool operator==(const ColorTagOption&) const = default;
};

// 0 "None" to 7 "Purple", in that order; built once, never changed.
std::span<const ColorTagOption> colorTagOptions();

// The option of a tag number; none outside 0 to 7, and callers decide what to show then.
std::optional<ColorTagOption> colorTagOption(int value);

}  // namespace lumora
