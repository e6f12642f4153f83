#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>
#include <string>

#include "ui/preferences/MobileHelperRowModel.h"

class QLabel;

namespace lumora::ui {

class FittedLabel;
class HelperDeviceAccessPicker;

// What a device card's controls ask for; each names the card's device.
struct HelperDeviceCardActions {
    std::function<void(const std::string& deviceID, bool canControl)> setControl;
    std::function<void(const HelperDeviceAuthorization& device)> chooseFolders;
    std::function<void(const std::string& deviceID)> removeFolderAccess;
    std::function<void(const std::string& deviceID)> forget;
};

// One approved device in the mobile helper row: its symbol, name and "<platform> · <access>"
// over its access picker and "Choose Folders...", with a button to remove its folder access
// (only while it has a valid grant) and one to forget it. Built for one card model; the row
// builds a new card when the model changes.
class HelperDeviceCard final : public QWidget {
    Q_OBJECT

public:
    HelperDeviceCard(HelperDeviceCardModel model, const QColor& accent,
                     const HelperDeviceCardActions& actions, QWidget* parent = nullptr);

    const HelperDeviceCardModel& model() const { return model_; }
    QLabel* platformIcon() const { return platformIcon_; }
    FittedLabel* nameLabel() const { return name_; }
    QLabel* statusLabel() const { return status_; }
    HelperDeviceAccessPicker* accessPicker() const { return picker_; }
    // None without a valid folder grant.
    QAbstractButton* removeFolderAccessButton() const { return removeFolderAccess_; }
    QAbstractButton* forgetButton() const { return forget_; }
    QAbstractButton* chooseFoldersButton() const { return chooseFolders_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HelperDeviceCardModel model_;
    QLabel* platformIcon_;
    FittedLabel* name_;
    QLabel* status_;
    HelperDeviceAccessPicker* picker_;
    QAbstractButton* removeFolderAccess_ = nullptr;
    QAbstractButton* forget_;
    QAbstractButton* chooseFolders_;
};

}  // namespace lumora::ui
