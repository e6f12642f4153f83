/*
 * Offers a choice of albums to watch and keeps its widgets in step with the contact sheet's state.
 * The constructor builds the header, the current-session row and three alternative bodies
 * (loading, empty, list). Click handlers change nothing here; they call the view model, and
 * refresh() reads the state back and restyles the widgets. It runs once at construction and again
 * through the change observer. rows_ maps album ids to the row widgets that redraws reuse, while
 * rowOrder_ holds the order shown, so the two must be filled together.
 */
#include "ui/references/MoodboardAlbumPopoverContent.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/references/HubCapsuleButton.h"
#include "ui/references/MoodboardAlbumRowTexts.h"
#include "ui/references/ReferenceHubStyle.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// A row of the chooser: a tick symbol, a title over a detail line, and a trailing text (the
// image count, or the "Current" badge), 34 high on a rounded fill.
class MoodboardAlbumRow final : public QAbstractButton {
public:
    // Everything a row paints. setLook() replaces it whole, so a field left out of a call goes
    // back to its default here instead of keeping its last value. Album rows rely on the default
    // sizes and radius; the current-session row sets its own.
    struct Look {
        std::string symbol;
        double symbolSize = 11.5;
        double symbolWidth = 16;
        QColor symbolColour;
        QString title;
        double titleSize = 10.8;
        QFont::Weight titleWeight = QFont::Bold;
        QString detail;
        double detailSize = 8.5;
        QString trailing;
        QFont trailingFont;
        QColor trailingColour;
        QColor fill;
        double radius = 7;
    };

    explicit MoodboardAlbumRow(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setFixedHeight(34);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::ArrowCursor);
    }

    void setLook(Look look) {
        look_ = std::move(look);
        // Painting reads look_, not the button's text; the text is what Qt's accessibility falls
        // back on as the button's name.
        setText(look_.title);
        update();
    }
    const Look& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        painter.fillPath(roundedShape(frame, look_.radius), look_.fill);
        const QRectF inner = frame.adjusted(8, 0, -8, 0);
        const QPixmap glyph =
            symbolPixmap(look_.symbol, look_.symbolSize, look_.symbolColour, devicePixelRatioF());
        // The glyph is centred in a column symbolWidth wide, so a glyph of another size would not
        // shift the title: by default it starts (16 - 11.5) / 2 = 2.25 into the column. The source
        // rectangle is in the pixmap's own pixels, the target in logical units.
        painter.drawPixmap(
            QRectF(inner.x() + (look_.symbolWidth - look_.symbolSize) / 2,
                   frame.center().y() - look_.symbolSize / 2, look_.symbolSize, look_.symbolSize),
            glyph, QRectF(glyph.rect()));
        const QFontMetricsF trailingMetrics(look_.trailingFont);
        // A short count still gets 20 units; an empty trailing text takes none, though the gap of
        // 8 is still subtracted below.
        const double trailingWidth =
            look_.trailing.isEmpty()
                ? 0
                : std::max(20.0, trailingMetrics.horizontalAdvance(look_.trailing));
        // In a row 300 wide with the default sizes and a trailing text 20 wide, the text starts at
        // 8 + 16 + 8 = 32 and gets 292 - 20 - 8 - 32 = 232. The lower bound of 0 keeps a very
        // narrow row from passing a negative width to the eliding.
        const double textLeft = inner.x() + look_.symbolWidth + 8;
        const double textWidth = std::max(0.0, inner.right() - trailingWidth - 8 - textLeft);
        const QFont titleFont = systemFont(look_.titleSize, look_.titleWeight);
        const QFont detailFont = systemFont(look_.detailSize, QFont::DemiBold);
        const double titleHeight = QFontMetricsF(titleFont).height();
        const double detailHeight = QFontMetricsF(detailFont).height();
        // Centres title, gap of 1 and detail as one block: with line heights 13 and 11 the block
        // is 25 high and starts at 17 - 12.5 = 4.5.
        double y = frame.center().y() - (titleHeight + 1 + detailHeight) / 2;
        painter.setFont(titleFont);
        painter.setPen(white(0.86));
        painter.drawText(
            QRectF(textLeft, y, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(titleFont).elidedText(look_.title, Qt::ElideRight, textWidth));
        y += titleHeight + 1;
        painter.setFont(detailFont);
        painter.setPen(white(0.42));
        painter.drawText(
            QRectF(textLeft, y, textWidth, detailHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(detailFont).elidedText(look_.detail, Qt::ElideRight, textWidth));
        if (!look_.trailing.isEmpty()) {
            painter.setFont(look_.trailingFont);
            painter.setPen(look_.trailingColour);
            painter.drawText(
                QRectF(inner.right() - trailingWidth, 0, trailingWidth, frame.height()),
                Qt::AlignRight | Qt::AlignVCenter, look_.trailing);
        }
    }

private:
    Look look_;
};

QAbstractButton* moodboardTextButton(const QString& text) {
    return new HubCapsuleButton(
        {.text = text, .fontSize = 8.6, .weight = QFont::ExtraBold, .height = 16});
}

}  // namespace

MoodboardAlbumPopoverContent::MoodboardAlbumPopoverContent(DockViewModel& viewModel,
                                                           std::function<void(bool)> setPresented,
                                                           QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      setPresented_(std::move(setPresented)),
      refresh_(new HubCapsuleButton({.text = QStringLiteral("Refresh"),
                                     .fontSize = 9,
                                     .weight = QFont::ExtraBold,
                                     .foreground = white(0.76),
                                     .fill = white(0.075),
                                     .hairlineOpacity = 0.1,
                                     .symbol = "arrow.clockwise",
                                     .symbolSize = 9,
                                     .spacing = 4,
                                     .horizontalPadding = 8})),
      currentSession_(new MoodboardAlbumRow),
      all_(moodboardTextButton(QStringLiteral("All"))),
      clearAll_(moodboardTextButton(QStringLiteral("Clear all"))),
      loading_(new QWidget),
      empty_(new QWidget),
      list_(nullptr),
      listLayout_(nullptr) {
    setObjectName(QStringLiteral("MoodboardAlbumPopoverContent"));
    auto* layout = hubPopoverColumn(*this, 330, 6);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new PopoverHeader(QStringLiteral("Contact Sheet Albums"));
    title->setContentsMargins(0, 0, 0, 0);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(refresh_);
    layout->addLayout(header);
    layout->addWidget(currentSession_);
    layout->addWidget(hubDivider());

    auto* section = new QVBoxLayout;
    section->setSpacing(5);
    auto* sectionHeader = new QHBoxLayout;
    sectionHeader->setSpacing(8);
    auto* albums = hubCaptionLabel(QStringLiteral("Albums"), 8.8, QFont::ExtraBold, 0.38, 1.2);
    albums->setContentsMargins(2, 0, 2, 0);
    sectionHeader->addWidget(albums);
    sectionHeader->addStretch(1);
    sectionHeader->addWidget(all_);
    sectionHeader->addWidget(clearAll_);
    section->addLayout(sectionHeader);

    loading_->setFixedHeight(34);
    loading_->setObjectName(QStringLiteral("MoodboardAlbumsLoading"));
    // The selector names this one widget, so the fill and rounding do not spread to the spinner
    // and label inside, as a rule without a selector would.
    loading_->setStyleSheet(QStringLiteral(
        "#MoodboardAlbumsLoading { background: rgba(255,255,255,9); border-radius: 8px; }"));
    loading_->setAttribute(Qt::WA_StyledBackground);
    auto* loadingRow = new QHBoxLayout(loading_);
    loadingRow->setContentsMargins(8, 0, 8, 0);
    loadingRow->setSpacing(9);
    loadingRow->addWidget(new SmallSpinner);
    loadingRow->addWidget(hubTextLabel(QStringLiteral("Reading albums from Capture One..."), 11,
                                       QFont::DemiBold, white(0.58)));
    loadingRow->addStretch(1);
    section->addWidget(loading_);

    empty_->setObjectName(QStringLiteral("MoodboardAlbumsEmpty"));
    empty_->setStyleSheet(QStringLiteral(
        "#MoodboardAlbumsEmpty { background: rgba(255,255,255,9); border-radius: 8px; }"));
    empty_->setAttribute(Qt::WA_StyledBackground);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setContentsMargins(9, 9, 9, 9);
    emptyColumn->setSpacing(5);
    emptyColumn->addWidget(
        hubTextLabel(QStringLiteral("No albums found"), 11, QFont::ExtraBold, white(0.72)));
    auto* hint =
        hubTextLabel(QStringLiteral("Open a Capture One session or create an album, then refresh."),
                     9, QFont::Medium, white(0.42));
    hint->setWordWrap(true);
    emptyColumn->addWidget(hint);
    section->addWidget(empty_);

    auto* listContent = new QWidget;
    listLayout_ = new QVBoxLayout(listContent);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(2);
    // The stretch takes the spare height below the rows. It must stay the last item, which is why
    // refresh() inserts rows by index and does not append them.
    listLayout_->addStretch(1);
    list_ = hubScrollArea(listContent);
    section->addWidget(list_);
    layout->addLayout(section);

    connect(refresh_, &QAbstractButton::clicked, this, [this] {
        viewModel_.contactSheet().refreshCaptureOneMoodboardAlbums(true, false, true, std::nullopt);
    });
    connect(currentSession_, &QAbstractButton::clicked, this,
            [this] { viewModel_.contactSheet().watchCurrentCaptureOneSession(); });
    // Makes the same call as the current-session row: having no album selected and watching the
    // current session are one state.
    connect(clearAll_, &QAbstractButton::clicked, this,
            [this] { viewModel_.contactSheet().watchCurrentCaptureOneSession(); });
    connect(all_, &QAbstractButton::clicked, this,
            [this] { viewModel_.contactSheet().watchAllCaptureOneMoodboardAlbums(); });
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // The rows have an empty look until the first refresh, so this call fills them without waiting
    // for a change.
    refresh();
}

std::vector<QAbstractButton*> MoodboardAlbumPopoverContent::albumRows() const {
    std::vector<QAbstractButton*> shown;
    // rows_ iterates sorted by id, so the list order has to come from rowOrder_. Each id in it has
    // a row, because refresh() adds to both in the same step.
    for (const auto& id : rowOrder_) {
        shown.push_back(rows_.at(id));
    }
    return shown;
}

bool MoodboardAlbumPopoverContent::isCurrentSessionWatched() const {
    // There is no separate flag for the current session; an empty set of album ids stands for it.
    return viewModel_.contactSheet().state().selectedCaptureOneMoodboardAlbumIDs.empty();
}

QString MoodboardAlbumPopoverContent::currentSessionBadge() const {
    // Reads what the row last painted, not the live state, so it can trail
    // isCurrentSessionWatched() until the next refresh. The cast holds because the constructor
    // puts a MoodboardAlbumRow in this member, which is declared by its base as the row class is
    // local to this file.
    return static_cast<MoodboardAlbumRow*>(currentSession_)->look().trailing;
}

bool MoodboardAlbumPopoverContent::isAlbumRowWatched(std::size_t index) const {
    // Tells a watched row by its tick, so the symbol name must match the one refresh() sets. An
    // index past the last row throws std::out_of_range.
    return static_cast<MoodboardAlbumRow*>(rows_.at(rowOrder_.at(index)))->look().symbol ==
           "checkmark.square.fill";
}

void MoodboardAlbumPopoverContent::refresh() {
    const auto& state = viewModel_.contactSheet().state();
    const QColor accent = hubThemeAccent(viewModel_);
    const bool refreshing = state.isRefreshingCaptureOneMoodboardAlbums;
    refresh_->setBusy(refreshing);
    // Copies the button's look, changes the colour and sets it back, so its text, font and height
    // stay as they were built.
    auto allLook = static_cast<HubCapsuleButton*>(all_)->look();
    allLook.foreground = accent;
    static_cast<HubCapsuleButton*>(all_)->setLook(allLook);
    auto clearLook = static_cast<HubCapsuleButton*>(clearAll_)->look();
    clearLook.foreground = white(0.48);
    static_cast<HubCapsuleButton*>(clearAll_)->setLook(clearLook);

    const bool currentWatched = isCurrentSessionWatched();
    static_cast<MoodboardAlbumRow*>(currentSession_)
        ->setLook({.symbol = currentWatched ? "checkmark.square.fill" : "folder",
                   .symbolSize = 14,
                   .symbolWidth = 18,
                   .symbolColour = withAlpha(accent, 0.95),
                   .title = QStringLiteral("Current Session"),
                   .titleSize = 11.2,
                   .titleWeight = QFont::ExtraBold,
                   .detail = qt(moodboardCurrentSessionLine(
                       viewModel_.sessions().currentSessionDescriptor())),
                   .detailSize = 8.8,
                   .trailing = currentWatched ? QStringLiteral("Current") : QString(),
                   .trailingFont = systemFont(8, QFont::Black),
                   .trailingColour = accent,
                   .fill = currentWatched ? withAlpha(accent, 0.1) : white(0.045),
                   .radius = 8});

    const auto& albums = state.captureOneMoodboardAlbums;
    // Albums already known win over a running refresh, so the list stays up while it is read
    // again. Loading shows only when there is nothing to list yet, and empty only when no refresh
    // is running.
    albumsState_ = !albums.empty() ? AlbumsState::list
                   : refreshing    ? AlbumsState::loading
                                   : AlbumsState::empty;
    loading_->setVisible(albumsState_ == AlbumsState::loading);
    empty_->setVisible(albumsState_ == AlbumsState::empty);
    list_->setVisible(albumsState_ == AlbumsState::list);

    // Rows still wanted move from rows_ to kept one by one, so whatever is left in rows_ after the
    // loop belongs to albums that are gone.
    std::map<std::string, QAbstractButton*> kept;
    rowOrder_.clear();
    int index = 0;
    for (const auto& album : albums) {
        const std::string id = album.id();
        // The first album with an id wins. Its row has already left rows_, so a second one would
        // get a new widget and overwrite the first in kept.
        if (kept.contains(id)) {
            continue;
        }
        QAbstractButton* row = nullptr;
        if (const auto found = rows_.find(id); found != rows_.end()) {
            row = found->second;
            rows_.erase(found);
        } else {
            row = new MoodboardAlbumRow;
            // Captures the id and not the album, since a reused row outlives the list it was made
            // from. The click looks the album up in the current state and does nothing if it is no
            // longer there. Returning right after the call ends the loop before the list, which
            // the call may change, is stepped through again.
            connect(row, &QAbstractButton::clicked, this, [this, id] {
                for (const auto& candidate :
                     viewModel_.contactSheet().state().captureOneMoodboardAlbums) {
                    if (candidate.id() == id) {
                        viewModel_.contactSheet().toggleMoodboardAlbumWatch(candidate, false);
                        return;
                    }
                }
            });
        }
        const bool watched = state.selectedCaptureOneMoodboardAlbumIDs.contains(id);
        const auto texts = moodboardAlbumRowTexts(album);
        // New and reused rows both get a full look here, so a reused one picks up changed texts,
        // accent and watched state while keeping its single click connection.
        static_cast<MoodboardAlbumRow*>(row)->setLook(
            {.symbol = watched ? "checkmark.square.fill" : "square",
             .symbolColour = watched ? accent : white(0.42),
             .title = qt(texts.title),
             .detail = qt(texts.detail),
             .trailing = qt(texts.count),
             .trailingFont = systemFont(9, QFont::ExtraBold),
             .trailingColour = watched ? accent : white(0.46),
             .fill = watched ? withAlpha(accent, 0.1) : QColor(Qt::transparent)});
        // Taking the row out and inserting it at the running index puts the rows in album order.
        // Going from A, B, C to C, A places C at 0 and A at 1, and leaves B behind them, still
        // before the stretch. For a new row the removal does nothing.
        listLayout_->removeWidget(row);
        listLayout_->insertWidget(index++, row);
        kept[id] = row;
        rowOrder_.push_back(id);
    }
    // Hiding takes a dropped row out of view and out of the layout's space at once. Its deletion
    // waits for the event loop, since this refresh may have been set off by that row's own click.
    for (auto& [id, row] : rows_) {
        row->hide();
        row->deleteLater();
    }
    rows_ = std::move(kept);
    // A row is 34 high with 2 between rows, so each album counts 36, less the gap after the last.
    // Three albums give 108 - 2 = 106; six would give 214 and are held to 210, where the list
    // scrolls. With none, -2 becomes 0.
    const int listHeight = static_cast<int>(albums.size()) * 36;
    list_->setFixedHeight(std::min(210, std::max(0, listHeight - 2)));
    // Comes last, once the visible body and the list's height are settled.
    refitHubPopoverContent(*this);
}

}  // namespace lumora::ui
