/*
 * Holds the fixed table of colour tags and looks a tag up by its number.
 */
#include "ui/ColorTagOptions.h"

#include <array>

#include "ui/SystemColors.h"

namespace lumora {

std::span<const ColorTagOption> colorTagOptions() {
    // Static because the returned span points into it and must stay valid after the call.
    static const std::array<ColorTagOption, 8> options{{
        {0, "None", withOpacity(systemGrey, 0.45)},
        {1, "Red", makeSRGBColor(0.94, 0.32, 0.30)},
        {2, "Orange", makeSRGBColor(0.96, 0.55, 0.13)},
        {3, "Yellow", makeSRGBColor(0.95, 0.78, 0.24)},
        {4, "Green", makeSRGBColor(0.18, 0.82, 0.50)},
        {5, "Blue", makeSRGBColor(0.29, 0.62, 1.0)},
        {6, "Pink", systemPink},
        {7, "Purple", systemPurple},
    }};
    return options;
}

std::optional<ColorTagOption> colorTagOption(int value) {
    // Compares the stored value rather than indexing, so negative or too large numbers simply find
    // nothing.
    for (const auto& option : colorTagOptions()) {
        if (option.value == value) {
            return option;
        }
    }
    return std::nullopt;
}

}  // namespace lumora
