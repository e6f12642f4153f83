#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mobile/grants/HelperFolderApprovalCoordinator.h"
#include "platform/FileChooser.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace lumora::ui {

// The chooser in which the user approves the folders a device may browse: a list of folders
// built with Add Folder... (one folder per pick, the picker starting in the home folder) and
// Remove, answered with "Allow Selected Folders" or Cancel. Free-standing, never attached to a
// strip: the request comes from the network, not from a window.
class HelperFolderApprovalDialog final : public QDialog {
    Q_OBJECT

public:
    using Answer = std::function<void(mobile::HelperFolderApprovalCoordinator::Outcome)>;

    HelperFolderApprovalDialog(const std::string& deviceName, platform::FileChooser& fileChooser,
                               std::filesystem::path startFolder, Answer answer,
                               QWidget* parent = nullptr);
    ~HelperFolderApprovalDialog() override;

    // Closes the chooser without an answer.
    void dismiss();
    std::vector<std::filesystem::path> chosenFolders() const;

    QLabel* messageLabel() const { return message_; }
    QListWidget* folderList() const { return folders_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* allowButton() const { return allow_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void done(int result) override;

private:
    void addFolder();
    void removeSelectedFolders();
    void updateButtons();
    void answerOnce(mobile::HelperFolderApprovalCoordinator::Outcome outcome);
    void closePicker();

    platform::FileChooser& fileChooser_;
    std::filesystem::path startFolder_;
    Answer answer_;
    platform::DismissChooser closePicker_;
    QLabel* message_;
    QListWidget* folders_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* allow_;
    QPushButton* cancel_;
};

// "File & Folder Access for " and the device's name as the computer shows it.
std::string helperFolderApprovalTitle(const std::string& deviceName);

// The folder the picker opens in: the user's home folder.
std::filesystem::path helperFolderApprovalStartFolder();

// The coordinator's chooser for a device: the dialog above, shown free-standing and raised;
// bringForward raises it again, dismiss closes it without an answer.
mobile::HelperFolderApprovalCoordinator::Presentation helperFolderApprovalDialogPresentation(
    const std::string& deviceName, platform::FileChooser& fileChooser);

}  // namespace lumora::ui
