#pragma once

#include "Zentor/look/LookWidget.h"
#include "Zentor/session/KeywordScreenParts.h"

namespace zentor {

class RankBoldCards;
class RankFilterBar;
class RankRefresh;
class RankVerdictCards;

// The top of the Rank view: the filter bar, and once a rank check result is shown, the cards
// of the window's look under it. The bar and the cards read the session; whether a result is
// shown comes from its rank check, `rank`.
class RankLookTop : public LookWidget {
    Q_OBJECT

public:
    RankLookTop(const KeywordScreenParts& session, RankRefresh& rank, QWidget* parent = nullptr);

    RankFilterBar* filterBar() const { return bar_; }
    RankVerdictCards* verdictCards() const { return calm_; }
    // Made the first time the bold look shows; null until then.
    RankBoldCards* boldCards() const { return bold_; }

protected:
    void lookChangedEvent() override;

private:
    void follow();

    KeywordScreenParts session_;
    RankRefresh& rank_;
    RankFilterBar* bar_ = nullptr;
    RankVerdictCards* calm_ = nullptr;
    RankBoldCards* bold_ = nullptr;
};

}  // namespace zentor
