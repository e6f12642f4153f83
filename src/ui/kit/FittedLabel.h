#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "ui/TextFit.h"

namespace lumora::ui {

// A text on one or more lines that shrinks its font down to a minimum scale; where it still does
// not fit it shows the first of its short forms that fits, and only when none does it cuts the
// last line with an ellipsis. It takes no more lines than its height holds. A reader always gets
// the whole text.
class FittedLabel final : public QWidget {
    Q_OBJECT

public:
    explicit FittedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // Shorter texts for a narrow place, longest first: whole words chosen for the label, never a
    // cut word.
    void setShortForms(const QStringList& forms);
    // The text as drawn at the label's current width: the text or one of its short forms.
    QString shownText() const;
    void setFont(const QFont& font);
    void setColour(const QColor& colour);
    void setMaximumLines(int lines);
    void setMinimumScale(double scale);
    void setAlignment(Qt::Alignment alignment);

    // Labels of one row of buttons draw at one shared size, the largest at which each of them
    // fits (down to its minimum scale), so a long label does not shrink alone beside its
    // neighbours.
    static void fitTogether(const std::vector<FittedLabel*>& labels);

    // The font the text is drawn with at the label's current width, and whether it is cut.
    QFont fittedFont() const;
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    using Row = std::vector<QPointer<FittedLabel>>;

    QFont scaledFont(double scale) const;
    bool fitsAt(const QString& text, double scale) const;
    int linesWithRoom(const QFont& font) const;
    // The text or the short form the label shows, with its own fit.
    std::pair<QString, TextFit> ownChoice() const;
    TextFit ownFit() const;
    TextFit fit() const;
    // A change of one label's fit changes its whole row's size.
    void relayout();

    QString text_;
    QStringList shortForms_;
    QFont font_;
    QColor colour_ = Qt::white;
    int maximumLines_ = 1;
    double minimumScale_ = 1;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    std::shared_ptr<Row> row_;
};

}  // namespace lumora::ui
