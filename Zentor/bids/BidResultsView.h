#pragma once

#include <QWidget>

#include "Zentor/bids/BidResults.h"
#include "Zentor/look/LookWidget.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QTableWidget;

namespace zentor {

class NameMask;

// The applied changes with their requested bids and outcomes under a "2 of 3 bids changed"
// header. Plain: the platform's colours and table. Themed: tone-coloured header and marks, the
// table on a card outlined in the look's card border.
class BidResultsView : public LookWidget {
    Q_OBJECT

public:
    BidResultsView(const std::vector<BidChangeResult>& results, const std::map<std::int64_t, BidVerdict>& verdicts,
                   const std::optional<std::string>& dryRunText, NameMask* mask, bool themed,
                   QWidget* parent = nullptr);
    const BidResultsContent& content() const { return content_; }
    QLabel* header() const { return header_; }
    QTableWidget* table() const { return table_; }
    bool themed() const { return themed_; }

protected:
    void lookChangedEvent() override;
    void paintEvent(QPaintEvent* event) override;

private:
    BidResultsContent content_;
    bool themed_;
    QLabel* header_;
    QLabel* headerIcon_;
    QTableWidget* table_;
};

}  // namespace zentor
