#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "model/FolderCompareReport.h"

namespace lumora::ui {

// The comparison report card under the compare columns: the verdict, a card per root with its
// colour tags, ratings and file types, the issue counts and the totals. Read only; redrawn when
// it is handed a new report.
class FolderCompareFileOverviewView final : public QWidget {
    Q_OBJECT

public:
    explicit FolderCompareFileOverviewView(QWidget* parent = nullptr);

    void setReport(const FolderCompareReport& report);
    const FolderCompareReport& report() const { return report_; }
    QRectF verdictBadgeRect() const;
    // The rows of the table as a screen reader reads them: the title, and both roots' values
    // under their names; the rectangle in the card's coordinates.
    struct AccessibleRow {
        QString title;
        QString value;
        QRectF rect;
    };
    std::vector<AccessibleRow> accessibleRows() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Lays the card out at `width`; draws it too when given a painter. Returns the height.
    double layOut(double width, QPainter* painter,
                  std::vector<AccessibleRow>* rows = nullptr) const;

    FolderCompareReport report_;
};

}  // namespace lumora::ui
