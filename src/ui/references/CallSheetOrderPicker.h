#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <array>
#include <functional>

#include "references/callsheet/CallSheetDepartments.h"

namespace lumora::ui {

// "ORDER" and a two-segment switch between the contact orders, Name then Role. A click sets
// the order, also the one already chosen. It holds no state of its own.
class CallSheetOrderPicker final : public QWidget {
    Q_OBJECT

public:
    using Mode = references::CallSheetContactOrderMode;

    explicit CallSheetOrderPicker(std::function<void(Mode)> choose, QWidget* parent = nullptr);

    void setSelection(Mode mode);
    Mode selection() const { return selection_; }
    QAbstractButton& segment(Mode mode) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(Mode)> choose_;
    Mode selection_ = Mode::name;
    std::array<QAbstractButton*, 2> segments_{};
    QWidget* track_;
};

}  // namespace lumora::ui
