#include "Zentor/rank/RankArea.h"

#include <QVBoxLayout>

#include "Zentor/rank/KeywordTable.h"
#include "Zentor/rank/RankCalmTable.h"
#include "Zentor/rank/RankVerdictCards.h"

namespace zentor {

RankCalmTable* RankArea::table() const { return keywords_->calmTable(); }

RankArea::RankArea(AppSession& session, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rankArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    cards_ = new RankVerdictCards(session, this);
    cards_->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(cards_);
    keywords_ = new KeywordTable(session, this);
    layout->addWidget(keywords_, 1);
}

}  // namespace zentor
