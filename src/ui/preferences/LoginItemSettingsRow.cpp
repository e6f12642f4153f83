/*
 * Shows the login item's state and passes the user's wishes to the manager. Control runs in a
 * circle: the switch and the button call the manager, the manager's change notice calls refresh(),
 * and refresh() sets the widgets from what the manager then reports. The row stores no status of
 * its own beyond whether the shown line is an error.
 */
#include "ui/preferences/LoginItemSettingsRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "loginitem/LoginItemManager.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/preferences/LoginItemStatusLine.h"
#include "ui/preferences/PreferencesText.h"
#include "ui/preferences/SettingsLeadingIcon.h"

namespace lumora::ui {

namespace {

// "Open Login Items": bold white text on a faint capsule, 24 high.
class LoginItemRowCapsuleButton final : public QAbstractButton {
public:
    LoginItemRowCapsuleButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("OpenLoginItemsButton"));
        setText(title);
        setFont(systemFont(9.4, QFont::Bold));
        setFixedHeight(24);
        setFocusPolicy(Qt::TabFocus);
    }

    // The extra 16 leaves 8 on each side of the centred title: a title 90 wide gives a button 106
    // wide. The height repeats the fixed height set in the constructor.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 16, 24}; }

protected:
    // QAbstractButton draws nothing itself and leaves painting to its subclass. A radius of half
    // the height, 12 at a height of 24, makes the ends full half circles.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedShape(rect(), height() / 2.0), white(0.085));
        painter.setPen(white(0.82));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The system red at 82 %.
QColor loginItemRowErrorColour() {
    return QColor::fromRgbF(1.0F, 0.23F, 0.19F, 0.82F);
}

}  // namespace

// The manager is kept by reference and used by the switch, the button and refresh(), so it must
// outlive the row. The status label starts empty and gets its text from refresh().
LoginItemSettingsRow::LoginItemSettingsRow(LoginItemManager& manager, QWidget* parent)
    : PreferenceRowFrame(parent),
      manager_(manager),
      toggle_(new ToggleSwitch([this](bool on) { manager_.setEnabled(on); }, this)),
      status_(preferencesWrappedLabel({}, 9.2, QFont::Medium, white(0.38), 0, this)),
      openLoginItems_(new LoginItemRowCapsuleButton(QStringLiteral("Open Login Items"), this)) {
    setObjectName(QStringLiteral("LoginItemSettingsRow"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(preferenceRowPadding);
    stack->setSpacing(7);

    auto* main = new QHBoxLayout;
    main->setSpacing(10);
    main->addWidget(new SettingsLeadingIcon("menubar.rectangle", this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(preferencesLabel(QStringLiteral("Launch Helper at Login"), 11.5,
                                      QFont::DemiBold, white(0.88), this));
    texts->addWidget(preferencesWrappedLabel(
        QStringLiteral("Starts in the system tray without opening the banner."), 9.4, QFont::Medium,
        white(0.38), 2, this));
    main->addLayout(texts, 1);
    toggle_->setAccessibleName(QStringLiteral("Launch Helper at Login"));
    main->addWidget(toggle_);
    stack->addLayout(main);

    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(27, 0, 0, 0);
    statusRow->setSpacing(8);
    status_->setObjectName(QStringLiteral("LoginItemStatusLine"));
    // The stretch lets the status text wrap in the width the button leaves. Both are aligned to
    // the top, so the button stays beside the first line when the text needs several.
    statusRow->addWidget(status_, 1, Qt::AlignTop);
    statusRow->addWidget(openLoginItems_, 0, Qt::AlignTop);
    connect(openLoginItems_, &QAbstractButton::clicked, this,
            [this] { manager_.openSystemSettingsLoginItems(); });
    stack->addLayout(statusRow);

    // The first refresh is made by hand: it fills the empty label and settles whether the button
    // shows, without waiting for a change.
    subscription_ = manager_.changes().subscribe([this] { refresh(); });
    refresh();
}

void LoginItemSettingsRow::showEvent(QShowEvent* event) {
    PreferenceRowFrame::showEvent(event);
    // Also after a change made in the desktop's own settings meanwhile.
    manager_.refreshStatus();
    // Called directly, so that the row is current whether or not reading the status announced a
    // change.
    refresh();
}

// The switch is set from the manager and not from the click, so a request that did not take effect
// shows the old position again at the next refresh.
void LoginItemSettingsRow::refresh() {
    toggle_->setOn(manager_.isEnabled());
    const auto line = loginItemStatusLine(manager_.status(), manager_.errorMessage());
    status_->setText(qtText(line.text));
    showsError_ = line.isError;
    // The colour is set in both cases because the label is reused: after a failure clears, it has
    // to return from red to white.
    setTextColour(*status_, line.isError ? loginItemRowErrorColour() : white(0.38));
    openLoginItems_->setVisible(line.offersOpenLoginItems);
}

}  // namespace lumora::ui
