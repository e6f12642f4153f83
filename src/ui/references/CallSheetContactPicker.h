#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMenu;

namespace lumora::ui {

// A titled drop-down in a capsule (the analysis popover's role filter): the caption in
// capitals, then a button showing the current choice, whatever it is, that opens a menu of the
// options with a check mark at the chosen one. It holds no state: the host passes the choice
// in and is told of a new one.
class CallSheetContactPicker final : public QWidget {
    Q_OBJECT

public:
    CallSheetContactPicker(const QString& title, double width,
                           std::function<void(const QString&)> choose, QWidget* parent = nullptr);

    void setOptions(const QStringList& options, const QString& selection);
    QString selection() const { return selection_; }
    QAbstractButton& button() const { return *button_; }
    // The entries as the menu shows them, rebuilt with each change.
    QMenu& menu() const { return *menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildMenu();

    QString title_;
    std::function<void(const QString&)> choose_;
    QStringList options_;
    QString selection_;
    QAbstractButton* button_;
    QMenu* menu_;
};

}  // namespace lumora::ui
