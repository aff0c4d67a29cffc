/*
 * Paints the cells of a drill table from values the model has already worked out. paint() draws
 * the style's background first, then sends the Name column to paintName, the Open column to a
 * chevron and the remaining columns to paintCell, which switches on the cell's kind. Colours
 * follow the look, scheme and theme that setLook stores together. Hovering takes a second path:
 * helpEvent measures the bid mark with the same function the painting uses, so the tip's area
 * matches the mark as drawn.
 */
#include "Zentor/campaigns/table/DrillCellDelegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "Zentor/campaigns/screens/StatusChip.h"
#include "Zentor/campaigns/table/DrillTableLooks.h"
#include "Zentor/campaigns/table/DrillTableModel.h"
#include "Zentor/foundation/PlainToolTip.h"
#include "Zentor/look/AppIconView.h"
#include "Zentor/look/BidChangedMark.h"
#include "Zentor/look/BidNoteLine.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/ReturnMeter.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/widgets/BusySpinner.h"
#include "Zentor/look/widgets/TextLineCache.h"
#include "ZentorCore/drill/StatusLabel.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

// Regular leaves the font's own weight alone rather than forcing normal, so a table font that is
// already heavy stays heavy.
QFont weighted(QFont font, DrillCellWeight weight) {
    if (weight == DrillCellWeight::semibold) font.setWeight(QFont::DemiBold);
    if (weight == DrillCellWeight::bold) font.setWeight(QFont::Bold);
    return font;
}

// One line of text in `rect`: shrunk down to 80% of its size when it does not fit, then cut.
void drawLine(TextLineCache& lines, QPainter& painter, const QRect& rect, const QString& text, QFont font,
              const QColor& color, Qt::Alignment alignment, bool shrinks, Qt::TextElideMode elide = Qt::ElideRight) {
    const double width = lines.advance(painter, font, text);
    const bool fits = width <= rect.width();
    // A 13-pixel text 120 wide in a rect of 100 gets the scale 0.83 and is set at 10 pixels (10.8
    // floored). In a rect of 60 the scale stops at 0.8, again 10 pixels, and the text is cut. The
    // width test keeps a zero out of the division.
    if (shrinks && !fits && width > 0) {
        const double scale = std::max(0.8, rect.width() / width);
        // QFontInfo gives the pixel size in use even for a font set in points, where
        // QFont::pixelSize() is -1. The lower limit of 1 keeps the size valid for setPixelSize.
        font.setPixelSize(std::max(1, int(std::floor(QFontInfo(font).pixelSize() * scale))));
    }
    painter.setFont(font);
    painter.setPen(color);
    // Eliding lays the text out again; text that fits, as most does, is drawn as it is.
    lines.draw(painter, rect, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
               fits ? text : QFontMetricsF(font).elidedText(text, elide, rect.width()));
}

// QFontMetrics(font).horizontalAdvance(text): the exact width rounded to whole points.
int wholeAdvance(TextLineCache& lines, const QPainter& painter, const QFont& font, const QString& text) {
    return qRound(lines.advance(painter, font, text));
}

// Poor and a missing level share the red, so a bar without a level still gets a fill colour.
QColor barLevelColor(std::optional<ReturnMetrics::Level> level) {
    if (level == ReturnMetrics::Level::good) return PlainColors::green();
    if (level == ReturnMetrics::Level::partial) return PlainColors::orange();
    return LookPainting::withOpacity(PlainColors::red(), 0.75);
}

// The classic Return bar: an 8-point capsule across the room the text leaves, filled to the
// share that came back, or outlined in red when nothing came back. The text is green or red
// unless `textColor` (a selected row's) is given.
void paintReturnBar(TextLineCache& lines, QPainter& painter, const QRect& rect, const DrillCell& cell,
                    const QColor& secondary, const QFont& font, std::optional<QColor> textColor) {
    const QColor red = LookPainting::withOpacity(PlainColors::red(), 0.75);
    QFont label = font;
    label.setPixelSize(cell.zero ? 10 : 11);
    label.setWeight(cell.zero ? QFont::DemiBold : QFont::Bold);
    // The label is measured first because the bar takes what is left: in a cell 80 wide, a "+" 7
    // wide and the gap of 4 leave a bar of 69. Without a text the bar spans the cell, and a cell
    // too narrow for its text gets a bar of width 0.
    const int textWidth =
        cell.text.empty() ? 0 : wholeAdvance(lines, painter, label, QString::fromStdString(cell.text));
    const int gap = textWidth > 0 ? 4 : 0;
    const QRectF bar(rect.left(), rect.center().y() - 3.5, std::max(0, rect.width() - textWidth - gap), 8);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (cell.zero) {
        LookPainting::fillCapsule(painter, bar, LookPainting::withOpacity(red, 0.15));
        painter.setPen(QPen(LookPainting::withOpacity(red, 0.7), 1));
        painter.setBrush(Qt::NoBrush);
        const QRectF inner = bar.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    } else {
        LookPainting::fillCapsule(painter, bar, LookPainting::withOpacity(secondary, 0.2));
        // returnBarFill gives at least 6 points, which would stick out of a narrower bar, hence
        // the cap at the bar's width.
        const double fill = std::min(DrillCells::returnBarFill(cell.fraction.value_or(0), bar.width()), bar.width());
        LookPainting::fillCapsule(painter, QRectF(bar.left(), bar.top(), fill, bar.height()),
                                  barLevelColor(cell.level));
    }
    painter.restore();
    if (textWidth > 0) {
        // One point wider than the rounded width: rounding down (7.4 to 7) would otherwise make
        // drawLine find that the text does not fit and elide it.
        const QRect text(int(bar.right()) + gap, rect.top(), textWidth + 1, rect.height());
        drawLine(lines, painter, text, QString::fromStdString(cell.text), label,
                 textColor.value_or(cell.zero ? red : PlainColors::green()), Qt::AlignLeft, false);
    }
}

QFont captionOf(QFont font) {
    font.setPixelSize(11);
    return font;
}

// The room the bid-history mark takes before the bid: the short note (at most half the cell),
// else the compact changed mark, else none.
int bidMarkWidth(const DrillCell& cell, int cellWidth, const QFont& font) {
    // paintCell and bidMarkHelp both ask here, so a change to how the mark is drawn must change
    // this width too, or the tip's area drifts from the drawing. In a cell 90 wide the note gets
    // at most 45 and drawLine elides the rest.
    if (cell.bidNote)
        return std::min(
            QFontMetrics(captionOf(font)).horizontalAdvance(QString::fromStdString(cell.bidNote->shortText)),
            cellWidth / 2);
    return cell.pending ? BidChangedMark::compactSide : 0;
}

}  // namespace

// Keeps a reference to the model, which must outlive the delegate. The theme starts as classic and
// light to agree with the defaults of look_ and scheme_.
DrillCellDelegate::DrillCellDelegate(const DrillTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), theme_(AppLooks::theme(AppLook::classic, ColorScheme::light)) {}

// Sets the three together, because theme_ is derived from the other two and the painting reads
// them side by side. It requests no repaint itself.
void DrillCellDelegate::setLook(AppLook look, ColorScheme scheme) {
    look_ = look;
    scheme_ = scheme;
    theme_ = AppLooks::theme(look, scheme);
}

// `role` must be a DrillCellColor cast to int. The breaks lead to the last line, so on a selected
// row each role ends up as the highlight's text colour.
QColor DrillCellDelegate::colorOf(int role, const QPalette& palette, bool selected) const {
    const bool classic = look_ == AppLook::classic;
    switch (DrillCellColor(role)) {
        case DrillCellColor::primary: break;
        case DrillCellColor::secondary:
            if (selected) break;
            return classic ? palette.color(QPalette::PlaceholderText) : theme_.text2;
        case DrillCellColor::tertiary:
            if (selected) break;
            return classic ? LookPainting::withOpacity(palette.color(QPalette::PlaceholderText), 0.6) : theme_.text3;
        // On the selection the signal colours would sit on the highlight with too little
        // contrast (green or red on blue); the selected row reads in the highlight's text
        // colour, as the rank table's does.
        case DrillCellColor::good:
            if (selected) break;
            return goodColor(look_, scheme_);
        case DrillCellColor::warn:
            if (selected) break;
            return *levelColor(ReturnMetrics::Level::partial, look_, scheme_);
        case DrillCellColor::bad:
            if (selected) break;
            return badColor(look_, scheme_);
    }
    return palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
}

QStyleOptionViewItem DrillCellDelegate::backgroundOption(const QStyleOptionViewItem& option,
                                                         const QModelIndex& index) const {
    // What initStyleOption makes of the model's answers, without asking it for every role of
    // every cell: the model gives a display text to every cell but the Open column's and no
    // font, alignment, colours, check state, decoration or background. The text itself is
    // never drawn with the background.
    QStyleOptionViewItem background = option;
    background.index = index;
    if (index.column() != model_.openColumn()) background.features |= QStyleOptionViewItem::HasDisplay;
    background.backgroundBrush = QBrush();
    background.styleObject = nullptr;
    return background;
}

void DrillCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The selection background as the style draws it, without any text.
    LookPainting::drawItemBackground(*painter, backgroundOption(option, index));

    const bool selected = option.state & QStyle::State_Selected;
    // paintCell and paintName multiply the painter's opacity without putting it back, so without
    // this save and the restore below a paused cell would dim the cells painted after it. They
    // also take their base font from the painter, which is why it is set here.
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    const QRect rect = option.rect.adjusted(padding, 0, -padding, 0);
    if (index.column() == 0) {
        paintName(*painter, rect, model_.nameCell(index.row()), option.palette, selected);
    } else if (index.column() == model_.openColumn()) {
        const QRectF chevron(option.rect.center().x() - 6, option.rect.center().y() - 6, 12, 12);
        Symbols::paint(*painter, "chevron.right", chevron,
                       colorOf(int(DrillCellColor::secondary), option.palette, selected));
    } else {
        paintCell(*painter, rect, model_.cell(index.row(), index.column()), option.palette, selected);
    }
    painter->restore();
}

void DrillCellDelegate::paintCell(QPainter& painter, const QRect& rect, const DrillCell& cell, const QPalette& palette,
                                  bool selected) const {
    const QFont font = painter.font();
    const QString text = QString::fromStdString(cell.text);
    const QColor color = colorOf(int(cell.color), palette, selected);
    const Qt::Alignment alignment = cell.trailing ? Qt::AlignRight : Qt::AlignLeft;

    // spendCell sets the fraction for the classic look and the capsule width for the calm one. A
    // cell made for one look and painted in the other shows neither mark, so the model's look and
    // the delegate's have to change together.
    if (cell.kind == DrillCellKind::spend && look_ == AppLook::classic && cell.spendFraction > 0) {
        // Behind the text and never dimmed with a paused row.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(LookPainting::withOpacity(palette.color(QPalette::Highlight), 0.12));
        const QRectF bar(rect.left(), rect.top() + 1, rect.width() * cell.spendFraction, rect.height() - 2);
        painter.drawRoundedRect(bar, 3, 3);
        painter.restore();
    }
    // Multiplied in rather than assigned, so an opacity the caller has set still counts. It has to
    // come after the classic bar, which would otherwise be dimmed as well.
    painter.setOpacity(painter.opacity() * cell.opacity);
    switch (cell.kind) {
        case DrillCellKind::text:
            drawLine(text_, painter, rect, text, weighted(font, cell.weight), color, alignment, cell.shrinks,
                     cell.elideMiddle ? Qt::ElideMiddle : Qt::ElideRight);
            break;
        case DrillCellKind::spend: {
            const QFont semibold = weighted(font, cell.weight);
            if (look_ != AppLook::classic && cell.capsuleWidth > 0) {
                const int textWidth = wholeAdvance(text_, painter, semibold, text);
                // Scaled by the room beside the widest spend shown, the same for every row, so the
                // capsules compare whatever width the column has.
                const int widest =
                    cell.capsuleRoomText.empty()
                        ? textWidth
                        : std::max(textWidth, wholeAdvance(text_, painter, semibold,
                                                           QString::fromStdString(cell.capsuleRoomText)));
                // The length comes from the widest text, but the capsule is placed 8 points before
                // the row's own text, so its right end shifts from row to row. A row wider than
                // the room text counts with its own width.
                const double width = DrillCells::capsuleLength(cell.capsuleWidth, rect.width(), widest);
                const QRectF capsule(rect.right() - textWidth - 8 - width, rect.center().y() - 1.5, width, 4);
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                LookPainting::fillCapsule(painter, capsule, LookPainting::withOpacity(theme_.accent, 0.45));
                painter.restore();
            }
            drawLine(text_, painter, rect, text, semibold, color, Qt::AlignRight, cell.shrinks);
            break;
        }
        case DrillCellKind::profitPill: {
            // The pill brings its own size and weight. Its tone's text colour stays on a selected
            // row, where the text lies on the pill's fill and not on the highlight.
            QFont pill = weighted(font, DrillCellWeight::bold);
            pill.setPixelSize(12);
            const VerdictTone& tone = cell.color == DrillCellColor::bad ? theme_.bad : theme_.good;
            // The 18 is the padding of 9 on either side that the text rect takes off again below.
            // A text 40 wide makes a pill of 58; in a narrower cell the pill stops at the cell's
            // width and the text shrinks inside it.
            const int width = std::min(wholeAdvance(text_, painter, pill, text) + 18, rect.width());
            // QRect::right() is left + width - 1, so the added 1 sets the pill flush with the
            // cell's right edge.
            const QRectF box(rect.right() - width + 1, rect.center().y() - 9.5, width, 19);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tone.soft);
            painter.drawRoundedRect(box, 8, 8);
            painter.restore();
            drawLine(text_, painter, box.toRect().adjusted(9, 0, -9, 0), text, pill, tone.text, Qt::AlignRight, true);
            break;
        }
        case DrillCellKind::loading: {
            // The cell's text is not drawn for this kind. The ring shows the angle last given to
            // setSpinnerAngle, so it turns when that angle is updated and the cell repainted.
            const QRectF ring(rect.right() - 12, rect.center().y() - 6, 12, 12);
            BusySpinner::paintRing(painter, ring, angle_, colorOf(int(DrillCellColor::secondary), palette, selected));
            break;
        }
        case DrillCellKind::status:
            StatusChip::paint(painter, rect, cell.state, QString::fromStdString(statusChipLabel(cell.state, cell.text)),
                              StatusChip::colors(look_, cell.state, theme_));
            break;
        case DrillCellKind::returnBar:
            // On a selected row the override recolours the label alone; the bar keeps its level
            // colour.
            paintReturnBar(text_, painter, rect, cell, palette.color(QPalette::PlaceholderText), font,
                           selected ? std::optional(color) : std::nullopt);
            break;
        case DrillCellKind::returnMeter:
            ReturnMeter::paint(painter, rect, cell.ratio, look_, theme_,
                               selected ? std::optional(color) : std::nullopt);
            break;
        case DrillCellKind::bid: {
            const int markWidth = bidMarkWidth(cell, rect.width(), font);
            if (cell.bidNote) {
                // When a note and a pending change are both there, the note replaces the pencil
                // mark and the pending change is passed on to the note's colour.
                drawLine(text_, painter, QRect(rect.left(), rect.top(), markWidth, rect.height()),
                         QString::fromStdString(cell.bidNote->shortText), captionOf(font),
                         BidNoteShort::color(*cell.bidNote, cell.pending.has_value(), palette), Qt::AlignLeft, false);
            } else if (cell.pending) {
                const QRectF mark(rect.left(), rect.center().y() - markWidth / 2.0, markWidth, markWidth);
                Symbols::paint(painter, "pencil.circle.fill", mark, BidChangedMark::tint(*cell.pending));
            }
            // A mark 30 wide moves the bid's left limit in by 35, so a long bid shrinks and is
            // then cut before it can run into the mark.
            const int gap = markWidth > 0 ? markWidth + 5 : 0;
            drawLine(text_, painter, rect.adjusted(gap, 0, 0, 0), text, font, color, Qt::AlignRight, true);
            break;
        }
    }
}

void DrillCellDelegate::paintName(QPainter& painter, const QRect& rect, const DrillNameCell& cell,
                                  const QPalette& palette, bool selected) const {
    painter.setOpacity(painter.opacity() * cell.opacity);
    const QFont font = painter.font();
    const QColor secondary = colorOf(int(DrillCellColor::secondary), palette, selected);
    QFont caption = font;
    caption.setPixelSize(10);
    // A search note splits the cell: the caption and one point come off the bottom, and icon, dot
    // and name centre in the rest. A 40-point row with a caption 13 high keeps 26 for them.
    const int captionHeight = cell.searchNote ? QFontMetrics(caption).height() + 1 : 0;
    const QRect line(rect.left(), rect.top(), rect.width(), rect.height() - captionHeight);
    // x is the running left edge: the icon takes 18 + 6 and a dot 7 + 6, so the name starts 24
    // points in, or 37 with a dot.
    int x = line.left();

    const QRectF symbol(x, line.center().y() - 9, 18, 18);
    if (cell.appIcon) {
        AppIconView::paint(painter, symbol, 18, appIcon_, cell.secondary, AppIconView::colorsFor(scheme_));
    } else {
        Symbols::paint(painter, cell.symbol, symbol.adjusted(2, 2, -2, -2), secondary);
    }
    x += 18 + 6;

    if (cell.dot != DrillStatusDot::none) {
        QColor dot = QColor(142, 142, 147);
        const bool classic = look_ == AppLook::classic;
        if (cell.dot == DrillStatusDot::running) dot = theme_.good.fill;
        if (cell.dot == DrillStatusDot::onHold) dot = classic ? PlainColors::orange() : theme_.warn.fill;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        painter.drawEllipse(QRectF(x, line.center().y() - 3.5, 7, 7));
        painter.restore();
        x += 7 + 6;
    }

    constexpr int noteMark = 12;
    const int noteRoom = cell.noteHelp ? noteMark + 6 : 0;
    // The right edge is inclusive, hence the + 1. On a line from 0 to 199 with a note and no dot,
    // the name gets 199 - 24 - 18 + 1 = 158 points. The 18 are held back so that a long name
    // cannot cover the note mark.
    const QRect nameRect(x, line.top(), std::max(0, line.right() - x - noteRoom + 1), line.height());
    const QColor nameColor = cell.secondary ? secondary : colorOf(int(DrillCellColor::primary), palette, selected);
    QFont semibold = font;
    semibold.setWeight(QFont::DemiBold);
    const QString name = QString::fromStdString(cell.name);
    const QString shown = text_.elided(painter, semibold, name, Qt::ElideMiddle, nameRect.width());
    painter.setFont(semibold);
    painter.setPen(nameColor);
    text_.draw(painter, nameRect, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    if (cell.noteHelp) {
        // Measured on the text as shown, after eliding, so the mark sits right behind a short name
        // and within the reserved room behind a cut one.
        const int nameWidth = std::min(wholeAdvance(text_, painter, semibold, shown), nameRect.width());
        Symbols::paint(painter, "note.text", QRectF(x + nameWidth + 6, line.center().y() - 6, noteMark, noteMark),
                       secondary);
    }
    if (cell.searchNote) {
        const QColor accent = look_ == AppLook::classic ? QColor(0, 122, 255) : theme_.accent;
        // Indented by the icon's 24 points, so the caption lines up under the dot, or under the
        // name when there is no dot. On a selected row nameColor is the highlight's text colour,
        // which replaces the accent.
        drawLine(
            text_, painter, QRect(rect.left() + 24, line.bottom() + 1, std::max(0, rect.width() - 24), captionHeight),
            QString::fromStdString(*cell.searchNote), caption, selected ? nameColor : accent, Qt::AlignLeft, false);
    }
}

QString DrillCellDelegate::bidMarkHelp(const DrillCell& cell, const QRect& rect, const QFont& font, int x) const {
    // Tests the right edge alone, so the cell's left padding counts as part of the mark. `rect`
    // and `font` must be the padded rect and the table font that paint uses, or the edge lands
    // elsewhere.
    if (cell.kind != DrillCellKind::bid || x >= rect.left() + bidMarkWidth(cell, rect.width(), font)) return {};
    if (cell.bidNote) return BidNoteShort::help(*cell.bidNote, cell.pending);
    return cell.pending ? BidChangedMark::help(*cell.pending) : QString();
}

bool DrillCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    // Over the bid-history mark, the mark tells its own help; everywhere else the cell's.
    if (event && index.isValid() && index.column() > 0 && index.column() != model_.openColumn()) {
        // The same inset as in paint. The event's position and option.rect are both in the
        // viewport's coordinates, so they compare directly.
        const QRect rect = option.rect.adjusted(padding, 0, -padding, 0);
        const QString help = bidMarkHelp(model_.cell(index.row(), index.column()), rect, option.font, event->pos().x());
        if (!help.isEmpty()) {
            QToolTip::showText(event->globalPos(), wrappedToolTip(help), view);
            return true;
        }
    }
    // With no help from the mark, Qt shows the tooltip the model gives for the index.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace zentor
