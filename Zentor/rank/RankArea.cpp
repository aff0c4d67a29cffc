#include "Zentor/rank/RankArea.h"

#include <QVBoxLayout>

#include "Zentor/rank/RankCalmTable.h"

namespace zentor {

RankArea::RankArea(AppSession& session, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rankArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    table_ = new RankCalmTable(session, nullptr, this);
    layout->addWidget(table_);
}

}  // namespace zentor
