/*
 * Turns each row of the bold board's model into a drawn group header or card, and maps mouse
 * positions back to parts of a card. One layout routine works out the rectangles of a card from
 * its item rectangle, its display data and the column flags; painting, clicks and tooltips all go
 * through it, so what is hit is what was drawn. The layout is worked out afresh on each call and
 * nothing of it is kept. The state held between calls is the look, the column flags, the
 * hidden-names switch and the card whose Raise button was last pressed.
 */
#include "Zentor/rank/BoldCardDelegate.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "Zentor/foundation/PlainToolTip.h"
#include "Zentor/look/BidChangedMark.h"
#include "Zentor/look/BidNoteLine.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/PopularityDots.h"
#include "Zentor/look/RankTile.h"
#include "Zentor/look/ShareRing.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/rank/BoldBoardModel.h"
#include "ZentorCore/rank/VerdictCardText.h"

#include <algorithm>

namespace zentor {

namespace {

// Digits of one width: Qt 6.4 cannot ask for tabular figures, so the system fixed font.
QFont boldDigitsFont(double size, QFont::Weight weight) {
    // Size and weight come from the look's pixel font; only the family is swapped for the fixed
    // one.
    QFont font = pixelFont(size, weight);
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    return font;
}

QFont boldKeywordFont() { return pixelFont(13.5, QFont::Bold); }
QFont boldCaptionFont() { return pixelFont(11); }
QFont boldCounterFont() { return boldDigitsFont(13, QFont::DemiBold); }
QFont boldShareFont() { return boldDigitsFont(12.5, QFont::Bold); }
QFont boldShareCaptionFont() { return pixelFont(10); }
// A bid with no suggestion beside it is heavier. Layout and painting must pass the same `alone`,
// or the text is measured in one weight and drawn in another.
QFont boldBidFont(bool alone) { return boldDigitsFont(13, alone ? QFont::DemiBold : QFont::Normal); }
QFont boldSuggestedFont() { return boldDigitsFont(13.5, QFont::Bold); }
QFont boldNoteFont() { return pixelFont(11); }
QFont boldRaiseFont() { return pixelFont(12, QFont::DemiBold); }
QFont boldGroupTitleFont() { return pixelFont(13.5, QFont::Bold); }
QFont boldGroupCountFont() { return boldDigitsFont(11, QFont::Bold); }
QFont boldGroupSentenceFont() { return pixelFont(12); }

constexpr double boldArrowSide = 9;
const QString boldRaiseTitle = QStringLiteral("Raise");
const QString boldOfSearches = QStringLiteral("of searches");

double textWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }
double lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

// Ends in the separator dot that leads to the popularity dots; the layout measures this longer
// form even when it later shows the text without the dot.
QString detailText(const BoldCardDisplay& card) { return card.row->countryMatch + QStringLiteral(" \u00b7"); }

void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment align) {
    painter.setFont(font);
    painter.setPen(color);
    // Many rectangles are exactly as wide as their measured text, so the half point of slack keeps
    // a rounding difference from eliding text that fits.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width() + 0.5);
    painter.drawText(rect, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

}  // namespace

double BoldCardDelegate::keywordMinimum() {
    // Measured in "n", a letter of middling width: the font's average character is narrower
    // than most of a keyword's letters.
    // The font never changes, and every card's layout asks: measured once.
    static const double minimum =
        QFontMetricsF(boldKeywordFont()).horizontalAdvance(QString(keywordCharacters, QLatin1Char('n')));
    return minimum;
}

// The model is held by reference, so it must outlive the delegate. The light theme stands until
// the first setState.
BoldCardDelegate::BoldCardDelegate(const BoldBoardModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), theme_(AppLooks::theme(AppLook::bold, ColorScheme::light)) {}

void BoldCardDelegate::setState(const LookTheme& theme, ColorScheme scheme, const BoldColumnFlags& flags,
                                bool namesHidden) {
    // This only stores the values and asks no view to repaint, so the caller has to do that. The
    // flags move the hit areas as well as the drawing.
    theme_ = theme;
    scheme_ = scheme;
    flags_ = flags;
    namesHidden_ = namesHidden;
}

QSize BoldCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* item = model_.itemAt(index.row());
    // A row outside the list has no item and gets the card height.
    return {option.rect.width(), item && item->header ? headerItemHeight : cardItemHeight};
}

BoldCardDelegate::CardParts BoldCardDelegate::partsOf(const QRect& itemRect, const BoldCardDisplay& card) const {
    CardParts parts;
    const QRectF item(itemRect);
    // A 54-point item gives a 50-point row, and the card inside it is 48 points high, inset 28
    // points at each side. All parts are centred on the row's middle.
    const QRectF row = item.adjusted(0, 2, 0, -2);
    parts.card = row.adjusted(listInset + 20, 1, -(listInset + 20), -1);
    const double middle = row.center().y();

    // Columns are laid out across the whole item width, not the card's, and a span's x counts from
    // the item's left edge. A column without a span leaves its rectangles empty, which painting
    // and hit tests take as absent.
    for (const auto& span : BoldColumns::layout(flags_, item.width(), cellPadding, cellPadding, keywordMinimum())) {
        const QRectF cell(item.x() + span.x, row.y(), span.width, row.height());
        switch (span.column) {
            case BoldColumn::rank: {
                const QSize tile = RankTile::size();
                // The rectangle has the tile's full size but is centred by the tile's side alone.
                parts.tile = QRectF(cell.x(), middle - RankTile::tileSide / 2.0, tile.width(), tile.height());
                break;
            }
            case BoldColumn::keyword: {
                const double first = lineHeight(boldKeywordFont());
                const double second = lineHeight(boldCaptionFont());
                // Both lines and the 2-point gap are centred as one block: lines of 17 and 14
                // points make 33, so the first starts 16.5 above the middle.
                const double top = middle - (first + 2 + second) / 2;
                // The keyword gives up room for the note icon and the bid mark that follow it.
                constexpr double noteSide = 12;
                // Each follower counts with the 5-point gap before it. With a note alone, 17
                // points are set aside, so a 120-point cell leaves the keyword at most 103.
                double followers = card.row->hasNote ? noteSide + 5 : 0;
                if (card.row->pending) followers += BidChangedMark::capsuleSize(*card.row->pending).width() + 5;
                // The inner max keeps the upper bound from falling below zero, which std::clamp
                // does not allow. A short keyword takes only its own width, so the icons sit right
                // behind it.
                const double keywordWidth = std::clamp(textWidth(boldKeywordFont(), card.row->keyword), 0.0,
                                                       std::max(0.0, cell.width() - followers));
                parts.keyword = QRectF(cell.x(), top, keywordWidth, first);
                // `next` is the left edge of the next follower; it moves on only past parts that
                // are there, so the bid mark closes up to the keyword when there is no note.
                double next = parts.keyword.right() + 5;
                if (card.row->hasNote) {
                    parts.note = QRectF(next, top + (first - noteSide) / 2, noteSide, noteSide);
                    next = parts.note.right() + 5;
                }
                if (card.row->pending) {
                    const QSize mark = BidChangedMark::capsuleSize(*card.row->pending);
                    // The mark is cut at the cell's right edge, down to a width of zero when no
                    // room is left; painting then skips it.
                    parts.bidMark =
                        QRectF(next, top + (first - mark.height()) / 2,
                               std::min<double>(mark.width(), std::max(0.0, cell.right() - next)), mark.height());
                }
                const double detailWidth = std::min(textWidth(boldCaptionFont(), detailText(card)), cell.width());
                parts.detail = QRectF(cell.x(), top + first + 2, detailWidth, second);
                const QSize dots = PopularityDots::size();
                // The dots show whole or not at all: cut ones would read as a lower popularity.
                const bool dotsFit = cell.right() - parts.detail.right() - 5 >= dots.width();
                // The position is set even when the dots do not fit; a width of zero is what tells
                // painting to leave them out.
                parts.dots = QRectF(parts.detail.right() + 5, parts.detail.center().y() - dots.height() / 2.0,
                                    dotsFit ? dots.width() : 0, dots.height());
                // The separator leads to the dots; without room for them it would trail into nothing.
                parts.detailText = dotsFit ? detailText(card) : card.row->countryMatch;
                break;
            }
            case BoldColumn::share: {
                // The ring is 32 points across and the two text lines start 7 points after it. In
                // a cell narrower than those 39 points the texts get no width.
                parts.ring = QRectF(cell.x(), middle - 16, 32, 32);
                const double first = lineHeight(boldShareFont());
                const double second = lineHeight(boldShareCaptionFont());
                const double top = middle - (first + second) / 2;
                const double x = cell.x() + 32 + 7;
                parts.shareText = QRectF(x, top, std::max(0.0, cell.right() - x), first);
                parts.shareCaption = QRectF(x, top + first, std::max(0.0, cell.right() - x), second);
                break;
            }
            case BoldColumn::impressions: parts.impressions = cell; break;
            case BoldColumn::taps: parts.taps = cell; break;
            case BoldColumn::installs: parts.installs = cell; break;
            case BoldColumn::spend: parts.spend = cell; break;
            case BoldColumn::bid: {
                // The cell is filled from the right: suggestion, arrow, then the current bid. With
                // the right edge at 300 and a suggestion 40 wide, the suggestion starts at 260,
                // the arrow covers 246 to 255 and the bid ends at 241.
                const bool suggestion = !card.suggested.isEmpty();
                const double first = lineHeight(boldSuggestedFont());
                const double second = card.row->bidNote ? lineHeight(boldNoteFont()) : 0;
                // A note below adds its line and a 1-point gap to the centred block; without one
                // the bid line itself is centred.
                const double top = middle - (first + (card.row->bidNote ? 1 + second : 0)) / 2;
                double right = cell.right();
                if (suggestion) {
                    const double suggestedWidth = textWidth(boldSuggestedFont(), card.suggested);
                    parts.suggested = QRectF(right - suggestedWidth, top, suggestedWidth, first);
                    right -= suggestedWidth + 5;
                    parts.arrow =
                        QRectF(right - boldArrowSide, top + (first - boldArrowSide) / 2, boldArrowSide, boldArrowSide);
                    right -= boldArrowSide + 5;
                }
                // The bid gets what the suggestion and the arrow leave, and is elided when drawn
                // if that is too little.
                const double bidWidth =
                    std::min(textWidth(boldBidFont(!suggestion), card.row->bid), std::max(0.0, right - cell.x()));
                parts.bid = QRectF(right - bidWidth, top, bidWidth, first);
                // The note has the full cell width, so it can run under the bid, the arrow and the
                // suggestion alike.
                if (card.row->bidNote) parts.bidNote = QRectF(cell.x(), top + first + 1, cell.width(), second);
                break;
            }
            case BoldColumn::raise:
                // Other verdicts keep the column's space but get no button, and so no hit area.
                // The width leaves 10 points on each side of the title.
                if (card.kind == VerdictKind::behind) {
                    const double width = textWidth(boldRaiseFont(), boldRaiseTitle) + 20;
                    parts.raise = QRectF(cell.right() - width, middle - 11, width, 22);
                }
                break;
        }
    }
    return parts;
}

BoldCardDelegate::Part BoldCardDelegate::partAt(const QRect& itemRect, const BoldCardDisplay& card,
                                                const QPointF& point) const {
    // An empty rectangle contains no point, so absent parts need no check of their own. The first
    // match wins; the tile, the ring, the counters and the detail line answer none.
    const CardParts parts = partsOf(itemRect, card);
    if (parts.raise.contains(point)) return Part::raise;
    if (parts.keyword.contains(point)) return Part::keyword;
    if (parts.note.contains(point)) return Part::note;
    if (parts.bidMark.contains(point)) return Part::bidMark;
    if (parts.suggested.contains(point)) return Part::suggested;
    if (parts.bid.contains(point)) return Part::bid;
    if (parts.bidNote.contains(point)) return Part::bidNote;
    return Part::none;
}

QString BoldCardDelegate::help(Part part, const BoldCardDisplay& card) {
    // An empty string means no tooltip. The note, the pending change and the bid note are optional
    // and are tested before they are read, since a caller may ask for any part of any card.
    switch (part) {
        case Part::keyword: return plainToolTip(card.row->keyword);
        case Part::note: return card.row->hasNote ? plainToolTip(card.row->noteHelp) : QString();
        case Part::bidMark: return card.row->pending ? plainToolTip(card.row->pendingHelp) : QString();
        case Part::bid: return card.row->bidHelp;
        case Part::suggested: return QStringLiteral("Bid Apple suggests for this keyword");
        case Part::bidNote:
            return card.row->bidNote ? wrappedToolTip(QString::fromStdString(card.row->bidNote->help)) : QString();
        case Part::raise: return QStringLiteral("Open the bid raise preview for this keyword");
        case Part::none: return {};
    }
    return {};
}

void BoldCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* item = model_.itemAt(index.row());
    if (!item) return;
    // Everything drawn below changes the pen, the font or the hints of the view's painter; save
    // and restore keep that from reaching the next item.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A header's card index is -1, so this test has to come before the index is used.
    if (item->header)
        paintHeader(*painter, option.rect, item->kind, item->count);
    else
        paintCard(*painter, option, model_.cards()[static_cast<std::size_t>(item->card)]);
    painter->restore();
}

void BoldCardDelegate::paintHeader(QPainter& painter, const QRect& rect, VerdictKind kind, int count) const {
    const VerdictTone& tone = theme_.tone(kind);
    // The 32-point item leaves a 20-point title line, inset like the cards so that the swatch
    // lines up with their left edge. From there `x` moves right past each piece and its gap.
    const QRectF content = QRectF(rect).adjusted(listInset + 20, 10, -(listInset + 20), -2);
    const double middle = content.center().y();
    double x = content.x();

    QPainterPath swatch;
    swatch.addRoundedRect(QRectF(x, middle - 5, 10, 10), 2.5, 2.5);
    painter.fillPath(swatch, tone.fill);
    x += 10 + 8;

    const QString title = QString::fromStdString(zentor::title(kind));
    const double titleWidth = textWidth(boldGroupTitleFont(), title);
    drawLine(painter, QRectF(x, content.y(), titleWidth + 1, content.height()), title, boldGroupTitleFont(), tone.text,
             Qt::AlignLeft);
    x += titleWidth + 8;

    const QString number = QString::number(count);
    // 7 points on each side of the number, so the capsule grows with its digits.
    const double capsuleWidth = textWidth(boldGroupCountFont(), number) + 14;
    const double capsuleHeight = lineHeight(boldGroupCountFont()) + 2;
    const QRectF capsule(x, middle - capsuleHeight / 2, capsuleWidth, capsuleHeight);
    LookPainting::fillCapsule(painter, capsule, tone.soft);
    painter.setFont(boldGroupCountFont());
    painter.setPen(tone.text);
    painter.drawText(capsule, Qt::AlignCenter, number);
    x += capsuleWidth + 8;

    // The sentence takes the rest of the line and is elided there; the max keeps the width from
    // going negative in a narrow list.
    drawLine(painter, QRectF(x, content.y(), std::max(0.0, content.right() - x), content.height()),
             QString::fromStdString(VerdictCardText::sentence(kind)), boldGroupSentenceFont(), theme_.text2,
             Qt::AlignLeft);
}

void BoldCardDelegate::paintCard(QPainter& painter, const QStyleOptionViewItem& option,
                                 const BoldCardDisplay& card) const {
    const bool selected = option.state & QStyle::State_Selected;
    // The same call serves partAt, so a change to the layout moves the drawing and the hit areas
    // together.
    const CardParts parts = partsOf(option.rect, card);
    const QColor primary = option.palette.color(QPalette::WindowText);
    // The row must carry a status: it is read here without a null check, as it was when the card
    // display was made.
    const KeywordRankStatus& status = *card.row->status;

    // The card: its colour, the accent's pale fill while selected, and a border inside the edge.
    QPainterPath shape;
    shape.addRoundedRect(parts.card, 10, 10);
    painter.fillPath(shape, theme_.card);
    if (selected) painter.fillPath(shape, theme_.accentSoft);
    // A stroke lies half on each side of its path, so the path moves in by half the line and its
    // radius shrinks with it. For the selected 1.5 that is an inset of 0.75 and a radius of 9.25,
    // and the outer edge still follows the fill.
    const double line = selected ? 1.5 : 1;
    QPainterPath border;
    border.addRoundedRect(parts.card.adjusted(line / 2, line / 2, -line / 2, -line / 2), 10 - line / 2, 10 - line / 2);
    painter.strokePath(border, QPen(selected ? theme_.accent : theme_.cardBorder, line));

    RankTile::paint(painter, parts.tile.toRect(), RankDisplay{status.rank, card.row->trend, card.kind}, theme_);

    // Hidden names change only the colour here; the text is the row's own, whatever the model put
    // there.
    drawLine(painter, parts.keyword, card.row->keyword, boldKeywordFont(), namesHidden_ ? theme_.text2 : primary,
             Qt::AlignLeft);
    if (card.row->hasNote) Symbols::paint(painter, "note.text", parts.note, theme_.text2);
    if (card.row->pending && parts.bidMark.width() > 0)
        BidChangedMark::paint(painter, parts.bidMark.toRect(), *card.row->pending);
    drawLine(painter, parts.detail, parts.detailText, boldCaptionFont(), theme_.text2, Qt::AlignLeft);
    if (parts.dots.width() > 0) PopularityDots::paint(painter, parts.dots.toRect(), status.popularity, scheme_);

    ShareRing::paint(painter, parts.ring.toRect(), status.lowShare, status.highShare, card.kind, 32, theme_);
    drawLine(painter, parts.shareText, card.share, boldShareFont(), primary, Qt::AlignLeft);
    drawLine(painter, parts.shareCaption, boldOfSearches, boldShareCaptionFont(), theme_.text3, Qt::AlignLeft);

    // The two arrays run in the same order and are read by one index, so a counter must be added
    // to both and to the loop's bound. A hidden column's empty rectangle skips its text.
    const QRectF* counters[] = {&parts.impressions, &parts.taps, &parts.installs, &parts.spend};
    const QString* counterTexts[] = {&card.row->impressions, &card.row->taps, &card.row->installs, &card.row->spend};
    for (std::size_t i = 0; i < 4; ++i)
        if (!counters[i]->isEmpty())
            drawLine(painter, *counters[i], *counterTexts[i], boldCounterFont(), primary, Qt::AlignRight);

    // The same test as in partsOf, so the bid is drawn in the weight it was measured in, and the
    // arrow and the suggestion are drawn only where they have a place.
    const bool suggestion = !card.suggested.isEmpty();
    // A test bid is orange even beside a suggestion; otherwise a suggestion dims the current bid
    // so that the accent colour leads.
    const QColor bidColor = card.row->testBid ? PlainColors::orange() : (suggestion ? theme_.text2 : primary);
    drawLine(painter, parts.bid, card.row->bid, boldBidFont(!suggestion), bidColor, Qt::AlignRight);
    if (suggestion) {
        Symbols::paint(painter, "arrow.right", parts.arrow, theme_.text3);
        drawLine(painter, parts.suggested, card.suggested, boldSuggestedFont(), theme_.accent, Qt::AlignRight);
    }
    if (card.row->bidNote)
        drawLine(painter, parts.bidNote, QString::fromStdString(card.row->bidNote->line), boldNoteFont(),
                 BidNoteLine::color(*card.row->bidNote, option.palette), Qt::AlignRight);

    // Empty both when the card is not behind and when the column has no span, so neither needs
    // asking again.
    if (!parts.raise.isEmpty()) {
        QPainterPath capsule;
        const double radius = parts.raise.height() / 2;
        // Half a point in, so that the 1-point border stays inside the hit area.
        capsule.addRoundedRect(parts.raise.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.fillPath(capsule, theme_.track);
        painter.strokePath(capsule, QPen(theme_.cardBorder, 1));
        painter.setFont(boldRaiseFont());
        painter.setPen(primary);
        painter.drawText(parts.raise, Qt::AlignCenter, boldRaiseTitle);
    }
}

bool BoldCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const BoldCardDisplay* card = model_.cardAt(index.row());
    // Headers have no card and leave their clicks to the list.
    if (!card) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || partAt(option.rect, *card, mouse->position()) != Part::raise) {
        // Letting go on another part of a card, or releasing another button, drops the press, so
        // dragging off Raise cancels it. False leaves the event to the view.
        if (type == QEvent::MouseButtonRelease) pressedRaise_ = QPersistentModelIndex();
        return false;
    }
    // The button takes the press and the release for itself: the list's selection stays as
    // it is, and only a release on the button that was pressed raises.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // The second press of a double click arrives as its own event type and counts as a press,
        // so its release raises again. The persistent index follows its row when rows move and
        // turns invalid on a model reset, which cancels the click.
        pressedRaise_ = QPersistentModelIndex(index);
    } else {
        const bool same = pressedRaise_ == QPersistentModelIndex(index);
        // Cleared before the signal, so whatever a slot does, the press is already spent.
        pressedRaise_ = QPersistentModelIndex();
        // The id is copied into a QString before the slots run and the card is not read
        // afterwards, so a slot may rebuild the model.
        if (same) emit raiseRequested(QString::fromStdString(card->row->rowId));
    }
    return true;
}

bool BoldCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    // Other kinds of help, and calls without an event or a view, go to the base class.
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const BoldCardDisplay* card = model_.cardAt(index.row());
    // A header gives no card and so no text, the same as a part without help.
    const QString text = card ? help(partAt(option.rect, *card, event->pos()), *card) : QString();
    if (text.isEmpty()) {
        // Takes down the tooltip of the part the pointer has just left, which would otherwise stay
        // up over a place that has none.
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    QToolTip::showText(event->globalPos(), text, view);
    return true;
}

}  // namespace zentor
