/*
 * Paints text that shrinks, switches to shorter forms and finally elides to stay within the
 * label's width and line limit. Line breaking goes through one helper, used alike for testing a
 * scale, for the size hint and for painting, so the three agree. Nothing fitted is cached: a
 * setter or resize schedules a repaint, and each paint or query works out the text and scale
 * again. Labels joined in a row share a list and take the smallest scale found among them, so a
 * change of fit in one repaints them all.
 */
#include "ui/kit/FittedLabel.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/TextFit.h"
#include "ui/kit/KitAccessibility.h"

namespace lumora::ui {

namespace {

struct LaidOutLine {
    int start = 0;
    int length = 0;
    double width = 0;
};

// Breaks at words only: a word wider than `width` stays whole and its line reports the larger
// width, which is how fitsAt notices it. The returned offsets are valid in `text` itself, as the
// separator swap changes no lengths.
std::vector<LaidOutLine> wrappedLines(const QString& text, const QFont& font, double width) {
    // A line feed in the text is a line of its own (a two-line title); a text layout breaks
    // only at the Unicode line separator, which stands in its place one for one.
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<LaidOutLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.push_back({line.textStart(), line.textLength(), line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

}  // namespace

FittedLabel::FittedLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    installKitAccessibility();
}

void FittedLabel::setText(const QString& text) {
    if (text_ != text) {
        text_ = text;
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        updateGeometry();
        relayout();
    }
}

void FittedLabel::setShortForms(const QStringList& forms) {
    if (shortForms_ != forms) {
        // The size hint measures only the main text, so no updateGeometry is needed.
        shortForms_ = forms;
        relayout();
    }
}

void FittedLabel::setFont(const QFont& font) {
    // Views set their fonts on every refresh: only a different font is laid out again.
    if (font_ == font) {
        return;
    }
    font_ = font;
    updateGeometry();
    relayout();
}

void FittedLabel::setColour(const QColor& colour) {
    if (colour_ != colour) {
        colour_ = colour;
        update();
    }
}

void FittedLabel::setMaximumLines(int lines) {
    lines = std::max(1, lines);
    if (maximumLines_ != lines) {
        maximumLines_ = lines;
        updateGeometry();
        relayout();
    }
}

void FittedLabel::setMinimumScale(double scale) {
    if (minimumScale_ != scale) {
        minimumScale_ = scale;
        relayout();
    }
}

void FittedLabel::setAlignment(Qt::Alignment alignment) {
    if (alignment_ != alignment) {
        alignment_ = alignment;
        update();
    }
}

QFont FittedLabel::scaledFont(double scale) const {
    QFont font = font_;
    // A font sized in points reports pixel size -1 and is scaled by points instead. Pixel sizes
    // round: 8 at scale 0.72 is 5.76, so 6.
    if (font_.pixelSize() > 0) {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font_.pixelSize() * scale))));
    } else {
        font.setPointSizeF(font_.pointSizeF() * scale);
    }
    if (font_.letterSpacingType() == QFont::AbsoluteSpacing) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, font_.letterSpacing() * scale);
    }
    return font;
}

int FittedLabel::linesWithRoom(const QFont& font) const {
    // A label lower than its lines holds as many as its height does, at least one.
    const double spacing = QFontMetricsF(font).lineSpacing();
    // The half pixel forgives rounding: height 23 with spacing 11.7 gives 23.5 / 11.7, two lines,
    // where 23 / 11.7 would give one.
    const int room = spacing > 0 ? static_cast<int>(std::floor((height() + 0.5) / spacing)) : 1;
    return std::clamp(room, 1, maximumLines_);
}

bool FittedLabel::fitsAt(const QString& text, double scale) const {
    const double available = width();
    const QFont font = scaledFont(scale);
    const auto lines = wrappedLines(text, font, available);
    // Too many lines or one overlong word each fail the fit; the 0.01 below absorbs floating-point
    // noise.
    if (std::ssize(lines) > linesWithRoom(font)) {
        return false;
    }
    return std::ranges::all_of(
        lines, [&](const LaidOutLine& line) { return line.width <= available + 0.01; });
}

void FittedLabel::fitTogether(const std::vector<FittedLabel*>& labels) {
    auto row = std::make_shared<Row>(labels.begin(), labels.end());
    for (auto* label : labels) {
        label->row_ = row;
        label->update();
    }
}

void FittedLabel::relayout() {
    if (!row_) {
        update();
        return;
    }
    // A change here can move the shared scale, so the neighbours repaint too.
    for (const auto& label : *row_) {
        if (label) {
            label->update();
        }
    }
}

std::pair<QString, TextFit> FittedLabel::ownChoice() const {
    const auto fitOf = [this](const QString& text) {
        return fitTextScale([&](double scale) { return fitsAt(text, scale); }, minimumScale_);
    };
    std::pair<QString, TextFit> choice{text_, fitOf(text_)};
    for (const auto& form : shortForms_) {
        // Forms are tried in order only while the current choice elides; if all do, the last one
        // stays.
        if (!choice.second.elides) {
            break;
        }
        choice = {form, fitOf(form)};
    }
    return choice;
}

TextFit FittedLabel::ownFit() const {
    return ownChoice().second;
}

QString FittedLabel::shownText() const {
    return ownChoice().first;
}

// Asks the neighbours for ownFit, not fit, which would recurse around the row. Own scales of 1,
// 0.9 and 0.8 share 0.8, but a label whose minimum is 0.85 uses 0.85.
TextFit FittedLabel::fit() const {
    if (!row_) {
        return ownFit();
    }
    double shared = 1;
    for (const auto& label : *row_) {
        if (label) {
            shared = std::min(shared, label->ownFit().scale);
        }
    }
    // A neighbour with a lower minimum may take the row below this label's own minimum.
    shared = std::max(shared, minimumScale_);
    // Eliding is tested afresh, since the shared scale may differ from the one this text was
    // fitted at.
    return {.scale = shared, .elides = !fitsAt(shownText(), shared)};
}

QFont FittedLabel::fittedFont() const {
    return scaledFont(fit().scale);
}

bool FittedLabel::isElided() const {
    return fit().elides;
}

QSize FittedLabel::sizeHint() const {
    // Measured as the fit measures it: a font's advance can fall short of the laid-out line by a
    // fraction, and a label given that width would shrink its text alone.
    const QFontMetricsF metrics(font_);
    double widest = 0;
    // The huge width leaves only line feeds to break the text; the height reserves maximumLines_
    // lines even for shorter text.
    for (const auto& line : wrappedLines(text_, font_, 1e6)) {
        widest = std::max(widest, line.width);
    }
    return {static_cast<int>(std::ceil(widest)),
            static_cast<int>(std::ceil(metrics.lineSpacing() * maximumLines_))};
}

QSize FittedLabel::minimumSizeHint() const {
    // Zero width lets a layout squeeze the label, and the text then shrinks or elides.
    return {0, static_cast<int>(std::ceil(QFontMetricsF(font_).height()))};
}

void FittedLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void FittedLabel::paintEvent(QPaintEvent*) {
    const TextFit fit = this->fit();
    const QString text = shownText();
    const QFont font = scaledFont(fit.scale);
    const QFontMetricsF metrics(font);
    const double available = width();
    auto lines = wrappedLines(text, font, available);
    const int shownLines = linesWithRoom(font);
    const bool cut = fit.elides || std::ssize(lines) > shownLines;
    if (std::ssize(lines) > shownLines) {
        lines.resize(static_cast<std::size_t>(shownLines));
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour_);
    const double blockHeight = metrics.lineSpacing() * static_cast<double>(lines.size());
    double top = 0;
    // With neither flag set the block starts at the top.
    if (alignment_ & Qt::AlignVCenter) {
        top = (height() - blockHeight) / 2;
    } else if (alignment_ & Qt::AlignBottom) {
        top = height() - blockHeight;
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const bool last = index + 1 == lines.size();
        // A cut last line takes the whole rest of the text, so elidedText has something to
        // shorten: "one\ntwo\nthree" in two lines ends with "two three", elided if too wide.
        QString shown = text.mid(lines[index].start, last && cut ? -1 : lines[index].length);
        // A cut last line runs on through the breaks after it, as one line.
        shown = shown.trimmed().replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (last && cut) {
            shown = metrics.elidedText(shown, Qt::ElideRight, available);
        }
        const QRectF lineBox(0, top + metrics.lineSpacing() * static_cast<double>(index), available,
                             metrics.lineSpacing());
        painter.drawText(lineBox,
                         static_cast<int>(alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                         shown);
    }
}

}  // namespace lumora::ui
