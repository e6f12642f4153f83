#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <set>

#include "model/FolderCompareReport.h"
#include "ui/folders/FolderCompareStates.h"

namespace lumora::ui {

class PaintedButton;

// The five issue chips of a compare report: each names its issue with the number of the
// report's folders that have it and switches its filter on or off.
class CompareFilterBar final : public QWidget {
    Q_OBJECT

public:
    using Toggle = std::function<void(FolderCompareIssueFilter)>;

    explicit CompareFilterBar(Toggle toggle, QWidget* parent = nullptr);

    void setContent(const FolderCompareReport& report,
                    const std::set<FolderCompareIssueFilter>& activeFilters);
    PaintedButton& chip(FolderCompareIssueFilter filter) const;
    bool isActive(FolderCompareIssueFilter filter) const { return activeFilters_.contains(filter); }

private:
    std::array<int, 5> counts_{};
    std::set<FolderCompareIssueFilter> activeFilters_;
    std::array<PaintedButton*, 5> chips_{};
};

}  // namespace lumora::ui
