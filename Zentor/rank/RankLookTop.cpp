#include "Zentor/rank/RankLookTop.h"

#include <QVBoxLayout>

#include "Zentor/rank/RankBoldCards.h"
#include "Zentor/rank/RankFilterBar.h"
#include "Zentor/rank/RankVerdictCards.h"
#include "Zentor/session/RankRefresh.h"

namespace zentor {

RankLookTop::RankLookTop(const KeywordScreenParts& session, RankRefresh& rank, QWidget* parent)
    : LookWidget(parent), session_(session), rank_(rank) {
    setObjectName(QStringLiteral("rankLookTop"));
    // Its height follows its width (the bold cards' texts wrap), so it must not be held to the
    // height of its size hint, which is measured at no particular width; the keyword list
    // below takes any spare height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(12);
    bar_ = new RankFilterBar(session_, this);
    column->addWidget(bar_);
    calm_ = new RankVerdictCards(session_, this);
    column->addWidget(calm_);
    connect(&rank_, &RankRefresh::resultChanged, this, &RankLookTop::follow);
    follow();
}

void RankLookTop::lookChangedEvent() { follow(); }

void RankLookTop::follow() {
    const bool shown = rank_.result() != nullptr;
    const bool bold = look() == AppLook::bold;
    if (bold && !bold_) {
        bold_ = new RankBoldCards(session_, this);
        static_cast<QVBoxLayout*>(layout())->addWidget(bold_);
    }
    calm_->setVisible(shown && !bold);
    if (bold_) bold_->setVisible(shown && bold);
}

}  // namespace zentor
