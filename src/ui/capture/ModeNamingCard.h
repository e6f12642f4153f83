#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "capture/CaptureModeNaming.h"
#include "ui/capture/ModeNamingTokenRow.h"

class QLabel;

namespace lumora::ui {

class ModeNamingTemplateEditor;
class ModeOptionsSection;
class ModeToggleRow;

// The naming part of a capture-mode popover: the naming switch (and the counter switch where
// the mode has one), the template editor, the token buttons (the mode's own, then
// "[IMAGE NAME]" and "[CAPTURE ONE COUNTER]"), a help line and, where the mode has them, the
// capture-behaviour switches above or below.
class ModeNamingCard final : public QWidget {
    Q_OBJECT

public:
    // Where each control writes; a switch whose write is empty is not shown.
    struct Bindings {
        std::function<void(const std::string&)> writeText;
        std::function<void(bool)> writeEnabled;
        std::function<void(bool)> writeOpenLiveView;
        std::function<void(bool)> writeResetFocusWhenComplete;
        std::function<void(bool)> writeCounterEnabled;
        // The two built-in tokens' buttons.
        std::function<void(CaptureModeNamingToken)> toggleNamingToken;
    };
    struct State {
        std::string text;
        bool enabled = false;
        bool openLiveView = false;
        bool resetFocusWhenComplete = false;
        bool counterEnabled = false;
        QColor accent = Qt::white;
        // The mode's own tokens, before the two built-in ones.
        std::vector<ModeNamingTokenOption> tokens;
    };

    static constexpr const char* helpText =
        "Drag the counter token where you want it. Add [IMAGE NAME] to keep the original name "
        "without its counter.";

    ModeNamingCard(std::string placeholder, Bindings bindings, bool captureBehaviorBeforeNaming,
                   QWidget* parent = nullptr);

    void setState(const State& state);

    ModeToggleRow* counterRow() const { return counterRow_; }
    ModeToggleRow* openLiveViewRow() const { return openLiveViewRow_; }
    ModeToggleRow* resetFocusRow() const { return resetFocusRow_; }
    // None when the mode has neither capture-behaviour switch.
    ModeOptionsSection* captureBehaviorSection() const { return behaviorSection_; }
    ModeNamingTemplateEditor* editor() const { return editor_; }
    ModeNamingTokenRow* tokenRow() const { return tokenRow_; }
    QLabel* help() const { return help_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string placeholder_;
    Bindings bindings_;
    ModeToggleRow* namingRow_ = nullptr;
    ModeToggleRow* counterRow_ = nullptr;
    ModeToggleRow* openLiveViewRow_ = nullptr;
    ModeToggleRow* resetFocusRow_ = nullptr;
    ModeOptionsSection* behaviorSection_ = nullptr;
    ModeNamingTemplateEditor* editor_;
    ModeNamingTokenRow* tokenRow_;
    QLabel* help_;
};

}  // namespace lumora::ui
