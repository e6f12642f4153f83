/*
 * Draws a row of section titles with bars between them and reports clicks through a callback. A
 * click only calls that callback; the highlight moves when setSelectedSection() is called. Hover
 * is shared: the titles report the pointer to the selector, which keeps one hovered section that
 * each title reads back while painting. Fonts and positions follow from setScales(), and a resize
 * lays the row out again from the left.
 */
#include "ui/session/SessionPanelTitleSelector.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"
#include "ui/session/SessionRegionMetrics.h"

namespace lumora::ui {

namespace {

// One clickable title. It keeps its own font and selected flag but asks the selector whether it is
// hovered, so at most one title is drawn enlarged.
class TitleButton final : public QAbstractButton {
public:
    TitleButton(MacSessionSection section, SessionPanelTitleSelector& selector)
        : QAbstractButton(&selector), section_(section), selector_(selector) {
        setObjectName(qt(std::string("SessionTitle-") + std::string(sessionSectionTitle(section))));
        setText(qt(sessionSectionTitle(section)).toUpper());
        setToolTip(qt(sessionSectionHelp(section)));
        markAsPageTab(*this);
    }

    // Hides QWidget::setFont, which is not virtual, so callers need the concrete type. The tracked
    // font goes into font_, which both measuring and painting use.
    void setFont(const QFont& font, double tracking) {
        QFont tracked = font;
        tracked.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
        if (tracked != font_) {
            font_ = tracked;
            update();
        }
    }
    void setSelected(bool selected) {
        if (selected != selected_) {
            selected_ = selected;
            update();
        }
        // Runs even when the flag is unchanged, so the first call also tells accessibility about a
        // title that starts out unselected.
        setAccessibleSelected(*this, selected);
    }
    // The advance of a tracked text ends with the tracking after its last letter, which shows
    // as no ink: without it, the title's letters sit midway between its dividers.
    double idealWidth() const {
        // With an advance of 40 and a tracking of 1.3 the width is 40 - 1.3 + 1 = 39.7.
        return QFontMetricsF(font_).horizontalAdvance(text()) - font_.letterSpacing() + 1;
    }

protected:
    void enterEvent(QEnterEvent*) override { selector_.pointerEntered(section_); }
    void leaveEvent(QEvent*) override { selector_.pointerLeft(section_); }

    void paintEvent(QPaintEvent*) override {
        const bool hovered = selector_.hoveredPanel() == section_;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scaled about the centre, taking the same room either way.
        const QPointF centre = QRectF(rect()).center();
        // Moving the centre to the origin, scaling and moving back keeps the centre fixed; scaling
        // alone would pull the text towards the top left corner.
        painter.translate(centre);
        const double scale = hovered ? 1.0 : 0.79;
        painter.scale(scale, scale);
        painter.translate(-centre);
        painter.setFont(font_);
        // Hover wins over selection, so a selected title also brightens under the pointer.
        painter.setPen(hovered ? white(0.68) : selected_ ? white(0.42) : white(0.23));
        // Centred with the last letter's trailing tracking past the right edge.
        painter.drawText(QRectF(rect()).adjusted(0, 0, font_.letterSpacing(), 0), Qt::AlignCenter,
                         text());
    }

private:
    MacSessionSection section_;
    SessionPanelTitleSelector& selector_;
    QFont font_;
    bool selected_ = false;
};

class Separator final : public QWidget {
public:
    explicit Separator(QWidget* parent) : QWidget(parent) {
        // The pointer passes through the bar, so it gets no hover or click of its own.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setFont(const QFont& font) {
        if (font != font_) {
            font_ = font;
            update();
        }
    }
    double idealWidth() const {
        return QFontMetricsF(font_).horizontalAdvance(QStringLiteral("|"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font_);
        painter.setPen(white(0.22));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("|"));
    }

private:
    QFont font_;
};

}  // namespace

SessionPanelTitleSelector::SessionPanelTitleSelector(std::function<void(MacSessionSection)> choose,
                                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SessionPanelTitleSelector"));
    markAsPageTabList(*this, QStringLiteral("Session panels"));
    for (std::size_t index = 0; index < titles_.size(); ++index) {
        const auto section = macSessionSections[index];
        auto* title = new TitleButton(section, *this);
        connect(title, &QAbstractButton::clicked, this, [choose, section] { choose(section); });
        titles_[index] = title;
    }
    for (auto& separator : separators_) {
        separator = new Separator(this);
    }
    // This casts and uses every title and separator, so it has to follow both loops that create
    // them.
    setScales(1, 1);
}

QAbstractButton& SessionPanelTitleSelector::titleButton(MacSessionSection section) const {
    // Titles are stored in the order of macSessionSections but looked up by enum value, so the two
    // orders have to agree.
    return *titles_[static_cast<std::size_t>(section)];
}

void SessionPanelTitleSelector::setSelectedSection(MacSessionSection section) {
    selected_ = section;
    for (std::size_t index = 0; index < titles_.size(); ++index) {
        static_cast<TitleButton*>(titles_[index])
            ->setSelected(macSessionSections[index] == section);
    }
}

void SessionPanelTitleSelector::pointerEntered(MacSessionSection section) {
    hoveredPanel_ = section;
    // All titles are repainted because the one hovered before has to shrink as well.
    for (auto* title : titles_) {
        title->update();
    }
}

void SessionPanelTitleSelector::pointerLeft(MacSessionSection section) {
    // A leave that arrives after another title was entered must not clear the newer hover, so only
    // the section still recorded may reset it.
    if (hoveredPanel_ == section) {
        hoveredPanel_.reset();
        for (auto* title : titles_) {
            title->update();
        }
    }
}

void SessionPanelTitleSelector::setScales(double stripScale, double typographyScale) {
    stripScale_ = stripScale;
    typographyScale_ = typographyScale;
    for (auto* title : titles_) {
        static_cast<TitleButton*>(title)->setFont(
            scaledResponsiveFont(8, stripScale, typographyScale), 1.3 * stripScale);
    }
    for (auto* separator : separators_) {
        static_cast<Separator*>(separator)->setFont(
            scaledResponsiveFont(6.5, stripScale, typographyScale));
    }
    // New fonts change the size hint, so the parent layout is told. The relayout after it is still
    // needed, because a resize event comes only if the size really changes.
    updateGeometry();
    relayout();
}

QSize SessionPanelTitleSelector::sizeHint() const {
    double width = 0;
    for (auto* title : titles_) {
        width += static_cast<const TitleButton*>(title)->idealWidth();
    }
    for (auto* separator : separators_) {
        width += static_cast<const Separator*>(separator)->idealWidth();
    }
    // Four gaps of 2 at the strip scale, the same spacing relayout() uses: 8 in all at scale 1.
    width += 4 * 2 * stripScale_;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::lround(12 * stripScale_))};
}

void SessionPanelTitleSelector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Places titles and bars from left to right at their ideal widths over the full height. The
// position runs on unrounded, so rounding errors do not add up along the row.
void SessionPanelTitleSelector::relayout() {
    const double spacing = 2 * stripScale_;
    double x = 0;
    // Rounding both edges, not the left edge and the width apart, keeps each gap as laid out.
    const auto place = [&](QWidget& widget, double width) {
        const int left = static_cast<int>(std::lround(x));
        // With x at 12.4 and a width of 3.3 the edges are 12 and 16, so the widget is 4 wide;
        // rounding the width by itself would give 3.
        const int right = static_cast<int>(std::lround(x + width));
        widget.setGeometry(left, 0, right - left, height());
        x += width + spacing;
    };
    for (std::size_t index = 0; index < titles_.size(); ++index) {
        // A bar goes in front of each title but the first, so separator i stands between titles i
        // and i + 1.
        if (index > 0) {
            auto* separator = static_cast<Separator*>(separators_[index - 1]);
            place(*separator, separator->idealWidth());
        }
        auto* title = static_cast<TitleButton*>(titles_[index]);
        place(*title, title->idealWidth());
    }
}

}  // namespace lumora::ui
