#pragma once

#include <QDropEvent>
#include <QPoint>
#include <QTextEdit>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/capture/NamingFieldModel.h"

namespace lumora::ui {

class ModeNamingChipObject;

// The naming-template field: plain text in which every token whose title the caller lists is a
// chip, one character wide, that can be clicked to put the caret beside it, dragged onto another
// chip of the same field to reorder the tokens, deleted with one adjacent separator run, and
// copied or pasted as its bracket text. Every edit, whichever way it comes (keys, the context
// menu, cut, paste, drops, an input method), keeps the separator rules and is one undo step;
// undo and redo replay the edits unaltered. Every change is written back as the template's
// plain text. Return inserts nothing. A disabled field can be neither edited nor selected.
class ModeNamingTextView : public QTextEdit {
    Q_OBJECT

public:
    static constexpr int emptyHeight = 36;

    explicit ModeNamingTextView(QWidget* parent = nullptr);
    ~ModeNamingTextView() override;

    // The caller's state: rebuilt only when the titles change or the text no longer reads as
    // the template; the selection is kept, clamped.
    void applyNamingState(const std::string& namingTemplate,
                          const std::vector<std::string>& availableTitles, bool enabled);
    // Called with the template after each change the user makes.
    void setOnEdit(std::function<void(const std::string&)> onEdit);

    NamingFieldText fieldText() const;
    std::string templateText() const { return namingTemplateText(fieldText()); }
    const std::vector<std::string>& availableTitles() const { return availableTitles_; }
    // The field's height at a width: 36 when empty, else its laid-out text and insets.
    int namingTextHeight(int width) const;
    // Where a chip character sits in the viewport; none for any other position.
    std::optional<QRect> chipRect(int position) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return namingTextHeight(width); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Where a drop comes from: chips move only within the field they were dragged from.
    virtual const QObject* dragSource(const QDropEvent& event) const { return event.source(); }

private:
    bool applyNamingEdit(const NamingEdit& edit);
    // Makes an edit of the field's own: a new undo step, or part of the last one.
    void replaceAsOwnEdit(const NamingEdit& edit, bool joinsLastStep);
    void documentChanged();
    void replaceRange(int location, int length, const NamingFieldText& replacement);
    void reportEdit();
    void resetTypingFormat();
    void fitHeight();
    NamingRange selectedRange() const;
    // The chip under a viewport point: its position and title.
    std::optional<std::pair<int, std::string>> chipAt(const QPoint& point) const;
    std::optional<NamingDrop> dropTarget(const QDropEvent& event) const;
    void startChipDrag(int position, const std::string& title);

    std::vector<std::string> availableTitles_;
    // The text as it stood after the last change the field took in, and where the document
    // says the changes since then began.
    NamingFieldText settled_;
    std::optional<std::size_t> changeStart_;
    // As the document last announced it: a redo of the last step announces it only afterwards.
    bool redoAvailable_ = false;
    bool hasState_ = false;
    bool enabled_ = true;
    bool isApplyingNamingEdit_ = false;
    bool isApplyingState_ = false;
    int fittedHeight_ = 0;
    std::function<void(const std::string&)> onEdit_;
    ModeNamingChipObject* chipObject_;
    // A press on a chip, until it becomes a click or a drag.
    std::optional<std::pair<int, std::string>> pressedChip_;
    QPoint pressPoint_;
};

}  // namespace lumora::ui
