/*
 * Shows how many keywords each verdict has and lets a click switch that verdict in the keyword
 * filter. The row of cards holds no counts or selection of its own: refresh reads both from the
 * session and pushes them into the cards with setState. It runs once at construction and again
 * when the filter, the rows or the look change. A click goes the other way, changing only the
 * session's filter. Each card paints itself, and its height and its drawing share the same text
 * wrapping so that they agree.
 */
#include "Zentor/rank/RankVerdictCards.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "Zentor/look/Symbols.h"
#include "Zentor/look/widgets/WrappedText.h"
#include "Zentor/rank/VerdictToggle.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/SessionRows.h"
#include "ZentorCore/rank/VerdictCardText.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

// Pixel sizes are whole numbers, so a half rounds up: 12.5 gives 13.
QFont verdictCardFont(double size, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(static_cast<int>(size + 0.5));
    font.setWeight(weight);
    return font;
}

}  // namespace

// The light calm theme only fills the member until the first setState passes the real one.
VerdictCard::VerdictCard(VerdictKind kind, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), theme_(AppLooks::theme(AppLook::calm, ColorScheme::light)) {
    setObjectName(QString::fromStdString("verdictCard." + rawValue(kind)));
    setProperty(Symbols::property, QString::fromStdString(VerdictCardText::symbol(kind)));
    setAccessibleName(QString::fromStdString(title(kind)));
    // Every card of the row takes the height of the tallest.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag the layout would not ask heightForWidth, and a wrapped title would get no
    // extra room.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
}

// A repaint is enough here: the height depends on the title and the width, not on the count, the
// state or the theme.
void VerdictCard::setState(std::int64_t count, bool on, const LookTheme& theme) {
    count_ = count;
    on_ = on;
    theme_ = theme;
    update();
}

namespace {

constexpr int verdictCardHeight = 88;  // with a one-line title

QFont verdictCardTitleFont() { return verdictCardFont(12.5, QFont::DemiBold); }

}  // namespace

QSize VerdictCard::sizeHint() const { return {200, verdictCardHeight}; }
QSize VerdictCard::minimumSizeHint() const { return {120, verdictCardHeight}; }

// The base height already holds one title line, so only further lines are added: a title of three
// lines adds two line spacings, rounded up. The max keeps an empty title from shrinking the card.
int VerdictCard::heightForWidth(int width) const {
    const int extraLines = std::max<int>(0, static_cast<int>(titleAt(width).lines.size()) - 1);
    return verdictCardHeight +
           static_cast<int>(std::ceil(QFontMetricsF(verdictCardTitleFont()).lineSpacing() * extraLines));
}

// Both heightForWidth and paintEvent wrap through here; wrapping with another font or width in one
// of them would make the reserved height differ from what is drawn.
WrappedText VerdictCard::titleAt(int width) const {
    return wrapText(QString::fromStdString(title(kind_)), verdictCardTitleFont(), static_cast<int>(textWidthAt(width)));
}

QStringList VerdictCard::titleLines() const { return titleAt(width()).lines; }

void VerdictCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VerdictTone& tone = theme_.tone(kind_);
    // The half-pixel inset centres the one-pixel border on whole pixels and keeps it inside the
    // widget.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(shape, theme_.cardRadius, theme_.cardRadius);
    if (on_) painter.fillPath(path, tone.soft);
    painter.setPen(QPen(on_ ? tone.fill : theme_.hairline, 1));
    painter.drawPath(path);

    const QRectF icon = iconRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone.fill);
    painter.drawEllipse(icon);
    // Seven pixels off each side of the 26-pixel circle leave a 12-pixel symbol.
    Symbols::paint(painter, VerdictCardText::symbol(kind_), icon.adjusted(7, 7, -7, -7), Qt::white);

    const QColor primary = palette().color(QPalette::WindowText);
    double y = 12;
    // Draws a text at y and moves y down by `room` lines plus one pixel, whether or not the text
    // fills them. The calls below must therefore stay in top-to-bottom order.
    auto line = [&](const WrappedText& text, const QFont& font, const QColor& color, int room) {
        const QFontMetricsF metrics(font);
        const QRectF box(textLeft(), y, textWidth(), metrics.lineSpacing() * room);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text.shown());
        y += metrics.lineSpacing() * room + 1;
    };
    auto oneLine = [this](const QString& text, const QFont& font) {
        return wrapText(text, font, static_cast<int>(textWidth()), 1);
    };
    const QFont countFont = verdictCardFont(22, QFont::DemiBold);
    line(oneLine(QString::number(count_), countFont), countFont, primary, 1);
    // The title names the verdict: it wraps rather than losing its end.
    const WrappedText titleText = titleAt(width());
    // Passing the real line count pushes the sentence down by the same extra lines that
    // heightForWidth added.
    line(titleText, verdictCardTitleFont(), primary, static_cast<int>(titleText.lines.size()));
    line(sentence(), verdictCardFont(11, QFont::Normal), theme_.text2, 2);
}

QRectF VerdictCard::iconRect() { return {12, 12, 26, 26}; }

// QRectF's right edge is x plus width, so this is 12 + 26 + 10 = 48.
double VerdictCard::textLeft() { return iconRect().right() + 10; }

// Leaves 12 pixels on the right: a card 200 wide has 200 - 48 - 12 = 140 for text. Widths below 60
// give 0 instead of a negative number.
double VerdictCard::textWidthAt(int width) { return std::max(0.0, width - textLeft() - 12); }

WrappedText VerdictCard::sentence() const {
    return wrapText(QString::fromStdString(VerdictCardText::sentence(kind_)), verdictCardFont(11, QFont::Normal),
                    static_cast<int>(textWidth()), 2);
}

QStringList VerdictCard::sentenceLines() const { return sentence().lines; }

RankVerdictCards::RankVerdictCards(const KeywordScreenParts& session, QWidget* parent)
    : LookWidget(parent), session_(session) {
    setObjectName(QStringLiteral("verdictCards"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    const auto& kinds = allVerdictKinds();
    // Cards and kinds are paired by index, so allVerdictKinds must give at least as many kinds as
    // cards_ has places.
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const VerdictKind kind = kinds[i];
        cards_[i] = new VerdictCard(kind, this);
        layout->addWidget(cards_[i], 1);
        // The kind is captured by value because the loop variable is gone by the time of a click.
        // The card's new look comes from refresh, through filterChanged.
        connect(cards_[i], &QAbstractButton::clicked, this, [this, kind] { toggleVerdictKind(kind, *session_.state); });
    }
    connect(session_.state, &KeywordScreenState::filterChanged, this, &RankVerdictCards::refresh);
    connect(session_.rows, &SessionRows::rowsChanged, this, &RankVerdictCards::refresh);
    // The cards must exist before this first call, as refresh uses each pointer in cards_ without
    // a check.
    refresh();
}

// Gives nullptr for a kind that has no card.
VerdictCard* RankVerdictCards::card(VerdictKind kind) const {
    for (VerdictCard* card : cards_)
        if (card->kind() == kind) return card;
    return nullptr;
}

void RankVerdictCards::lookChangedEvent() { refresh(); }

void RankVerdictCards::refresh() {
    const KeywordFilter& filter = session_.state->filter();
    const bool searching = filter.isSearching();
    const VerdictCounts& counts = session_.rows->verdictCounts();
    const LookTheme look = theme();
    for (VerdictCard* card : cards_) {
        const VerdictKind kind = card->kind();
        const bool selected = filter.kinds.count(kind) > 0;
        const std::int64_t count = counts[kind];
        // During a search every card with a count is on, selected or not; otherwise only selected
        // ones are. A count of 0 keeps a card off even when its kind is selected.
        const bool on = (searching || selected) && count > 0;
        card->setState(count, on, look);
        card->setToolTip(
            QString::fromStdString(searching ? VerdictCardText::searchingHelp : verdictToggleHelp(kind, selected)));
        // Tells screen readers what the tone shows by colour; the empty string clears an earlier
        // "selected".
        card->setAccessibleDescription(on ? QStringLiteral("selected") : QString());
    }
}

}  // namespace zentor
