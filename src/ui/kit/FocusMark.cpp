#include "ui/kit/FocusMark.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <optional>

#include "model/OrvoSettings.h"
#include "ui/ThemePalette.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr double focusRingWidth = 2;
// The web's accessibility guidelines ask this of a mark against what borders it.
constexpr double focusMarkContrast = 3;
constexpr double focusRingLargestRadius = 8;
const char* const focusMarkInsetProperty = "lumoraFocusMarkInset";
const char* const focusMarkRadiusProperty = "lumoraFocusMarkRadius";
const char* const focusMarkSurfaceProperty = "lumoraFocusMarkSurface";

// What the ring is drawn on for a focused control: a scrolled control's picture is its
// viewport's, which covers the control's own. None for a menu, whose highlighted item is its
// mark: a ring round the whole menu says nothing more.
QWidget* markedSurface(QWidget* focused) {
    if (qobject_cast<QMenu*>(focused) != nullptr) {
        return nullptr;
    }
    if (focused != nullptr) {
        if (auto* drawnOn = qobject_cast<QWidget*>(
                focused->property(focusMarkSurfaceProperty).value<QObject*>())) {
            return drawnOn;
        }
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(focused)) {
        return area->viewport();
    }
    return focused;
}

QWidget* controlOf(QWidget* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    auto* area = qobject_cast<QAbstractScrollArea*>(surface->parentWidget());
    return area != nullptr && area->viewport() == surface ? area : surface;
}

// The least contrast `colour` has with any of `samples`; 21 with none.
double leastContrast(const QColor& colour, const std::vector<QColor>& samples) {
    double least = 21;
    for (const auto& sample : samples) {
        least = std::min(least, contrastRatio(colour, sample));
    }
    return least;
}

// Of `candidates`, the first that stands out from `samples` by the guidelines' 3:1, else the one
// that stands out most.
QColor standingOut(const std::vector<QColor>& candidates, const std::vector<QColor>& samples) {
    QColor best = candidates.front();
    double bestContrast = 0;
    for (const auto& candidate : candidates) {
        const double contrast = leastContrast(candidate, samples);
        if (contrast >= focusMarkContrast) {
            return candidate;
        }
        if (contrast > bestContrast) {
            best = candidate;
            bestContrast = contrast;
        }
    }
    return best;
}

// The plain pixels of the window around and under `area` (in the window's coordinates),
// the mark not drawn: rendered again while the control's own paint is done.
QImage plainPicture(QWidget& window, const QRect& area) {
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(window.palette().color(QPalette::Window));
    window.render(&picture, QPoint(), QRegion(area),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

// The pixels at `offset` outside (negative: inside) the edges of `rect`, at a quarter, a half
// and three quarters along each side, away from the rounded corners.
std::vector<QColor> pixelsAlong(const QImage& picture, const QRectF& rect, double offset) {
    std::vector<QColor> pixels;
    const auto take = [&](double x, double y) {
        const QPoint at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
        if (picture.rect().contains(at)) {
            const QColor colour = picture.pixelColor(at);
            if (colour.alpha() >= 128) {
                pixels.push_back(QColor(colour.red(), colour.green(), colour.blue()));
            }
        }
    };
    for (const double along : {0.25, 0.5, 0.75}) {
        const double x = rect.left() + rect.width() * along;
        const double y = rect.top() + rect.height() * along;
        take(x, rect.top() - offset);
        take(x, rect.bottom() + offset);
        take(rect.left() - offset, y);
        take(rect.right() + offset, y);
    }
    return pixels;
}

// Where the ring lies in the surface, none where nothing would read it.
struct RingPlace {
    QRectF rect;
    double radius = 0;
};

std::optional<RingPlace> ringPlace(const QWidget& surface) {
    const QWidget* control = controlOf(const_cast<QWidget*>(&surface));
    const QVariant insetValue = control->property(focusMarkInsetProperty);
    const QVariant radiusValue = control->property(focusMarkRadiusProperty);
    const double inset = insetValue.isValid() ? insetValue.toDouble() : 0;
    const QRectF rect = QRectF(surface.rect()).adjusted(inset, inset, -inset, -inset);
    if (rect.width() < 6 || rect.height() < 6) {
        return std::nullopt;
    }
    const double radius =
        radiusValue.isValid()
            ? radiusValue.toDouble()
            : std::min(focusRingLargestRadius, std::min(rect.width(), rect.height()) / 2);
    return RingPlace{rect, radius};
}

// The ring's colours from what it will lie between: the control's own picture just inside it,
// and what shows just outside the surface (the control's margin, else its window around it).
// Renders the window's plain picture there, so it is called outside any paint, with the mark
// kept from that rendering.
FocusRingColours sampledRingColours(QWidget& surface, const QColor& accent) {
    const auto place = ringPlace(surface);
    if (!place) {
        return {accent, accent};
    }
    QWidget& window = *surface.window();
    const QPoint origin = surface.mapTo(&window, QPoint());
    const QRect area =
        QRect(origin, surface.size()).adjusted(-2, -2, 2, 2).intersected(window.rect());
    const QImage picture = plainPicture(window, area);
    const QRectF ring = place->rect.translated(origin - area.topLeft());
    return focusRingColours(accent, pixelsAlong(picture, ring, -(focusRingWidth + 0.5)),
                            pixelsAlong(picture, ring, 0.5));
}

void paintFocusRing(QWidget& surface, const FocusRingColours& colours) {
    const auto place = ringPlace(surface);
    if (!place) {
        return;  // nothing a ring would read on
    }
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const auto line = [&](double width, double at, const QColor& colour) {
        painter.setPen(QPen(colour, width));
        painter.drawRoundedRect(place->rect.adjusted(at, at, -at, -at),
                                std::max(0.0, place->radius - at),
                                std::max(0.0, place->radius - at));
    };
    if (colours.outer == colours.inner) {
        line(focusRingWidth, focusRingWidth / 2, colours.outer);
    } else {
        line(focusRingWidth / 2, focusRingWidth / 4, colours.outer);
        line(focusRingWidth / 2, focusRingWidth * 3 / 4, colours.inner);
    }
}

class FocusMarkPainter final : public QObject {
public:
    explicit FocusMarkPainter(QObject* parent) : QObject(parent) {}

    QColor accent = toQColor(accentColor(OrvoSettings{}.themeColor));
    bool byKeyboard = false;

    void forgetSample() { sampledSurface_ = nullptr; }

    static void refreshMark() {
        if (QWidget* surface = markedSurface(QApplication::focusWidget())) {
            surface->update();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                // A focus move while this key is handled (Tab, an arrow in a list, Escape
                // closing a popover) is the keyboard's.
                if (!keyPending_) {
                    keyPending_ = true;
                    QMetaObject::invokeMethod(
                        this, [this] { keyPending_ = false; }, Qt::QueuedConnection);
                }
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
                if (byKeyboard) {
                    byKeyboard = false;
                    refreshMark();
                }
                break;
            case QEvent::FocusIn:
                followFocusIn(static_cast<QFocusEvent*>(event)->reason());
                if (QWidget* surface = markedSurface(qobject_cast<QWidget*>(watched));
                    surface != nullptr && byKeyboard) {
                    sample(*surface);
                }
                [[fallthrough]];
            case QEvent::FocusOut:
                // Only a shown mark comes or goes with the focus.
                if (QWidget* surface = markedSurface(qobject_cast<QWidget*>(watched));
                    surface != nullptr && byKeyboard) {
                    surface->update();
                }
                break;
            case QEvent::Paint:
                return !sampling_ && watched != painting_ && paintWithMark(watched, event);
            default:
                break;
        }
        return false;
    }

private:
    void followFocusIn(Qt::FocusReason reason) {
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || keyPending_) {
            byKeyboard = true;
        } else if (reason == Qt::MouseFocusReason) {
            byKeyboard = false;
        }
        // Otherwise (a window opened or activated, a control handing the focus on) the focus
        // keeps the way it last came.
    }

    // The control paints itself first; the ring goes over its picture.
    bool paintWithMark(QObject* watched, QEvent* event) {
        if (!byKeyboard || !watched->isWidgetType()) {
            return false;
        }
        auto* surface = static_cast<QWidget*>(watched);
        if (surface != markedSurface(QApplication::focusWidget())) {
            return false;
        }
        const QPointer<QWidget> alive(surface);
        painting_ = surface;
        QCoreApplication::sendEvent(surface, event);
        painting_ = nullptr;
        if (alive) {
            if (sampledSurface_ != surface) {
                sample(*surface);
            }
            paintFocusRing(*surface, colours_);
            resampleAfterPaint(surface);
        }
        return true;
    }

    // The ring's colours for the surface as it shows now; its plain picture is rendered with
    // no mark in it.
    void sample(QWidget& surface) {
        if (sampling_) {
            return;
        }
        sampling_ = true;
        colours_ = sampledRingColours(surface, accent);
        sampling_ = false;
        sampledSurface_ = &surface;
    }

    // A control that changed its look (the Lock armed, a tile chosen) is sampled again once its
    // paint is done, outside any paint, and drawn again when the ring's colours changed.
    void resampleAfterPaint(QWidget* surface) {
        if (resamplePending_) {
            return;
        }
        resamplePending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, watched = QPointer<QWidget>(surface)] {
                resamplePending_ = false;
                if (!watched || watched != markedSurface(QApplication::focusWidget()) ||
                    !byKeyboard) {
                    return;
                }
                const FocusRingColours before = colours_;
                sample(*watched);
                if (colours_ != before) {
                    watched->update();
                }
            },
            Qt::QueuedConnection);
    }

    QObject* painting_ = nullptr;
    bool sampling_ = false;
    bool resamplePending_ = false;
    QPointer<QWidget> sampledSurface_;
    FocusRingColours colours_;
    bool keyPending_ = false;
};

FocusMarkPainter* focusMarkPainter = nullptr;

}  // namespace

void installFocusMark() {
    if (focusMarkPainter == nullptr && qApp != nullptr) {
        focusMarkPainter = new FocusMarkPainter(qApp);
        qApp->installEventFilter(focusMarkPainter);
        QObject::connect(focusMarkPainter, &QObject::destroyed, [] { focusMarkPainter = nullptr; });
    }
}

void setFocusMarkAccent(const QColor& accent) {
    if (focusMarkPainter != nullptr && focusMarkPainter->accent != accent) {
        focusMarkPainter->accent = accent;
        focusMarkPainter->forgetSample();
        FocusMarkPainter::refreshMark();
    }
}

void setFocusMarkShape(QWidget& control, double inset, double radius) {
    control.setProperty(focusMarkInsetProperty, inset);
    control.setProperty(focusMarkRadiusProperty, radius);
}

double contrastRatio(const QColor& first, const QColor& second) {
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double value) {
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
               0.0722 * channel(colour.blueF());
    };
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

FocusRingColours focusRingColours(const QColor& accent, const std::vector<QColor>& inside,
                                  const std::vector<QColor>& outside) {
    std::vector<QColor> both = inside;
    both.insert(both.end(), outside.begin(), outside.end());
    // One colour for the whole ring: the accent, else a light or a dark, else a grey between.
    std::vector<QColor> candidates = {accent, QColor(255, 255, 255), QColor(0, 0, 0)};
    for (int grey = 16; grey < 255; grey += 16) {
        candidates.emplace_back(grey, grey, grey);
    }
    const QColor single = standingOut(candidates, both);
    if (leastContrast(single, both) >= focusMarkContrast) {
        return {single, single};
    }
    // Two hairlines, each standing out from the side it borders and from the other one: a
    // light and a dark where the accent would be lost on the control's own edge.
    const std::vector<QColor> plain = {QColor(255, 255, 255), QColor(0, 0, 0)};
    const QColor inner = standingOut(plain, inside);
    std::vector<QColor> outerSides = outside;
    outerSides.push_back(inner);
    return {standingOut({plain[0], plain[1], accent}, outerSides), inner};
}

void setFocusMarkSurface(QWidget& control, QWidget& surface) {
    control.setProperty(focusMarkSurfaceProperty, QVariant::fromValue<QObject*>(&surface));
}

bool showsFocusMark(const QWidget& control) {
    return focusMarkPainter != nullptr && focusMarkPainter->byKeyboard &&
           QApplication::focusWidget() == &control &&
           markedSurface(QApplication::focusWidget()) != nullptr;
}

}  // namespace lumora::ui
