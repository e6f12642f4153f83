#pragma once

#include <QObject>
#include <QRectF>
#include <QTextFormat>
#include <QTextObjectInterface>

class QTextDocument;

namespace lumora::ui {

// The text object of a naming chip: one U+FFFC whose format carries the token title.
inline constexpr int namingChipObjectType = QTextFormat::UserObject + 29;
inline constexpr int namingChipTitleProperty = QTextFormat::UserProperty + 29;
inline constexpr int namingChipHeight = 23;

// Draws the chips: the title in 11 semibold on a faint rounded label 23 high and as wide as the
// title and 18 more, centred on the middle of the text of its line.
class ModeNamingChipObject final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit ModeNamingChipObject(QObject* parent = nullptr);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;
};

// Where the chip at `position` of a laid-out document is drawn, in the document's coordinates,
// given the left edge and width of its place in the line.
QRectF namingChipFrame(const QTextDocument& document, int position, const QTextFormat& format,
                       double x, double width);

}  // namespace lumora::ui
