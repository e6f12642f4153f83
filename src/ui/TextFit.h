#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// How a label fits its text: it shrinks the font down to a minimum scale before it elides.
namespace lumora {

struct TextFit {
    // The factor applied to the label's font size, between the minimum scale and 1.
    double scale = 1;
    // True when even the minimum scale does not fit, so the text is cut with an ellipsis.
    bool elides = false;

    bool operator==(const TextFit&) const = default;
};

// The largest scale from `minimumScale` to 1 at which `fits` holds, to within 1/256; `fits` must
// hold for every scale below one where it holds (text only grows with its font).
TextFit fitTextScale(const std::function<bool(double scale)>& fits, double minimumScale);

// Of a painted text and its short forms, longest first, as wide as `naturalWidths` at full size:
// the index of the first that fits `room` at `minimumScale` of its size or more, or none.
std::optional<std::size_t> fittingTextForm(const std::vector<double>& naturalWidths, double room,
                                           double minimumScale);

}  // namespace lumora
