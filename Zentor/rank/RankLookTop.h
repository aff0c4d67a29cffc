#pragma once

#include <functional>

#include "Zentor/look/LookWidget.h"

namespace zentor {

class AppSession;
class RankFilterBar;
class RankVerdictCards;

// The top of the Rank view: the filter bar, and once a rank check result is shown, the cards
// of the window's look under it.
class RankLookTop : public LookWidget {
    Q_OBJECT

public:
    // Makes the bold look's cards for a session.
    using BoldCardsFactory = std::function<QWidget*(AppSession&, QWidget* parent)>;

    RankLookTop(AppSession& session, QWidget* parent = nullptr);

    // The bold look shows these cards instead of the verdict cards; without a factory it shows
    // the verdict cards too.
    void setBoldCardsFactory(BoldCardsFactory factory);

    RankFilterBar* filterBar() const { return bar_; }
    RankVerdictCards* verdictCards() const { return calm_; }
    // Null until the bold look has been shown with a factory.
    QWidget* boldCards() const { return bold_; }

protected:
    void lookChangedEvent() override;

private:
    void follow();

    AppSession& session_;
    BoldCardsFactory boldFactory_;
    RankFilterBar* bar_ = nullptr;
    RankVerdictCards* calm_ = nullptr;
    QWidget* bold_ = nullptr;
};

}  // namespace zentor
