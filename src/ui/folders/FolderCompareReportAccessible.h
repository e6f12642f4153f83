#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <map>

namespace lumora::ui {

class FolderCompareFileOverviewView;

// The report card as assistive technology sees it: the card reads as its verdict, and each row
// of its table is a child that reads its title with both roots' values as its value, so a screen
// reader reads the counts that are only drawn. A row's element lives as long as the row is shown.
class FolderCompareReportAccessible final : public QAccessibleWidget {
public:
    explicit FolderCompareReportAccessible(FolderCompareFileOverviewView* view);
    ~FolderCompareReportAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    FolderCompareFileOverviewView* view() const;

    mutable std::map<QString, QAccessible::Id> rows_;
};

// Lets Qt's accessibility find the interface above for every report card; once per process.
void installFolderCompareReportAccessibility();

}  // namespace lumora::ui
