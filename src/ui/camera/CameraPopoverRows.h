#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "model/CameraDescriptor.h"

namespace lumora::ui {

// The row of an assigned camera: its title (with the Set's label), address and status line,
// and a clear button for the strip's own camera or a Reassign button for another workspace's.
class CameraAssignedPopoverRow final : public QWidget {
    Q_OBJECT

public:
    CameraAssignedPopoverRow(const CameraDescriptor& camera,
                             const std::optional<std::string>& assignmentSetLabel,
                             bool isCurrentSet, std::function<void()> clear,
                             std::function<void()> reassign, QWidget* parent = nullptr);

    // The camera's symbol and texts: a stop of the keyboard that changes nothing, where the
    // focus starts as the popover opens, named for a reader by the caller.
    QWidget& summary() const { return *summary_; }

private:
    QWidget* summary_ = nullptr;
};

// A detected camera no slot holds; the whole row assigns it to this strip.
class CameraUnassignedPopoverRow final : public QAbstractButton {
    Q_OBJECT

public:
    CameraUnassignedPopoverRow(const CameraDescriptor& camera, std::function<void()> assign,
                               QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// What stands in an empty list: a title and a one- or two-line hint.
class CameraEmptyPopoverRow final : public QWidget {
    Q_OBJECT

public:
    CameraEmptyPopoverRow(const QString& title, const QString& detail, QWidget* parent = nullptr);
};

}  // namespace lumora::ui
