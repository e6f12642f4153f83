#include "model/AdjustmentPresetBank.h"

#include <algorithm>

#include "text/Text.h"

namespace lumora {

namespace {

constexpr std::size_t maximumEntryNameLength = 120;

// The first `limit` user-perceived characters of the text.
std::string leadingCharacters(const std::string& text, std::size_t limit) {
    if (text::graphemeCount(text) <= limit) {
        return text;
    }
    // Grow code point by code point; the prefix that holds `limit` characters ends where one
    // more code point would start the next character.
    std::size_t end = 0;
    std::size_t kept = 0;
    while (end < text.size()) {
        std::size_t next = end + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
            ++next;
        }
        if (text::graphemeCount(std::string_view(text).substr(0, next)) > limit) {
            break;
        }
        kept = next;
        end = next;
    }
    return text.substr(0, kept);
}

}  // namespace

std::string adjustmentPresetBaseName(const std::string& name) {
    auto base = leadingCharacters(text::trimmedWhiteSpace(name), maximumEntryNameLength);
    return base.empty() ? "Untitled" : base;
}

std::string uniqueAdjustmentPresetName(const std::string& baseName,
                                       const std::vector<std::string>& takenNames) {
    std::vector<std::string> taken;
    taken.reserve(takenNames.size());
    for (const auto& name : takenNames) {
        taken.push_back(text::lowercased(name));
    }
    const auto isTaken = [&](const std::string& candidate) {
        return std::find(taken.begin(), taken.end(), text::lowercased(candidate)) != taken.end();
    };
    auto candidate = baseName;
    for (int counter = 2; isTaken(candidate); ++counter) {
        candidate = baseName + " (" + std::to_string(counter) + ")";
    }
    return candidate;
}

}  // namespace lumora
