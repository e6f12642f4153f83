#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace lumora::ui {

// A text on one or more lines that shrinks its font down to a minimum scale before it cuts the
// last line with an ellipsis.
class FittedLabel final : public QWidget {
    Q_OBJECT

public:
    explicit FittedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setFont(const QFont& font);
    void setColour(const QColor& colour);
    void setMaximumLines(int lines);
    void setMinimumScale(double scale);
    void setAlignment(Qt::Alignment alignment);

    // The font the text is drawn with at the label's current width, and whether it is cut.
    QFont fittedFont() const;
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont scaledFont(double scale) const;
    bool fitsAt(double scale) const;

    QString text_;
    QFont font_;
    QColor colour_ = Qt::white;
    int maximumLines_ = 1;
    double minimumScale_ = 1;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace lumora::ui
