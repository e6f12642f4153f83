/*
 * Builds the preferences page: a login-item row, a line on the workspace and a Done button. The
 * row holds no state of its own about the login item: a click goes to the manager, and the
 * manager's change notice makes the row read everything back. The page itself only lays out its
 * parts and hands Done to the callback it was given.
 */
#include "app/qt/AppPreferencesView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/LoginItemManager.h"
#include "ui/ThemePalette.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora {

namespace {

QString statusText(platform::LoginItemStatus status) {
    switch (status) {
        case platform::LoginItemStatus::notRegistered:
            return QStringLiteral("Not registered");
        case platform::LoginItemStatus::enabled:
            return QStringLiteral("Enabled");
        case platform::LoginItemStatus::requiresApproval:
            return QStringLiteral("Waiting for approval in the system settings");
        case platform::LoginItemStatus::notFound:
            return QStringLiteral("Lumora's program could not be found");
    }
    // Reached only for a value outside the enumeration; the label is then blank.
    return {};
}

// The opacity sets how strongly the white text stands out: 0.56 for secondary lines, 0.86 for
// prominent ones. The parent owns the label.
QLabel* textLabel(const QString& text, double opacity, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(ui::systemFont(12, QFont::Normal));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ui::white(opacity));
    label->setPalette(colours);
    label->setWordWrap(true);
    return label;
}

}  // namespace

LoginItemSettingsRow::LoginItemSettingsRow(LoginItemManager& manager, QWidget* parent)
    : QWidget(parent),
      manager_(manager),
      toggle_(new QCheckBox(QStringLiteral("Open Lumora at login"), this)),
      status_(textLabel({}, 0.56, this)),
      error_(textLabel({}, 0.86, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    toggle_->setFont(ui::systemFont(13, QFont::Medium));
    // Replaces the white that textLabel gave this label, so errors stand apart from the status
    // line.
    QPalette colours = error_->palette();
    colours.setColor(QPalette::WindowText, QColor(255, 110, 90));
    error_->setPalette(colours);
    layout->addWidget(toggle_);
    layout->addWidget(status_);
    layout->addWidget(error_);
    // Listens to clicked, not toggled: setChecked in refresh() emits toggled but not clicked, so a
    // refresh never calls back into the manager.
    connect(toggle_, &QCheckBox::clicked, this, [this](bool on) { manager_.setEnabled(on); });
    subscription_ = manager_.changes().subscribe([this] { refresh(); });
    // The subscription reports later changes only through its callback, so the first state is read
    // here.
    refresh();
}

void LoginItemSettingsRow::refresh() {
    // Takes the manager's state, not the click's, so the box shows what is in effect after a
    // refresh.
    toggle_->setChecked(manager_.isEnabled());
    // Without a program to register there is nothing to switch, so the box is greyed out.
    toggle_->setEnabled(manager_.status() != platform::LoginItemStatus::notFound);
    status_->setText(statusText(manager_.status()));
    const auto& error = manager_.errorMessage();
    // A hidden label takes no room in the layout, so the row has no gap while there is no error.
    error_->setVisible(error.has_value());
    error_->setText(error ? QString::fromStdString(*error) : QString());
}

AppPreferencesView::AppPreferencesView(DockViewModel& viewModel, LoginItemManager& loginItems,
                                       std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent) {
    // A plain child widget doesn't paint its Window colour unless this is set.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ui::toQColor(dockPopoverBackground));
    colours.setColor(QPalette::WindowText, ui::white(0.86));
    colours.setColor(QPalette::ButtonText, ui::white(0.86));
    colours.setColor(QPalette::Button, ui::toQColor(dockControlFill));
    // Children inherit these colours for roles they don't set themselves, which is how the
    // checkbox and button get theirs.
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(10);
    layout->addWidget(new ui::PopoverHeader(QStringLiteral("General"), this));
    layout->addWidget(new LoginItemSettingsRow(loginItems, this));
    layout->addSpacing(12);
    layout->addWidget(new ui::PopoverHeader(QStringLiteral("Workspace"), this));
    // The number is read once, while building; a view for another workspace has to be built anew.
    layout->addWidget(textLabel(
        QStringLiteral("Settings of workspace %1. The other preference sections are not part "
                       "of this build yet.")
            .arg(viewModel.workspaceNumber()),
        0.56, this));
    // Takes up the spare height, keeping the button at the bottom edge.
    layout->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    connect(done, &QPushButton::clicked, this, [dismiss = std::move(dismiss)] {
        // Calling an empty std::function would throw, so without a callback the button does
        // nothing.
        if (dismiss) {
            dismiss();
        }
    });
    layout->addWidget(done, 0, Qt::AlignRight);
}

}  // namespace lumora
