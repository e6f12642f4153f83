/*
 * Opens a file or folder dialog without blocking and reports the outcome through the caller's
 * callback. The callback sits in a holder shared by the dialog's finished handler and the returned
 * dismissal; each empties it, so whichever runs first settles the outcome. The dialog deletes
 * itself once closed, and the dismissal therefore watches it through a guarded pointer. The
 * keyboard's place is noted before the dialog opens and given back when it finishes.
 */
#include "platform/qt/QtFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "platform/qt/QtFocusReturn.h"
#include "platform/qt/QtLiteralText.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindowActivation.h"
#include "platform/qt/QtWindowPlacement.h"

namespace lumora::platform {

namespace {

// Extensions png and jpg give "*.png *.jpg", one filter matching both; with no extensions the
// result is empty and the caller sets no filter.
QString fileChooserNameFilter(const FileChooserRequest& request) {
    if (request.allowedExtensions.empty()) {
        return {};
    }
    QStringList patterns;
    for (const auto& extension : request.allowedExtensions) {
        patterns << QStringLiteral("*.") + qt(extension);
    }
    return patterns.join(QLatin1Char(' '));
}

// Qt's dialog has no message area; the message goes above its grid.
void addFileChooserMessage(QFileDialog& dialog, const std::string& message) {
    // If the dialog's layout is not a grid, the message is left out and the dialog still works.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (message.empty() || grid == nullptr) {
        return;
    }
    auto* label = new QLabel(qt(message), &dialog);
    showLiterally(*label);
    label->setWordWrap(true);
    grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
    // Moves the label to the top: every other item goes one row down.
    QList<std::tuple<QLayoutItem*, int, int, int, int>> items;
    // Taking an item shifts the rest down, so index 0 is always the next one; its position has to
    // be read before it leaves the grid.
    while (grid->count() > 0) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(0, &row, &column, &rowSpan, &columnSpan);
        items.append({grid->takeAt(0), row, column, rowSpan, columnSpan});
    }
    // The label was added last, so it is the last item taken, and its row is the old row count.
    const int labelRow = std::get<1>(items.back());
    for (auto& [item, row, column, rowSpan, columnSpan] : items) {
        // In a grid of 4 rows the label sits in row 4: rows 0 to 3 move to 1 to 4 and the label
        // takes row 0.
        const int newRow = item->widget() == label ? 0 : row + (row < labelRow ? 1 : 0);
        grid->addItem(item, newRow, column, rowSpan, columnSpan);
    }
}

}  // namespace

DismissChooser QtFileChooser::choose(const FileChooserRequest& request, Chosen chosen) {
    auto* dialog = new QFileDialog(nullptr, qt(request.title));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ReadOnly, !request.canCreateFolders);
    if (request.kind == FileChooserRequest::Kind::folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
        if (const auto filter = fileChooserNameFilter(request); !filter.isEmpty()) {
            dialog->setNameFilter(filter);
        }
    }
    if (!request.prompt.empty()) {
        dialog->setLabelText(QFileDialog::Accept, qt(request.prompt));
    }
    if (!request.startFolder.empty()) {
        dialog->setDirectory(QString::fromStdString(request.startFolder.string()));
    }
    addFileChooserMessage(*dialog, request.message);

    // Answered once: by a choice, a cancel, or not at all after a dismissal.
    auto pending = std::make_shared<Chosen>(std::move(chosen));
    // The dialog is a window of its own: closed, it hands the keyboard back to where it was.
    QtFocusReturn focusReturn;
    // Has to come before the dialog opens, while the focus is still where it should return to.
    focusReturn.remember(QApplication::activeWindow());
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, pending, focusReturn](int result) {
                         // Runs ahead of the check below, so that a dismissed dialog returns the
                         // keyboard too. The hand-over itself waits for the next turn of the event
                         // loop, after the answer has been given.
                         focusReturn.giveBack();
                         if (!*pending) {
                             return;
                         }
                         // The holder is emptied before the call, so a dismissal made from within
                         // the callback finds nothing left to answer.
                         auto answer = std::move(*pending);
                         *pending = nullptr;
                         const auto files = dialog->selectedFiles();
                         if (result == QDialog::Accepted && !files.isEmpty()) {
                             answer(std::filesystem::path(files.front().toStdString()));
                         } else {
                             answer(std::nullopt);
                         }
                     });
    dialog->adjustSize();
    QtWindowPlacement::place(*dialog);
    dialog->open();
    QtWindowActivation::bringToFront(*dialog);

    QPointer<QFileDialog> shown(dialog);
    // The holder is emptied first because reject() emits finished at once, and that handler would
    // otherwise report a cancel. After the dialog is deleted the pointer is null, and a late call
    // does nothing more.
    return [shown, pending] {
        *pending = nullptr;
        if (shown) {
            shown->reject();
        }
    };
}

}  // namespace lumora::platform
