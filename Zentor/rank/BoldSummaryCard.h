#pragma once

#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/rank/KeywordFilter.h"

#include <array>
#include <optional>

class QLabel;

namespace zentor {

class BoldShareBar;
class BoldVerdictChip;

// The bold look's right card: how many keywords have enough data, the report's days, their
// verdicts as one stacked bar, and a chip per verdict that shows or hides it in the list.
class BoldSummaryCard : public QWidget {
    Q_OBJECT

public:
    explicit BoldSummaryCard(QWidget* parent = nullptr);

    // `range` is the shown result's; none without a result.
    void setState(const VerdictCounts& counts, const KeywordFilter& filter, const std::optional<DayRange>& range,
                  const LookTheme& theme);

    QLabel* headerLabel() const { return header_; }
    QLabel* rangeLabel() const { return range_; }
    BoldShareBar* shareBar() const { return bar_; }
    BoldVerdictChip* chip(VerdictKind kind) const;

signals:
    void kindToggled(zentor::VerdictKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LookTheme theme_;
    QLabel* header_ = nullptr;
    QLabel* range_ = nullptr;
    BoldShareBar* bar_ = nullptr;
    std::array<BoldVerdictChip*, 4> chips_{};
};

}  // namespace zentor
