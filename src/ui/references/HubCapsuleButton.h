#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <optional>
#include <string>

namespace lumora::ui {

class SmallSpinner;

// The hub's plain buttons: a text (with an optional leading symbol) on a filled capsule or
// rounded rectangle, an optional hairline or accent outline, and a spinner that takes the
// label's place while the button's work runs.
class HubCapsuleButton final : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        QString text;
        double fontSize = 9.2;
        QFont::Weight weight = QFont::Black;
        QColor foreground = Qt::white;
        QColor fill = Qt::transparent;
        // None: a capsule.
        std::optional<double> cornerRadius;
        // White hairline at this opacity; none at 0.
        double hairlineOpacity = 0;
        // A 1-point outline in this colour when it is valid.
        QColor outline;
        std::string symbol;
        double symbolSize = 9.5;
        double spacing = 5;
        double horizontalPadding = 0;
        // Zero: the label's own width plus the padding.
        int fixedWidth = 0;
        int height = 22;
        // The whole button's opacity while disabled.
        double disabledOpacity = 1;
    };

    explicit HubCapsuleButton(Look look, QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return look_; }
    // While busy the spinner shows (with `busyText` after it when that is not empty).
    void setBusy(bool busy, const QString& busyText = {});
    bool isBusy() const { return isBusy_; }
    // The opacity it is drawn at now.
    double drawnOpacity() const { return isEnabled() ? 1 : look_.disabledOpacity; }
    QString shownText() const { return isBusy_ ? busyText_ : look_.text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeSpinner();

    Look look_;
    bool isBusy_ = false;
    QString busyText_;
    SmallSpinner* spinner_;
};

}  // namespace lumora::ui
