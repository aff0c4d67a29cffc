/*
 * Fills the widget with one keyword table that takes all the space, without margins, and reaches
 * the calm table through it, so both share the area's lifetime.
 */
#include "Zentor/rank/RankArea.h"

#include <QVBoxLayout>

#include "Zentor/rank/KeywordTable.h"
#include "Zentor/rank/RankCalmTable.h"

namespace zentor {

RankCalmTable* RankArea::table() const { return keywords_->calmTable(); }

RankArea::RankArea(const KeywordScreenParts& session, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rankArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    keywords_ = new KeywordTable(session, this);
    layout->addWidget(keywords_, 1);
}

}  // namespace zentor
