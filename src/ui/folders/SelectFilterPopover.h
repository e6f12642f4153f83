#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "model/SelectFilter.h"
#include "ui/folders/SelectFilterDraft.h"
#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class PaintedButton;

// The select filter editor: scope, Match Any or All, star ratings with their comparisons and
// colour tags, each with the images of the draft's scope that carry it. It edits a draft made
// from the stored filter each time it is shown; only Apply hands the draft on, Clear empties it.
class SelectFilterPopover final : public QWidget {
    Q_OBJECT

public:
    SelectFilterPopover(DockViewModel& viewModel, QColor accent,
                        std::function<void(SelectFilter)> apply, std::function<void()> dismiss,
                        QWidget* parent = nullptr);
    ~SelectFilterPopover() override;

    void setAccent(QColor accent);
    // A new draft from the stored filter, and a refresh of the session's folders.
    void startEditing();

    const SelectFilter& draft() const { return draft_.filter(); }
    bool isApplyEnabled() const;
    PaintedButton& applyButton() const { return *applyButton_; }
    PaintedButton& clearButton() const { return *clearButton_; }
    PaintedButton& scopeButton(SelectFilterScope scope) const;
    PaintedButton& modeButton(SelectFilterMode mode) const;
    PaintedButton& ratingToggle(int rating) const { return *ratingToggles_.at(rating); }
    // Ratings 1 to 5 only.
    PaintedButton& comparisonButton(int rating, RatingFilterComparison comparison) const;
    PaintedButton& colorTagRow(int value) const { return *colorTagRows_.at(value); }
    int ratingCount(int rating) const;
    int colorTagCount(int value) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void edited();
    void applyDraft();
    const FolderCount& metadataCount() const;
    // The accent as a look input of the buttons.
    double accentInput() const;

    DockViewModel& viewModel_;
    QColor accent_;
    std::function<void(SelectFilter)> apply_;
    std::function<void()> dismiss_;
    SelectFilterDraft draft_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    PaintedButton* applyButton_;
    PaintedButton* clearButton_;
    std::array<PaintedButton*, 2> scopeButtons_{};
    std::array<PaintedButton*, 2> modeButtons_{};
    std::array<PaintedButton*, 6> ratingToggles_{};
    std::array<std::array<PaintedButton*, 3>, 6> comparisonButtons_{};
    std::vector<PaintedButton*> colorTagRows_;
};

}  // namespace lumora::ui
