#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/rank/RankModel.h"

class QPainter;

namespace zentor {

// A keyword's verdict as a coloured capsule ("Leading", "Behind", "Low share", "No data") in
// the system's named colours, whatever the look.
class VerdictBadge : public LookWidget {
    Q_OBJECT

public:
    explicit VerdictBadge(const RankVerdict& verdict, QWidget* parent = nullptr);

    const RankVerdict& verdict() const { return verdict_; }
    void setVerdict(const RankVerdict& verdict);

    // "Behind" for every rank.
    static QString text(const RankVerdict& verdict);
    static QSize sizeFor(const RankVerdict& verdict);
    // Draws the badge at the leading edge of `rect`, centred vertically.
    static void paint(QPainter& painter, const QRect& rect, const RankVerdict& verdict, ColorScheme scheme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    RankVerdict verdict_;
};

}  // namespace zentor
