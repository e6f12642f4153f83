/*
 * Tracks which one of a group of popovers is chosen, each known by its position in the order of
 * adding. Opening goes through choose; a popover that closes by itself reports back through the
 * writer set in add.
 */
#include "ui/kit/PopoverChoice.h"

#include "ui/kit/Popover.h"

namespace lumora::ui {

PopoverChoice::~PopoverChoice() {
    // The popovers outlive this choice inside their view's destruction: a popover closing then
    // must not reach back into it.
    for (auto& choice : choices_) {
        choice.popover->setOpenFlagWriter({});
    }
}

void PopoverChoice::add(Popover* popover, std::function<QWidget*()> makeContent) {
    const int index = static_cast<int>(choices_.size());
    choices_.push_back({popover, std::move(makeContent), nullptr});
    popover->setOpenFlagWriter([this, index](bool open) {
        if (!open && chosen_ == index) {
            chosen_.reset();
        }
    });
}

void PopoverChoice::choose(std::optional<int> index) {
    // Stored before any popover changes, so a close reported by popover 0 during a switch to 1
    // finds 1 here and leaves it.
    chosen_ = index;
    for (int each = 0; each < static_cast<int>(choices_.size()); ++each) {
        auto& choice = choices_[static_cast<std::size_t>(each)];
        // An empty index equals no position, so it closes whichever popover shows.
        const bool open = each == index;
        if (open == choice.popover->isPresented()) {
            continue;
        }
        if (open) {
            choice.content = choice.makeContent();
            choice.popover->setContent(choice.content);
        }
        choice.popover->setPresented(open);
    }
}

Popover* PopoverChoice::popover(int index) const {
    return choices_.at(static_cast<std::size_t>(index)).popover;
}

QWidget* PopoverChoice::content(int index) const {
    const auto& choice = choices_.at(static_cast<std::size_t>(index));
    // Closing does not reset the stored pointer, hence the check.
    return choice.popover->isPresented() ? choice.content : nullptr;
}

}  // namespace lumora::ui
