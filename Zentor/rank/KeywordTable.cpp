#include "Zentor/rank/KeywordTable.h"

#include <QVBoxLayout>

#include "Zentor/rank/RankCalmTable.h"

namespace zentor {

KeywordTable::KeywordTable(AppSession& session, QWidget* parent) : LookWidget(parent) {
    setObjectName(QStringLiteral("keywordTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    calm_ = new RankCalmTable(session, nullptr, this);
    layout->addWidget(calm_);
}

}  // namespace zentor
