#include "platform/qt/QtPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/QtLiteralText.h"
#include "platform/qt/QtText.h"

namespace lumora::platform {

AlertResponse QtPrompter::runModal(const Alert& alert) {
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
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

    QLineEdit* field = nullptr;
    QComboBox* popUp = nullptr;
    switch (alert.accessory.kind) {
        case AlertAccessory::Kind::textField:
            field = new QLineEdit(qt(alert.accessory.text));
            field->setPlaceholderText(qt(alert.accessory.placeholder));
            layout->addWidget(field);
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
            popUp = new QComboBox;
            for (const auto& item : alert.accessory.items) {
                popUp->addItem(qt(item));
            }
            popUp->setCurrentIndex(alert.accessory.selectedIndex);
            layout->addWidget(popUp);
            break;
        case AlertAccessory::Kind::none:
            break;
    }
    if (alert.accessory.width > 0) {
        dialog.setMinimumWidth(static_cast<int>(alert.accessory.width) + 40);
    }

    int pressed = -1;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto& titles = alert.buttons.empty() ? std::vector<std::string>{"OK"} : alert.buttons;
    // The first button is the affirmative one: rightmost and default, as the desktop expects.
    for (int index = static_cast<int>(titles.size()) - 1; index >= 0; --index) {
        auto* button = new QPushButton(literalTitle(titles[static_cast<std::size_t>(index)]));
        button->setDefault(index == 0);
        button->setAutoDefault(index == 0);
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &pressed, index] {
            pressed = index;
            dialog.accept();
        });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    if (field) {
        field->setFocus();
    }

    dialog.exec();
    AlertResponse response;
    // Closing the dialog without a button counts as its last button (Cancel in our alerts).
    response.buttonIndex = pressed >= 0 ? pressed : static_cast<int>(titles.size()) - 1;
    if (field) {
        response.text = field->text().toStdString();
    }
    if (popUp) {
        response.selectedIndex = popUp->currentIndex();
    }
    return response;
}

}  // namespace lumora::platform
