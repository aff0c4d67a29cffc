#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "ZentorCore/bids/BidChangeEntry.h"

class QPainter;

namespace zentor {

// Marks a keyword whose bid changed after the shown report's last day: "Test bid" in orange
// or "Bid changed" in blue, as a capsule, or as an icon in its compact form. Its help says
// that rank and share are older than the bid.
class BidChangedMark : public QWidget {
    Q_OBJECT

public:
    BidChangedMark(BidChangeEntry entry, bool compact, QWidget* parent = nullptr);

    static QString title(const BidChangeEntry& entry);
    static QColor tint(const BidChangeEntry& entry);
    static QString help(const BidChangeEntry& entry);
    static QSize capsuleSize(const BidChangeEntry& entry);
    // The side of the compact form's square icon.
    static constexpr int compactSide = 16;
    // Draws the capsule at the leading edge of `rect`, centred vertically; where the capsule
    // does not fit, the compact icon, or nothing when even that does not fit.
    static void paint(QPainter& painter, const QRect& rect, const BidChangeEntry& entry);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BidChangeEntry entry_;
    bool compact_ = false;
};

}  // namespace zentor
