#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace lumora::ui {

// Delete for a library view: while it lives, an application event filter takes Backspace and
// Delete presses in the window that shows `host` and calls the delete action, consuming the
// key. Presses with Ctrl, Alt or Meta, presses while the focus widget edits text, presses in
// other windows and every press while disabled pass on unchanged.
class LibraryDeleteKeyHandler final : public QObject {
    Q_OBJECT

public:
    LibraryDeleteKeyHandler(QWidget& host, std::function<void()> deleteSelectedItem);
    ~LibraryDeleteKeyHandler() override;

    void setEnabled(bool enabled) { isEnabled_ = enabled; }
    bool isEnabled() const { return isEnabled_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& host_;
    std::function<void()> deleteSelectedItem_;
    bool isEnabled_ = false;
};

}  // namespace lumora::ui
