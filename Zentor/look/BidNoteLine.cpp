#include "Zentor/look/BidNoteLine.h"

#include <QPainter>

#include "Zentor/look/PlainColors.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/bids/BidMarkText.h"
#include "ZentorCore/platform/MoneyFormat.h"

namespace zentor {

BidNoteLine::BidNoteLine(const BidNote& note, Qt::Alignment alignment, QWidget* parent)
    : QLabel(parent), line_(QString::fromStdString(note.line)) {
    setObjectName(QStringLiteral("bidNoteLine"));
    setTextFormat(Qt::PlainText);
    setText(line_);
    setAlignment(alignment | Qt::AlignVCenter);
    setFont(pixelFont(11));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(QString::fromStdString(note.help));
    setAccessibleName(spokenLabel(note));
    setTextColor(this, color(note, palette()));
}

QColor BidNoteLine::color(const BidNote& note, const QPalette& palette) {
    return note.isTest ? PlainColors::orange() : palette.color(QPalette::PlaceholderText);
}

QString BidNoteLine::spokenLabel(const BidNote& note) {
    return QStringLiteral("Last bid change: ") + QString::fromStdString(note.line);
}

void BidNoteLine::paintEvent(QPaintEvent*) {
    // One line that gives way at its end when the cell is narrow.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QString shown = fontMetrics().elidedText(line_, Qt::ElideRight, contentsRect().width());
    painter.drawText(contentsRect(), static_cast<int>(alignment()), shown);
}

BidNoteShort::BidNoteShort(const BidNote& note, const std::optional<BidChangeEntry>& pending, QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("bidNoteShort"));
    setTextFormat(Qt::PlainText);
    setText(QString::fromStdString(note.shortText));
    setFont(pixelFont(11));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setToolTip(help(note, pending));
    setAccessibleName(BidNoteLine::spokenLabel(note));
    setTextColor(this, color(note, pending.has_value(), palette()));
}

QColor BidNoteShort::color(const BidNote& note, bool pending, const QPalette& palette) {
    if (note.isTest) return PlainColors::orange();
    if (pending) return PlainColors::blue();
    return palette.color(QPalette::PlaceholderText);
}

QString BidNoteShort::help(const BidNote& note, const std::optional<BidChangeEntry>& pending) {
    const QString noteHelp = QString::fromStdString(note.help);
    if (!pending) return noteHelp;
    std::optional<std::string> oldText;
    if (pending->oldBid) oldText = formatMoney(pending->oldBid->amount, pending->oldBid->currency);
    const std::string newText = formatMoney(pending->newBid.amount, pending->newBid.currency);
    return QString::fromStdString(BidMarkText::help(*pending, oldText, newText)) + QStringLiteral("\n\n") + noteHelp;
}

}  // namespace zentor
