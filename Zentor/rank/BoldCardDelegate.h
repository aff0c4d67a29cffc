#pragma once

#include <QPersistentModelIndex>
#include <QRectF>
#include <QStyledItemDelegate>

#include "Zentor/look/AppLook.h"
#include "ZentorCore/rank/BoldColumn.h"

namespace zentor {

class BoldBoardModel;
struct BoldCardDisplay;

// Paints the bold board's items: group headers and fixed-height row cards with the look
// components' painters. The Raise button of a behind card is a hit area handled here, so a
// click on it changes no selection; tooltips come from a hit test of the parts of a card.
class BoldCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Points between the list's edges and its rows' content; the header row's 42-point
    // padding is this plus the cells' 34.
    static constexpr int listInset = 8;
    static constexpr int cardItemHeight = 54;    // a 50-point row and 2 points above and below
    static constexpr int headerItemHeight = 32;  // 10 above, the title line, 2 below
    static constexpr double cellPadding = listInset + 34;
    // The keyword is a row's identity: the room of this many characters is kept for it
    // before the other columns give way.
    static constexpr int keywordCharacters = 14;

    // The width that keeps room for `keywordCharacters` characters of the keyword's font.
    static double keywordMinimum();

    // What a point of a card lies on.
    enum class Part { none, keyword, note, bidMark, bid, suggested, bidNote, raise };

    // Where each part of one card lies inside its item's rectangle.
    struct CardParts {
        QRectF card;
        QRectF tile;
        QRectF keyword;
        QRectF note;     // empty without a note
        QRectF bidMark;  // empty without a pending change
        QRectF detail;
        QString detailText;  // "US · Exact ·" before the dots, without the last dot when they do not fit
        QRectF dots;
        QRectF ring;
        QRectF shareText;
        QRectF shareCaption;
        QRectF impressions, taps, installs, spend;  // empty when hidden
        QRectF bid;
        QRectF arrow;      // empty without a suggestion
        QRectF suggested;  // empty without a suggestion
        QRectF bidNote;    // empty without a note
        QRectF raise;      // empty unless behind
    };

    BoldCardDelegate(const BoldBoardModel& model, QObject* parent = nullptr);

    void setState(const LookTheme& theme, ColorScheme scheme, const BoldColumnFlags& flags, bool namesHidden);
    const BoldColumnFlags& flags() const { return flags_; }

    CardParts partsOf(const QRect& itemRect, const BoldCardDisplay& card) const;
    Part partAt(const QRect& itemRect, const BoldCardDisplay& card, const QPointF& point) const;
    // The tooltip of a part: plain text, escaped where it came from outside.
    static QString help(Part part, const BoldCardDisplay& card);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    // A click on a behind card's Raise button.
    void raiseRequested(const QString& rowId);

private:
    void paintHeader(QPainter& painter, const QRect& rect, VerdictKind kind, int count) const;
    void paintCard(QPainter& painter, const QStyleOptionViewItem& option, const BoldCardDisplay& card) const;

    const BoldBoardModel& model_;
    LookTheme theme_;
    ColorScheme scheme_ = ColorScheme::light;
    BoldColumnFlags flags_;
    bool namesHidden_ = false;
    QPersistentModelIndex pressedRaise_;
};

}  // namespace zentor
