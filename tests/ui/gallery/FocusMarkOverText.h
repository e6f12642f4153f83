#pragma once

#include <QApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ui/kit/FocusMark.h"

namespace lumora::testing {

// A paint device that keeps only the texts painted on it: each text item is drawn opaque, in
// black, where and as clipped as it was asked to be; fills, lines, pictures and focus rings are
// dropped. Rendering a window on it gives the pixels of the window's texts.
class TextInkDevice final : public QPaintDevice {
public:
    TextInkDevice(QSize size, double pixelRatio)
        : ink_(size * pixelRatio, QImage::Format_ARGB32_Premultiplied),
          size_(size),
          engine_(std::make_unique<Engine>(ink_)) {
        ink_.setDevicePixelRatio(pixelRatio);
        ink_.fill(Qt::transparent);
    }

    const QImage& ink() const { return ink_; }

    // The texts of `window` and of each widget in it, each where it shows in the window.
    static QImage inkOf(QWidget& window) {
        TextInkDevice device(window.size(), window.devicePixelRatioF());
        QList<QWidget*> widgets = window.findChildren<QWidget*>();
        widgets.prepend(&window);
        for (QWidget* widget : widgets) {
            if (!widget->isVisible() || (widget != &window && widget->isWindow())) {
                continue;
            }
            const QPoint origin = widget->mapTo(&window, QPoint());
            device.engine_->origin = origin;
            device.engine_->visible = widget->visibleRegion().translated(origin);
            // The widget alone: its children are drawn in their own turn.
            widget->render(&device, origin, QRegion(), QWidget::RenderFlags());
        }
        return device.ink_;
    }
    QPaintEngine* paintEngine() const override { return engine_.get(); }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            // Widgets draw on it in their own points; the ink takes them at the window's
            // scale.
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            case PdmWidthMM:
                return size_.width() * 254 / 960;
            case PdmHeightMM:
                return size_.height() * 254 / 960;
            case PdmNumColors:
                return std::numeric_limits<int>::max();
            case PdmDepth:
                return 32;
            default:
                // The dots per inch, which the offscreen screen has as 96.
                return 96;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(QImage& ink) : QPaintEngine(AllFeatures), ink_(ink) {}

        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}

        void drawTextItem(const QPointF& at, const QTextItem& text) override {
            QPainter ink(&ink_);
            ink.setRenderHint(QPainter::TextAntialiasing);
            // Where the widget being drawn shows in its window, then the painter's own clip.
            ink.setClipRegion(visible);
            ink.translate(origin);
            ink.setTransform(painter()->combinedTransform(), true);
            if (painter()->hasClipping()) {
                ink.setClipPath(painter()->clipPath(), Qt::IntersectClip);
            }
            ink.setPen(Qt::black);
            ink.setFont(text.font());
            ink.drawTextItem(at, text);
        }

        // The widget being drawn: where it lies in its window and what of it shows there.
        QPoint origin;
        QRegion visible;

    private:
        QImage& ink_;
    };

    QImage ink_;
    QSize size_;
    std::unique_ptr<Engine> engine_;
};

// Where the focus mark of a control lies and where its window's texts lie, from pixels: the
// mark's are those that differ between the window's picture with the control focused by the
// keys (marked) and by the pointer (unmarked); the texts' are what the window's texts ink.
struct MarkOverText {
    int markPixels = 0;
    // The text pixels inside the control: its own texts.
    int textPixels = 0;
    // Mark pixels that are also text pixels.
    int crossed = 0;
};

inline QImage windowPicture(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline MarkOverText measureMarkOverText(QWidget& control, const std::string& name) {
    ui::installFocusMark();
    QWidget& window = *control.window();
    window.activateWindow();
    QApplication::processEvents();
    // The focus comes to the control afresh each time, from a stand-in that draws nothing: a
    // popup hands a cleared focus straight back, which would leave it as it came before.
    QWidget elsewhere(&window);
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    elsewhere.setGeometry(0, 0, 1, 1);
    elsewhere.show();
    const auto focusFreshly = [&](Qt::FocusReason reason) {
        elsewhere.setFocus(Qt::MouseFocusReason);
        control.setFocus(reason);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    focusFreshly(Qt::MouseFocusReason);
    const QImage plain = windowPicture(window);
    const QImage ink = TextInkDevice::inkOf(window);
    focusFreshly(Qt::TabFocusReason);
    const QImage marked = windowPicture(window);

    MarkOverText measured;
    // In the pictures' device pixels.
    const double scale = plain.devicePixelRatio();
    const QRectF own(QPointF(control.mapTo(&window, QPoint())) * scale,
                     QSizeF(control.size()) * scale);
    for (int y = 0; y < plain.height() && y < ink.height(); ++y) {
        for (int x = 0; x < plain.width() && x < ink.width(); ++x) {
            const bool mark = plain.pixel(x, y) != marked.pixel(x, y);
            const bool text = qAlpha(ink.pixel(x, y)) > 0;
            measured.markPixels += mark;
            measured.textPixels += text && own.contains(QPointF(x + 0.5, y + 0.5));
            measured.crossed += mark && text;
        }
    }
    std::printf("Focus mark on %s: %d px, the control's texts %d px, %d px of the mark on text\n",
                name.c_str(), measured.markPixels, measured.textPixels, measured.crossed);
    return measured;
}

// Every control of `window` that the keys reach, with what its mark crosses; each named by
// what a reader names it.
struct MarkedControl {
    std::string name;
    MarkOverText measured;
};

inline std::vector<MarkedControl> measureEveryMarkOverText(QWidget& window,
                                                           const std::string& where) {
    std::vector<MarkedControl> controls;
    for (auto* control : window.findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->isEnabled() ||
            (control->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) {
            continue;
        }
        QString name = control->accessibleName();
        if (name.isEmpty()) {
            name = control->objectName();
        }
        if (name.isEmpty()) {
            name = QString::fromLatin1(control->metaObject()->className());
        }
        const std::string named = where + ": " + name.simplified().toStdString();
        controls.push_back({named, measureMarkOverText(*control, named)});
    }
    return controls;
}

}  // namespace lumora::testing
