#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

class QPainter;
class QWidget;

namespace lumora::ui {

// A picture of what lies behind a widget in its window (its ancestors and the widgets painted
// before it, nothing of itself, its children or what is drawn over it), taken once and again
// when the widget moves, resizes or is shown. While one is kept the widget counts as opaque:
// a repaint inside its rectangle (a pulse drawn over it, many times a second) then stops at the
// widget instead of repainting every layer under it. The widget paints the picture first. A
// parent that the widget fills counts as opaque with it, so that the parent's lower siblings
// under it are not repainted either.
class WidgetBackdrop final : public QObject {
    Q_OBJECT

public:
    explicit WidgetBackdrop(QWidget& owner, QWidget* filledParent = nullptr);
    ~WidgetBackdrop() override;

    // The picture under the owner's top left corner; nothing while none is taken yet.
    void paint(QPainter& painter) const;
    bool hasPicture() const { return !picture_.isNull(); }
    // Takes the picture again on the next turn of the event loop.
    void refresh();

    // Whether `widget` is painted after `reference` in their window: above it, or inside it.
    static bool paintsOver(const QWidget& widget, const QWidget& reference);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take();
    void setOpaque(bool opaque);

    QPointer<QWidget> owner_;
    QPointer<QWidget> filledParent_;
    QImage picture_;
    bool isScheduled_ = false;
    bool isTaking_ = false;
};

}  // namespace lumora::ui
