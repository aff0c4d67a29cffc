#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

#include "Zentor/bids/BidRowDisplay.h"
#include "Zentor/look/AppLook.h"

#include <optional>

class QPainter;

// How the cells of the bid previews are drawn: the change, the limit that held a raise back,
// the old and new bid, the recent-raise note and texts cut to a number of lines. The previews'
// delegates paint their rows with these, so a row is a few drawing calls, never widgets.

namespace zentor {

enum class PreviewInk;
struct PreviewCell;

// How a preview row is drawn in the sheet's look: the window's text colour, the secondary, warn
// and bad colours of the look (the platform's in the classic look), the look's own theme for
// the capsules and the amounts, and the size of the limit's tag.
struct PreviewStyle {
    QColor text;
    QColor secondary;
    QColor warn;
    QColor bad;
    LookTheme theme;
    bool themed = false;
    double capTagSize = 10;
};

// What a change cell shows. Themed: the change as a tinted capsule ("+$0.25 · +25%"), the skip
// reason wrapping in text2, or "–". Plain: the change ("+$0.25 (+25%)") as text coloured by its
// direction (green up, orange down, else `secondary`), the skip reason in a smaller font, or "–".
struct ChangeCellLook {
    QString text;
    bool pill = false;
    std::optional<BidDirection> direction;
    QColor plainColor;

    static ChangeCellLook make(const BidChangeDisplay& change, bool themed, const QColor& secondary);
};

// Widths and wrapped heights of texts, kept for the next time: a preview asks for every row's
// height on every change, and its texts repeat from one change to the next and from row to row.
// A text that fits its width on one line takes the font's line height, whatever the width.
class TextMeasures {
public:
    // The text's width on one line.
    int advance(const QString& text, const QFont& font);
    // The height of the text wrapped to `width` in at most `maxLines` lines (0: any number).
    int height(const QString& text, const QFont& font, int width, int maxLines);

private:
    struct Key {
        QString text;
        QString family;
        int size = 0;
        int weight = 0;
        int width = 0;
        int lines = 0;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed) noexcept {
            return qHashMulti(seed, key.text, key.size, key.weight, key.width, key.lines);
        }
    };
    static Key keyOf(const QString& text, const QFont& font, int width = 0, int lines = 0);
    int keep(QHash<Key, int>& kept, Key key, int value);

    QHash<Key, int> advances_;
    QHash<Key, int> heights_;
};

namespace BidCellPainting {

// The width of `text` on one line, rounded up to whole pixels.
int textWidth(const QFont& font, const QString& text);

// The colour of `ink` among `inks`.
QColor ink(PreviewInk which, const PreviewStyle& style);
// A cell's text as shown at `width`: a list of country codes shortened by whole codes.
QString shownText(const PreviewCell& cell, const QFont& font, int width);

// `text` in at most `maxLines` lines of `width` (0: any number), the last cut with "…", from the
// top left of `rect`.
void paintLines(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& color,
                int maxLines);

// The change cell at the leading edge of `rect`, vertically centred; the themed skip reason
// wraps within the width in at most 3 lines.
int changeHeight(const BidChangeDisplay& change, bool themed, int width, TextMeasures& measures);
void paintChange(QPainter& painter, const QRect& rect, const BidChangeDisplay& change, const PreviewStyle& style);

// The limit that held a raise back as a small capsule, nothing (and no size) when none did.
// Themed: the warn tone for the ceiling, neutral per run; plain: orange for the ceiling, grey
// per run. `centred`: in the middle of `rect`, else at its leading edge; vertically centred.
QSize capSize(const QString& cap, double size);
void paintCap(QPainter& painter, const QRect& rect, const QString& cap, bool atCeiling, const PreviewStyle& style,
              bool centred);

// "$1.00 → $1.10": the old bid in text2, an arrow, the new bid bold in the text colour (or "–"
// in text2, regular), at the leading edge of `rect`, vertically centred.
int amountsHeight();
QFont amountsNewFont(const BidAmountsDisplay& amounts);
QColor amountsNewColor(const BidAmountsDisplay& amounts, const PreviewStyle& style);
void paintAmounts(QPainter& painter, const QRect& rect, const BidAmountsDisplay& amounts, const PreviewStyle& style);

// The recent-raise note behind its clock, in the warn colour, in at most `lines` lines at
// `size`; `height` for the width given, `width` as wide as it draws on one line.
int recentNoteHeight(const QString& note, int lines, double size, int width, TextMeasures& measures);
int recentNoteWidth(const QString& note, double size);
void paintRecentNote(QPainter& painter, const QRect& rect, const QString& note, int lines, double size,
                     const QColor& color);

}  // namespace BidCellPainting

}  // namespace zentor
