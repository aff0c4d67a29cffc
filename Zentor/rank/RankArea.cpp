#include "Zentor/rank/RankArea.h"

#include <QVBoxLayout>

#include "Zentor/rank/RankCalmTable.h"
#include "Zentor/rank/RankVerdictCards.h"

namespace zentor {

RankArea::RankArea(AppSession& session, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rankArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    cards_ = new RankVerdictCards(session, this);
    cards_->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(cards_);
    table_ = new RankCalmTable(session, nullptr, this);
    layout->addWidget(table_, 1);
}

}  // namespace zentor
