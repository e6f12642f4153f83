#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ui/kit/Popover.h"

namespace lumora::ui {

// The popovers of a row or column of tiles of which at most one is open (the capture modes, the
// Adjust tools), each tile named by a key. The chosen tile's content is built anew each time it
// opens, and a popover that closes by itself (a click outside, Escape) forgets the choice only
// while it is still the chosen one, so a click on another tile keeps that newer choice.
template <typename Key>
class PopoverChoice final {
public:
    PopoverChoice() = default;
    PopoverChoice(const PopoverChoice&) = delete;
    PopoverChoice& operator=(const PopoverChoice&) = delete;
    ~PopoverChoice() {
        // The popovers outlive this choice inside their view's destruction: a popover closing
        // then must not reach back into it.
        for (auto& choice : choices_) {
            choice.popover->setOpenFlagWriter({});
        }
    }

    // Adds the popover of a tile; `makeContent` builds its content on each opening.
    void add(Key key, Popover* popover, std::function<QWidget*()> makeContent) {
        choices_.push_back({key, popover, std::move(makeContent), nullptr});
        popover->setOpenFlagWriter([this, key](bool open) {
            if (!open && chosen_ == key) {
                chosen_.reset();
            }
        });
    }

    // Opens the chosen one; the one that was open closes because it is no longer chosen.
    void choose(std::optional<Key> key) {
        chosen_ = key;
        for (auto& choice : choices_) {
            const bool open = choice.key == key;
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

    std::optional<Key> chosen() const { return chosen_; }
    Popover* popover(Key key) const { return find(key).popover; }
    // The content of a popover while it shows.
    template <typename Content>
    Content* content(Key key) const {
        const auto& choice = find(key);
        return choice.popover->isPresented() ? qobject_cast<Content*>(choice.content) : nullptr;
    }

private:
    struct Choice {
        Key key;
        Popover* popover = nullptr;
        std::function<QWidget*()> makeContent;
        QWidget* content = nullptr;
    };

    const Choice& find(Key key) const {
        for (const auto& choice : choices_) {
            if (choice.key == key) {
                return choice;
            }
        }
        return choices_.front();
    }

    std::vector<Choice> choices_;
    std::optional<Key> chosen_;
};

}  // namespace lumora::ui
