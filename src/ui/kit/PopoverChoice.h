#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace lumora::ui {

class Popover;

// The popovers of a row or column of tiles of which at most one is open (the capture modes, the
// Adjust tools). The chosen tile's content is built anew each time it opens, and a popover that
// closes by itself (a click outside, Escape) forgets the choice only while it is still the chosen
// one, so a click on another tile keeps that newer choice.
class PopoverChoice final {
public:
    PopoverChoice() = default;
    PopoverChoice(const PopoverChoice&) = delete;
    PopoverChoice& operator=(const PopoverChoice&) = delete;
    ~PopoverChoice();

    // Adds the popover of the next tile, numbered in the order of adding; `makeContent` builds
    // its content on each opening.
    void add(Popover* popover, std::function<QWidget*()> makeContent);
    // Opens the chosen one; the one that was open closes because it is no longer chosen.
    void choose(std::optional<int> index);

    std::optional<int> chosen() const { return chosen_; }
    Popover* popover(int index) const;
    // The content of a popover while it shows.
    QWidget* content(int index) const;

private:
    struct Choice {
        Popover* popover = nullptr;
        std::function<QWidget*()> makeContent;
        QWidget* content = nullptr;
    };

    std::vector<Choice> choices_;
    std::optional<int> chosen_;
};

}  // namespace lumora::ui
