#pragma once

#include "Zentor/look/LookWidget.h"

namespace zentor {

class AppSession;
class BoldBehindCard;
class BoldSummaryCard;
class RatioRow;

// The bold look's pair of cards above the keyword board: the behind card with its raise
// preview and the summary card with the verdict bar and chips, side by side at 1.2 : 1.
class RankBoldCards : public LookWidget {
    Q_OBJECT

public:
    RankBoldCards(AppSession& session, QWidget* parent = nullptr);

    BoldBehindCard* behindCard() const { return behind_; }
    BoldSummaryCard* summaryCard() const { return summary_; }
    RatioRow* row() const { return row_; }

protected:
    void lookChangedEvent() override;

private:
    void refresh();

    AppSession& session_;
    RatioRow* row_ = nullptr;
    BoldBehindCard* behind_ = nullptr;
    BoldSummaryCard* summary_ = nullptr;
};

}  // namespace zentor
