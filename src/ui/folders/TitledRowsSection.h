#pragma once

#include <QFont>
#include <QWidget>

class QVBoxLayout;

namespace lumora::ui {

// A small titled column of rows on a faint white rounded surface: the breakdown popover's and
// the select filter editor's rating and colour-tag sections.
class TitledRowsSection final : public QWidget {
    Q_OBJECT

public:
    struct Look {
        double captionSize = 9.8;
        QFont::Weight captionWeight = QFont::Black;
        double captionTracking = 0.9;
        double captionOpacity = 0.42;
        int captionInset = 0;
        int padding = 8;
        // Between the caption and the rows.
        int spacing = 4;
        int rowSpacing = 3;
        double cornerRadius = 9;
    };

    TitledRowsSection(const QString& title, Look look, QWidget* parent = nullptr);

    QVBoxLayout& rows() { return *rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* rows_;
    double cornerRadius_;
};

}  // namespace lumora::ui
