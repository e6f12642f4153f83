#pragma once

#include <QObject>
#include <QRegion>
#include <optional>

class QWidget;

namespace lumora::platform {
class Compositor;
}

namespace lumora::ui {

// Popovers and see-through menus draw their own outline (rounded corners, an arrow) on a clear
// window. Without a compositor the window system shows the clear parts opaque black, over the
// strip's edge; there each such window is given its outline as its window shape as it is shown,
// moved or resized. With a compositor they keep no shape, so their soft edges blend.
// Watches every window of the application for as long as it lives.
class WindowShaper final : public QObject {
    Q_OBJECT

public:
    explicit WindowShaper(const platform::Compositor& compositor, QObject* parent = nullptr);
    ~WindowShaper() override;

    // Gives the window the shape it needs now.
    void shape(QWidget& window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const platform::Compositor& compositor_;
};

// The part of a window that its painting covers: a popover's body with its arrow, the painted
// pixels of a see-through menu; none for a window that is not see-through.
std::optional<QRegion> windowOutline(QWidget& window);

}  // namespace lumora::ui
