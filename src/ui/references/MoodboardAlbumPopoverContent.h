#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/kit/OnScreenRefresh.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class HubCapsuleButton;

// Which Capture One albums feed the contact sheet, 330 wide: the current session as a whole,
// or any set of the listed albums, with Refresh, All and Clear all. It keeps nothing of its
// own and closes nothing: the presenting control keeps its flag. No region presents it yet.
class MoodboardAlbumPopoverContent final : public QWidget {
    Q_OBJECT

public:
    MoodboardAlbumPopoverContent(DockViewModel& viewModel, std::function<void(bool)> setPresented,
                                 QWidget* parent = nullptr);

    enum class AlbumsState { loading, list, empty };
    AlbumsState albumsState() const { return albumsState_; }

    HubCapsuleButton& refreshButton() const { return *refresh_; }
    QAbstractButton& currentSessionRow() const { return *currentSession_; }
    QAbstractButton& allButton() const { return *all_; }
    QAbstractButton& clearAllButton() const { return *clearAll_; }
    // The album rows in list order; each shows the texts of `moodboardAlbumRowTexts`.
    std::vector<QAbstractButton*> albumRows() const;
    bool isCurrentSessionWatched() const;
    // "Current" while the current session is watched, else empty.
    QString currentSessionBadge() const;
    bool isAlbumRowWatched(std::size_t index) const;

private:
    void refresh();

    DockViewModel& viewModel_;
    std::function<void(bool)> setPresented_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    AlbumsState albumsState_ = AlbumsState::empty;
    HubCapsuleButton* refresh_;
    QAbstractButton* currentSession_;
    QAbstractButton* all_;
    QAbstractButton* clearAll_;
    QWidget* loading_;
    QWidget* empty_;
    QScrollArea* list_;
    QVBoxLayout* listLayout_;
    std::map<std::string, QAbstractButton*> rows_;
    std::vector<std::string> rowOrder_;
};

}  // namespace lumora::ui
