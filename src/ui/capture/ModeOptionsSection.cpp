/*
 * Stacks a caption over a painted group and lets the owner fill that group with rows. The group is
 * a widget of its own, so its fill and border enclose the rows but not the caption. Dividers are
 * ordinary rows: the owner adds them through addRow wherever a rule is wanted.
 */
#include "ui/capture/ModeOptionsSection.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

// Shared by the fill and the border so that their corners coincide.
constexpr double modeOptionsSectionRadius = 7;

class ModeOptionsSectionGroup final : public QWidget {
public:
    explicit ModeOptionsSectionGroup(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedShape(QRectF(rect()), modeOptionsSectionRadius), white(0.025));
        paintHairlineRoundedBorder(painter, QRectF(rect()), modeOptionsSectionRadius, 0.055);
    }
};

}  // namespace

ModeOptionsSection::ModeOptionsSection(const QString& title, QWidget* parent)
    : QWidget(parent),
      caption_(new QLabel(title, this)),
      group_(new ModeOptionsSectionGroup(this)) {
    setObjectName(QStringLiteral("ModeOptionsSection"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    caption_->setObjectName(QStringLiteral("ModeOptionsSectionCaption"));
    caption_->setTextFormat(Qt::PlainText);
    auto font = systemFont(8, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    // Changes only how the text is drawn; the label's text() keeps the case it was given.
    font.setCapitalization(QFont::AllUppercase);
    caption_->setFont(font);
    caption_->setContentsMargins(8, 0, 8, 0);
    setTextColour(*caption_, white(0.46));
    stack->addWidget(caption_);
    rows_ = new QVBoxLayout(group_);
    rows_->setContentsMargins(0, 0, 0, 0);
    // With no spacing, rows touch and a divider takes up exactly its own height of 1.
    rows_->setSpacing(0);
    stack->addWidget(group_);
}

// Appends below the rows already there, so call order is display order. The layout makes the row a
// child of the group, which then owns it.
void ModeOptionsSection::addRow(QWidget* row) {
    rows_->addWidget(row);
}

ModeOptionsDivider::ModeOptionsDivider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ModeOptionsDivider"));
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ModeOptionsDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // At a width of 200 the rule runs from x = 8 to 192, 184 long.
    painter.fillRect(QRect(8, 0, width() - 16, 1), white(0.08));
}

}  // namespace lumora::ui
