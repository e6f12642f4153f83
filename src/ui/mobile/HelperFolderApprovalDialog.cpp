/*
 * Lets the user gather folders in a list and turns the way the dialog closes into one outcome for
 * the caller. A pick travels from the file chooser's callback into a list item, and from there
 * through chosenFolders() into the outcome that done() builds. Accepting, rejecting and closing
 * the window all end in done(), which sends the answer; dismiss() drops the answer first and then
 * takes the same path. The presentation at the end wraps a free-standing dialog in callbacks that
 * share one tracked pointer to it.
 */
#include "ui/mobile/HelperFolderApprovalDialog.h"

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/qt/QtFocusReturn.h"
#include "platform/qt/QtLiteralText.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindowActivation.h"
#include "workspace/mobile/HelperServiceController.h"

namespace lumora::ui {

namespace {

constexpr const char* kHelperFolderApprovalMessage =
    "Choose the folders or drives this device may browse and compare. This does not allow "
    "deleting or moving files. This selection replaces any previous folder approval for this "
    "device.";

// Reads the path that addFolder() stored under UserRole, not the label, so the wording of a row
// cannot change what gets approved.
std::filesystem::path helperFolderApprovalItemPath(const QListWidgetItem& item) {
    return std::filesystem::path(item.data(Qt::UserRole).toString().toStdString());
}

}  // namespace

std::string helperFolderApprovalTitle(const std::string& deviceName) {
    return "File & Folder Access for " + helperDeviceShownName(deviceName);
}

std::filesystem::path helperFolderApprovalStartFolder() {
    // The account's own home first: $HOME may point elsewhere in a started-from-script session.
    if (const passwd* account = getpwuid(getuid());
        account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] != '\0') {
        // The account record sits in storage that a later getpwuid() call may overwrite; the
        // returned path holds its own copy.
        return account->pw_dir;
    }
    // Reached when the user has no account entry, or one without a directory.
    return QDir::homePath().toStdString();
}

// fileChooser is kept by reference and has to outlive the dialog; the widgets are the dialog's
// children and go with it.
HelperFolderApprovalDialog::HelperFolderApprovalDialog(const std::string& deviceName,
                                                       platform::FileChooser& fileChooser,
                                                       std::filesystem::path startFolder,
                                                       Answer answer, QWidget* parent)
    : QDialog(parent),
      fileChooser_(fileChooser),
      startFolder_(std::move(startFolder)),
      answer_(std::move(answer)),
      message_(new QLabel(qt(kHelperFolderApprovalMessage), this)),
      folders_(new QListWidget(this)),
      add_(new QPushButton(platform::literalTitle("Add Folder\u2026"), this)),
      remove_(new QPushButton(platform::literalTitle("Remove"), this)),
      allow_(new QPushButton(platform::literalTitle("Allow Selected Folders"), this)),
      cancel_(new QPushButton(platform::literalTitle("Cancel"), this)) {
    // Answered or dismissed, the dialog gives the keyboard back to where it was.
    platform::QtFocusReturn::returnAcross(*this, parent);
    setWindowTitle(qt(helperFolderApprovalTitle(deviceName)));
    platform::showLiterally(*message_);
    message_->setWordWrap(true);
    folders_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    folders_->setMinimumSize(420, 160);
    allow_->setDefault(true);
    // Enter in the list must not approve what the user is still choosing.
    add_->setAutoDefault(false);
    remove_->setAutoDefault(false);
    cancel_->setAutoDefault(false);

    auto* folderButtons = new QHBoxLayout();
    folderButtons->addWidget(add_);
    folderButtons->addWidget(remove_);
    folderButtons->addStretch(1);
    auto* answerButtons = new QHBoxLayout();
    answerButtons->addStretch(1);
    answerButtons->addWidget(cancel_);
    answerButtons->addWidget(allow_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(folders_, 1);
    layout->addLayout(folderButtons);
    layout->addLayout(answerButtons);

    connect(add_, &QPushButton::clicked, this, [this] { addFolder(); });
    connect(remove_, &QPushButton::clicked, this, [this] { removeSelectedFolders(); });
    connect(allow_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(folders_, &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    // The list is still empty, so Remove and Allow both start disabled.
    updateButtons();
}

// Covers a dialog deleted without passing through done(): its picker must not stay open alone.
HelperFolderApprovalDialog::~HelperFolderApprovalDialog() {
    closePicker();
}

std::vector<std::filesystem::path> HelperFolderApprovalDialog::chosenFolders() const {
    std::vector<std::filesystem::path> chosen;
    for (int row = 0; row < folders_->count(); ++row) {
        chosen.push_back(helperFolderApprovalItemPath(*folders_->item(row)));
    }
    return chosen;
}

// Closing the earlier picker first keeps at most one open. The callback holds a QPointer because
// the picker may answer after the dialog is gone.
void HelperFolderApprovalDialog::addFolder() {
    closePicker();
    QPointer<HelperFolderApprovalDialog> self(this);
    closePicker_ = fileChooser_.choose(
        platform::FileChooserRequest{.kind = platform::FileChooserRequest::Kind::folder,
                                     .title = "Add Folder",
                                     .prompt = "Add Folder",
                                     .startFolder = startFolder_},
        [self](std::optional<std::filesystem::path> folder) {
            if (!self || !folder) {
                return;
            }
            const auto chosen = self->chosenFolders();
            // Paths are compared as written, without asking the file system: /data/x picked twice
            // gives one row, /data/x and /data/y/../x give two.
            if (std::find(chosen.begin(), chosen.end(), *folder) != chosen.end()) {
                return;
            }
            auto* item = new QListWidgetItem(qt(folder->string()), self->folders_);
            item->setData(Qt::UserRole, QString::fromStdString(folder->string()));
            // The next pick starts beside the last one: approved folders tend to sit together.
            self->startFolder_ = folder->parent_path();
            // A new row leaves the selection as it is, so no selection signal would enable Allow.
            self->updateButtons();
        });
}

void HelperFolderApprovalDialog::removeSelectedFolders() {
    // selectedItems() returns a separate list, so the loop is not disturbed as rows vanish; an
    // item's destructor takes its row out of the widget.
    for (auto* item : folders_->selectedItems()) {
        delete item;
    }
    updateButtons();
}

// Allow follows the number of rows, not the highlighted ones: with three rows and none
// highlighted, Allow is on and Remove is off.
void HelperFolderApprovalDialog::updateButtons() {
    remove_->setEnabled(!folders_->selectedItems().isEmpty());
    allow_->setEnabled(folders_->count() > 0);
}

void HelperFolderApprovalDialog::closePicker() {
    // The member is emptied before the call, so a nested closePicker() finds nothing left to
    // close.
    if (auto close = std::exchange(closePicker_, nullptr)) {
        close();
    }
}

void HelperFolderApprovalDialog::answerOnce(
    mobile::HelperFolderApprovalCoordinator::Outcome outcome) {
    // Moved to a local first, the answer runs at most once and stays alive through the call even
    // if its receiver destroys the dialog.
    if (auto answer = std::exchange(answer_, nullptr)) {
        answer(std::move(outcome));
    }
}

void HelperFolderApprovalDialog::done(int result) {
    using Outcome = mobile::HelperFolderApprovalCoordinator::Outcome;
    closePicker();
    // Accepted with two rows gives both paths; Accepted with no rows, or Rejected with two, gives
    // cancelled.
    auto outcome = result == QDialog::Accepted && folders_->count() > 0
                       ? Outcome::selected(chosenFolders())
                       : Outcome::cancelled();
    // Hides the dialog before the answer goes out. Deletion through WA_DeleteOnClose waits for the
    // event loop, so answer_ can still be read afterwards.
    QDialog::done(result);
    answerOnce(std::move(outcome));
}

void HelperFolderApprovalDialog::dismiss() {
    // Must come before reject(), whose done() would otherwise report a cancellation.
    answer_ = nullptr;
    reject();
}

mobile::HelperFolderApprovalCoordinator::Presentation helperFolderApprovalDialogPresentation(
    const std::string& deviceName, platform::FileChooser& fileChooser) {
    // The callbacks are copied before any dialog exists, so they share this cell and see the
    // dialog once show fills it. The QPointer inside turns null when the dialog is deleted, and
    // raising or dismissing then does nothing.
    auto dialog = std::make_shared<QPointer<HelperFolderApprovalDialog>>();
    auto raise = [dialog] {
        if (auto* shown = dialog->data()) {
            shown->show();
            platform::QtWindowActivation::bringToFront(*shown);
        }
    };
    return mobile::HelperFolderApprovalCoordinator::Presentation{
        .show =
            [dialog, deviceName, &fileChooser,
             raise](mobile::HelperFolderApprovalCoordinator::Completion completion) {
                auto* shown = new HelperFolderApprovalDialog(deviceName, fileChooser,
                                                             helperFolderApprovalStartFolder(),
                                                             std::move(completion));
                // The dialog has no parent to free it, so closing it has to.
                shown->setAttribute(Qt::WA_DeleteOnClose);
                *dialog = shown;
                raise();
            },
        .bringForward = raise,
        .dismiss =
            [dialog] {
                if (auto* shown = dialog->data()) {
                    shown->dismiss();
                }
            },
    };
}

}  // namespace lumora::ui
