#pragma once

#include "Zentor/look/LookWidget.h"
#include "Zentor/session/KeywordScreenParts.h"

namespace zentor {

class BoldBehindCard;
class BoldSummaryCard;
class RatioRow;

// The bold look's pair of cards above the keyword board: the behind card with its raise
// preview and the summary card with the verdict bar and chips, side by side at 1.2 : 1.
class RankBoldCards : public LookWidget {
    Q_OBJECT

public:
    RankBoldCards(const KeywordScreenParts& session, QWidget* parent = nullptr);

    BoldBehindCard* behindCard() const { return behind_; }
    BoldSummaryCard* summaryCard() const { return summary_; }
    RatioRow* row() const { return row_; }

protected:
    void lookChangedEvent() override;

private:
    void refresh();

    KeywordScreenParts session_;
    RatioRow* row_ = nullptr;
    BoldBehindCard* behind_ = nullptr;
    BoldSummaryCard* summary_ = nullptr;
};

}  // namespace zentor
