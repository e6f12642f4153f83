/*
 * Builds a wrapped row of token buttons from a list of options and keeps it in step as they
 * change. The owner calls setTokens with the whole list; the row reuses or recreates its buttons,
 * then pushes state and action into each one. A click runs the action last stored in the button,
 * and the button does not flip its own lit state: that changes with the next setState.
 */
#include "ui/capture/ModeNamingTokenRow.h"

#include <QPainter>

#include "platform/qt/QtText.h"
#include "ui/capture/CaptureModeViewTexts.h"
#include "ui/capture/NamingTokenFlowLayout.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

ModeInlineTokenButton::ModeInlineTokenButton(const std::string& title, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("ModeInlineTokenButton"));
    setText(qt(title));
    QFont font = systemFont(10, QFont::Bold);
    font.setFamilies({QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setFocusPolicy(Qt::TabFocus);
    // The text field beside it shows an I-beam; here the pointer stays an arrow.
    setCursor(Qt::ArrowCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the action's own redraw hands the button a new one.
        if (const auto action = action_) {
            action();
        }
    });
    setState(false, true, Qt::white);
}

void ModeInlineTokenButton::setState(bool isActive, bool enabled, const QColor& accent) {
    // The tooltip check is for the constructor's call: its arguments equal the member defaults, so
    // without the check it would return here and leave the help text unset.
    if (isActive_ == isActive && enabled_ == enabled && accent_ == accent && !toolTip().isEmpty()) {
        return;
    }
    isActive_ = isActive;
    enabled_ = enabled;
    accent_ = accent;
    setToolTip(qt(namingTokenHelpText(text().toStdString(), isActive)));
    update();
}

// Active wins over enabled: a lit token keeps full white even while naming is off.
QColor ModeInlineTokenButton::textColour() const {
    return isActive_ ? white(1) : white(enabled_ ? 0.8 : 0.36);
}

QColor ModeInlineTokenButton::fillColour() const {
    return isActive_ ? withAlpha(accent_, 0.28) : white(enabled_ ? 0.09 : 0.04);
}

QSize ModeInlineTokenButton::sizeHint() const {
    // Leaves 8 on either side of the title, so a title 40 wide gives a button 56 wide.
    return {fontMetrics().horizontalAdvance(text()) + 16, 23};
}

void ModeInlineTokenButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the 1 wide outline falls on whole pixels instead of blurring over two.
    const QRectF chip = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const auto shape = roundedShape(chip, 7);
    if (isActive_) {
        // The glow, drawn inside the button since a widget cannot paint outside itself.
        painter.setPen(QPen(withAlpha(accent_, 0.34), 2));
        // This path lies 1 in from the edge and its pen reaches 1 to either side, so the glow
        // covers 0 to 2 and is not clipped. The fill and outline go over it.
        painter.drawPath(roundedShape(chip.adjusted(0.5, 0.5, -0.5, -0.5), 7));
    }
    painter.fillPath(shape, fillColour());
    painter.setPen(QPen(isActive_ ? withAlpha(accent_, 0.72) : white(0.06), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.setPen(textColour());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

ModeNamingTokenRow::ModeNamingTokenRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ModeNamingTokenRow"));
    auto* flow = new NamingTokenFlowLayout(5, 5, this);
    setLayout(flow);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The number of rows, and so the height, depends on the width the row is given.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The first match wins if a title occurs twice; an unknown title gives nullptr.
ModeInlineTokenButton* ModeNamingTokenRow::button(const std::string& title) const {
    for (std::size_t index = 0; index < titles_.size(); ++index) {
        if (titles_[index] == title) {
            return buttons_[index];
        }
    }
    return nullptr;
}

void ModeNamingTokenRow::setTokens(const std::vector<ModeNamingTokenOption>& tokens, bool enabled,
                                   const QColor& accent) {
    std::vector<std::string> titles;
    for (const auto& token : tokens) {
        titles.push_back(token.title);
    }
    // The comparison includes order, so the same titles in another order also rebuild the row.
    // Pointers taken earlier from button() or buttons() are dead after a rebuild.
    if (titles != titles_) {
        for (auto* button : buttons_) {
            delete button;
        }
        buttons_.clear();
        titles_ = titles;
        for (const auto& title : titles_) {
            auto* button = new ModeInlineTokenButton(title, this);
            layout()->addWidget(button);
            buttons_.push_back(button);
        }
    }
    // By now buttons_ matches tokens in length and order, so one index serves both. Actions are
    // replaced on every call, since they may differ while the titles stay the same.
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        buttons_[index]->setState(tokens[index].isActive, enabled, accent);
        buttons_[index]->setAction(tokens[index].action);
    }
}

}  // namespace lumora::ui
