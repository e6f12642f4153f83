#pragma once

#include "ui/kit/LineField.h"

namespace lumora::ui {

// "Storage: " and the storage folder's path on one line, cut in the middle when it is too long.
// It can be selected and copied: while it has the focus it holds the whole text.
class PreferencesStorageLine final : public LineField {
    Q_OBJECT

public:
    explicit PreferencesStorageLine(const QString& path, QWidget* parent = nullptr);

    // The whole line, however it is shown.
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFitted();

    QString full_;
    bool holdsFocus_ = false;
};

}  // namespace lumora::ui
