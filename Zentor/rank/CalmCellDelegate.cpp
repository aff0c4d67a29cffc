#include "Zentor/rank/CalmCellDelegate.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "Zentor/foundation/PlainToolTip.h"
#include "Zentor/look/BidChangedMark.h"
#include "Zentor/look/BidNoteLine.h"
#include "Zentor/look/Contrast.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/PopularityDots.h"
#include "Zentor/look/RankTrack.h"
#include "Zentor/look/ShareMeter.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/VerdictPill.h"
#include "Zentor/rank/KeywordTableModel.h"

#include <algorithm>

namespace zentor {

namespace {

constexpr int calmRowHeight = 40;
constexpr int calmCellPadding = 6;
// What text needs to stand out from what it is drawn on (WCAG's level for body text).
constexpr double minimumTextContrast = 4.5;

}  // namespace

CalmCellDelegate::CalmCellDelegate(const KeywordTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), theme_(AppLooks::theme(AppLook::calm, ColorScheme::light)) {}

void CalmCellDelegate::setTheme(LookTheme theme, ColorScheme scheme, bool namesHidden) {
    theme_ = std::move(theme);
    scheme_ = scheme;
    namesHidden_ = namesHidden;
}

QSize CalmCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(calmRowHeight);
    return size;
}

bool CalmCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    const CalmRowDisplay* row = model_.rowAt(index.row());
    // The lower line of a bid cell is the note of the last change, with a help of its own.
    if (event && row && row->bidNote && model_.columnAt(index.column()) == CalmColumn::bid &&
        event->type() == QEvent::ToolTip && event->pos().y() > option.rect.center().y()) {
        QToolTip::showText(event->globalPos(), wrappedToolTip(row->bidNoteHelp), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void CalmCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const CalmRowDisplay* row = model_.rowAt(index.row());
    if (!row) return;

    // The selection background as the style draws it, without any text.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    LookPainting::drawItemBackground(*painter, background);

    const bool selected = option.state & QStyle::State_Selected;
    const QColor primary =
        selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
    const QColor secondary = selected ? primary : theme_.text2;
    const QRect cell = option.rect.adjusted(calmCellPadding, 0, -calmCellPadding, 0);
    const VerdictKind kind = row->status->verdict.kind();

    painter->save();
    painter->setClipRect(option.rect);
    QFont font = option.font;
    QFont mono = font;
    // Qt 6.4 cannot ask for tabular figures; the system fixed font keeps digits aligned.
    mono.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());

    auto drawText = [&](const QRect& rect, const QString& text, const QColor& color, const QFont& f,
                        Qt::Alignment align) {
        painter->setFont(f);
        painter->setPen(color);
        painter->drawText(rect, static_cast<int>(align | Qt::TextSingleLine),
                          QFontMetrics(f).elidedText(text, Qt::ElideRight, rect.width()));
    };

    switch (model_.columnAt(index.column())) {
        case CalmColumn::keyword: {
            QFont caption = font;
            caption.setPixelSize(11);
            const int half = cell.height() / 2;
            // The note mark follows the keyword, which gives up room for it.
            constexpr int noteMark = 12;
            constexpr int noteGap = 5;
            const int textRoom = row->hasNote ? std::max(cell.width() - noteMark - noteGap, 0) : cell.width();
            drawText(QRect(cell.left(), cell.top() + 2, textRoom, half - 2), row->keyword,
                     namesHidden_ ? secondary : primary, font, Qt::AlignLeft | Qt::AlignBottom);
            if (row->hasNote) {
                const QFontMetrics metrics(font);
                const int textWidth = std::min(
                    metrics.horizontalAdvance(metrics.elidedText(row->keyword, Qt::ElideRight, textRoom)), textRoom);
                const QRectF mark(cell.left() + textWidth + noteGap, cell.top() + half - noteMark - 1, noteMark,
                                  noteMark);
                Symbols::paint(*painter, "note.text", mark, secondary);
            }
            drawText(QRect(cell.left(), cell.top() + half + 1, cell.width(), half - 3), row->countryMatch, secondary,
                     caption, Qt::AlignLeft | Qt::AlignTop);
            break;
        }
        case CalmColumn::verdict: {
            const std::optional<std::string> title = row->verdictTitle.toStdString();
            VerdictPill::paint(*painter, cell, kind, title, theme_,
                               selected ? std::optional(option.palette.color(QPalette::Base)) : std::nullopt);
            if (row->pending) {
                const int pill = VerdictPill::sizeFor(kind, title).width() + 5;
                BidChangedMark::paint(*painter, cell.adjusted(pill, 0, 0, 0), *row->pending);
            }
            break;
        }
        case CalmColumn::rank:
            RankTrack::paint(*painter, cell, RankDisplay{row->status->rank, row->trend, kind}, theme_, font,
                             selected ? std::optional(primary) : std::nullopt);
            break;
        case CalmColumn::share:
            ShareMeter::paint(*painter, cell, row->status->lowShare, row->status->highShare, kind, 60, theme_,
                              selected ? std::optional(primary) : std::nullopt);
            break;
        case CalmColumn::popularity: PopularityDots::paint(*painter, cell, row->status->popularity, scheme_); break;
        case CalmColumn::impressions:
            drawText(cell, row->impressions, primary, mono, Qt::AlignRight | Qt::AlignVCenter);
            break;
        case CalmColumn::taps: drawText(cell, row->taps, primary, mono, Qt::AlignRight | Qt::AlignVCenter); break;
        case CalmColumn::installs:
            drawText(cell, row->installs, primary, mono, Qt::AlignRight | Qt::AlignVCenter);
            break;
        case CalmColumn::spend: drawText(cell, row->spend, primary, mono, Qt::AlignRight | Qt::AlignVCenter); break;
        case CalmColumn::bid: {
            const QColor page = option.palette.color(QPalette::Base);
            // A test bid's orange was made for the page, not for the selection: on a selected
            // row its text stands on the page's colour, as the verdict pill does, and where the
            // page is light the orange is darkened so that it reads as text must.
            const auto drawTest = [&](const QRect& rect, const QString& text, const QColor& orange, const QFont& f,
                                      Qt::Alignment align) {
                if (selected) {
                    painter->setFont(f);
                    const QRect inked =
                        painter->boundingRect(rect, static_cast<int>(align | Qt::TextSingleLine),
                                              QFontMetrics(f).elidedText(text, Qt::ElideRight, rect.width()));
                    painter->setRenderHint(QPainter::Antialiasing);
                    LookPainting::fillCapsule(*painter, QRectF(inked).adjusted(-5, 0, 5, 0), page);
                }
                drawText(rect, text, withContrast(orange, page, minimumTextContrast), f, align);
            };
            const auto drawAmount = [&](const QRect& rect, Qt::Alignment align) {
                if (row->testBid) {
                    drawTest(rect, row->bid, PlainColors::orange(), mono, align);
                } else {
                    drawText(rect, row->bid, primary, mono, align);
                }
            };
            if (!row->bidNote) {
                drawAmount(cell, Qt::AlignRight | Qt::AlignVCenter);
                break;
            }
            // The amount over the note of its last change, one line each.
            QFont caption = font;
            caption.setPixelSize(11);
            const QRect lines = cell.adjusted(0, 2, 0, -2);
            const int half = lines.height() / 2;
            drawAmount(QRect(lines.left(), lines.top(), lines.width(), half), Qt::AlignRight | Qt::AlignBottom);
            const QRect noteLine(lines.left(), lines.top() + half + 1, lines.width(), lines.height() - half - 1);
            const QColor noteColor = BidNoteLine::color(*row->bidNote, option.palette);
            if (row->bidNote->isTest) {
                drawTest(noteLine, row->bidNoteLine, noteColor, caption, Qt::AlignRight | Qt::AlignTop);
            } else {
                drawText(noteLine, row->bidNoteLine, selected ? primary : noteColor, caption,
                         Qt::AlignRight | Qt::AlignTop);
            }
            break;
        }
        case CalmColumn::suggested:
            if (row->status->suggestedBid) {
                QFont semibold = mono;
                semibold.setWeight(QFont::DemiBold);
                drawText(cell, row->suggested, selected ? primary : theme_.accent, semibold,
                         Qt::AlignRight | Qt::AlignVCenter);
            } else {
                drawText(cell, row->suggested, secondary, mono, Qt::AlignRight | Qt::AlignVCenter);
            }
            break;
        case CalmColumn::campaign:
            drawText(cell, row->campaign, secondary, font, Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case CalmColumn::adGroup:
            drawText(cell, row->adGroup, secondary, font, Qt::AlignLeft | Qt::AlignVCenter);
            break;
    }
    painter->restore();
}

}  // namespace zentor
