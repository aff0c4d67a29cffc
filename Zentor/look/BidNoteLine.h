#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include "ZentorCore/bids/BidChangeEntry.h"
#include "ZentorCore/bids/BidNote.h"

#include <optional>

namespace zentor {

// The note of a keyword's last bid change as one elided line: orange for test changes.
// Table delegates use the static helpers to paint the same mark.
class BidNoteLine : public QLabel {
    Q_OBJECT

public:
    BidNoteLine(const BidNote& note, Qt::Alignment alignment, QWidget* parent = nullptr);
    static QColor color(const BidNote& note, const QPalette& palette);
    // "Last bid change: " + the line.
    static QString spokenLabel(const BidNote& note);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString line_;
};

// The short note for narrow cells: orange for a test change, else blue while a change is
// pending, else secondary; the pending change's help heads the tooltip.
class BidNoteShort : public QLabel {
    Q_OBJECT

public:
    BidNoteShort(const BidNote& note, const std::optional<BidChangeEntry>& pending, QWidget* parent = nullptr);
    static QColor color(const BidNote& note, bool pending, const QPalette& palette);
    static QString help(const BidNote& note, const std::optional<BidChangeEntry>& pending);
};

}  // namespace zentor
