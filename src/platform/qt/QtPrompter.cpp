#include "platform/qt/QtPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "platform/qt/QtLiteralText.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindowActivation.h"
#include "platform/qt/QtWindowPlacement.h"

namespace lumora::platform {

namespace {

// One alert's dialog and the parts its answer is read from.
struct AlertDialog {
    QDialog* dialog = nullptr;
    QLineEdit* field = nullptr;
    QComboBox* popUp = nullptr;
    std::shared_ptr<int> pressed = std::make_shared<int>(-1);
};

AlertDialog buildDialog(const Alert& alert, QWidget* parent) {
    AlertDialog built;
    built.dialog = new QDialog(parent);
    QDialog& dialog = *built.dialog;
    dialog.setWindowTitle(QStringLiteral("Lumora"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* header = new QHBoxLayout;
    if (alert.style == Alert::Style::warning) {
        auto* icon = new QLabel;
        icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
        icon->setAlignment(Qt::AlignTop);
        header->addWidget(icon);
    }
    auto* texts = new QVBoxLayout;
    auto* message = new QLabel(qt(alert.message));
    showLiterally(*message);
    auto font = message->font();
    font.setBold(true);
    message->setFont(font);
    message->setWordWrap(true);
    texts->addWidget(message);
    if (!alert.informativeText.empty()) {
        auto* informative = new QLabel(qt(alert.informativeText));
        showLiterally(*informative);
        informative->setWordWrap(true);
        texts->addWidget(informative);
    }
    header->addLayout(texts, 1);
    layout->addLayout(header);

    switch (alert.accessory.kind) {
        case AlertAccessory::Kind::textField:
            built.field = new QLineEdit(qt(alert.accessory.text));
            built.field->setPlaceholderText(qt(alert.accessory.placeholder));
            // A reader names the field as it reaches it: what it asks for.
            built.field->setAccessibleName(qt(
                alert.accessory.placeholder.empty() ? alert.message : alert.accessory.placeholder));
            layout->addWidget(built.field);
            break;
        case AlertAccessory::Kind::label: {
            auto* label = new QLabel(qt(alert.accessory.text));
            showLiterally(*label);
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            layout->addWidget(label);
            break;
        }
        case AlertAccessory::Kind::popUp:
            built.popUp = new QComboBox;
            for (const auto& item : alert.accessory.items) {
                built.popUp->addItem(qt(item));
            }
            built.popUp->setCurrentIndex(alert.accessory.selectedIndex);
            layout->addWidget(built.popUp);
            break;
        case AlertAccessory::Kind::none:
            break;
    }
    if (alert.accessory.width > 0) {
        dialog.setMinimumWidth(static_cast<int>(alert.accessory.width) + 40);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto& titles = alert.buttons.empty() ? std::vector<std::string>{"OK"} : alert.buttons;
    // The first button is the affirmative one: rightmost and default, as the desktop expects.
    // Return presses the button the keyboard is on, as Space does, and the default one only
    // while no button has the focus (the text field): a user who moved to "Quit Without
    // Saving" gets that, not the default.
    for (int index = static_cast<int>(titles.size()) - 1; index >= 0; --index) {
        auto* button = new QPushButton(literalTitle(titles[static_cast<std::size_t>(index)]));
        button->setDefault(index == 0);
        button->setAutoDefault(true);
        button->setEnabled(std::find(alert.disabledButtons.begin(), alert.disabledButtons.end(),
                                     index) == alert.disabledButtons.end());
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         [&dialog, pressed = built.pressed, index] {
                             *pressed = index;
                             dialog.accept();
                         });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    if (built.field) {
        built.field->setFocus();
    }
    return built;
}

AlertResponse responseOf(const AlertDialog& built, const Alert& alert) {
    AlertResponse response;
    const int buttonCount = alert.buttons.empty() ? 1 : static_cast<int>(alert.buttons.size());
    // Escape and closing the dialog without a button press the escape button, else the last one
    // (Cancel in our alerts).
    response.buttonIndex =
        *built.pressed >= 0 ? *built.pressed : alert.escapeButton.value_or(buttonCount - 1);
    if (built.field) {
        response.text = built.field->text().toStdString();
    }
    if (built.popUp) {
        response.selectedIndex = built.popUp->currentIndex();
    }
    return response;
}

}  // namespace

AlertResponse QtPrompter::runModal(const Alert& alert) {
    const auto built = buildDialog(alert, nullptr);
    std::unique_ptr<QDialog> owner(built.dialog);
    built.dialog->setWindowModality(Qt::ApplicationModal);
    alertOpening(QApplication::activeWindow());
    built.dialog->adjustSize();
    QtWindowPlacement::place(*built.dialog);
    built.dialog->exec();
    alertClosed(run_);
    return responseOf(built, alert);
}

DismissAlert QtPrompter::present(const Alert& alert, std::weak_ptr<const AlertWindow> window,
                                 std::function<void(AlertResponse)> answered) {
    const auto shownOn = window.lock();
    const auto* qtWindow = dynamic_cast<const QtAlertWindow*>(shownOn.get());
    QWidget* parent = qtWindow != nullptr && qtWindow->isVisible() ? qtWindow->widget() : nullptr;
    const auto built = buildDialog(alert, parent);
    QPointer<QDialog> dialog = built.dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    alertOpening(parent != nullptr ? parent : QApplication::activeWindow());
    // Closed answered or dismissed, the alert is done with the keyboard.
    QObject::connect(dialog, &QObject::destroyed, qApp,
                     [run = std::weak_ptr<AlertRun>(run_)] { alertClosed(run); });
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [built, alert, answered = std::move(answered)](int) {
                         answered(responseOf(built, alert));
                     });
    if (parent != nullptr) {
        QtWindowActivation::bringToFront(*parent);
        dialog->open();  // window-modal on its parent
    } else {
        // open() would make it window-modal; without a window it blocks the whole application.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->adjustSize();
        QtWindowPlacement::place(*dialog);
        dialog->show();
    }
    QtWindowActivation::bringToFront(*dialog);
    return [dialog] {
        if (dialog) {
            QObject::disconnect(dialog, &QDialog::finished, nullptr, nullptr);
            dialog->close();
        }
    };
}

void QtPrompter::alertOpening(QWidget* asker) {
    // Asked from the strip (or another window of ours), not from an alert of the run.
    if (run_->shownAlerts == 0 && !run_->handBackPending) {
        run_->asker.remember(asker);
    }
    ++run_->shownAlerts;
}

void QtPrompter::alertClosed(const std::weak_ptr<AlertRun>& run) {
    const auto closing = run.lock();
    if (!closing) {
        return;
    }
    --closing->shownAlerts;
    closing->handBackPending = true;
    // On the next turn of the event loop, once Qt is done closing the dialog (see
    // QtFocusReturn::giveBack); by then the next alert of the run may have opened.
    QTimer::singleShot(0, qApp, [run] {
        const auto done = run.lock();
        if (!done) {
            return;
        }
        done->handBackPending = false;
        if (done->shownAlerts == 0) {
            done->asker.handBackNow();
        }
    });
}

QtAlertWindow::QtAlertWindow(QWidget* widget) : widget_(widget) {}

bool QtAlertWindow::isVisible() const {
    return widget_ && widget_->isVisible();
}

QWidget* QtAlertWindow::widget() const {
    return widget_.data();
}

}  // namespace lumora::platform
