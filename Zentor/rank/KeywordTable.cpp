#include "Zentor/rank/KeywordTable.h"

#include <QVBoxLayout>

#include "Zentor/rank/RankBoldBoard.h"
#include "Zentor/rank/RankCalmTable.h"

namespace zentor {

KeywordTable::KeywordTable(const KeywordScreenParts& session, QWidget* parent) : LookWidget(parent), session_(session) {
    setObjectName(QStringLiteral("keywordTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    followLook();
}

void KeywordTable::lookChangedEvent() { followLook(); }

void KeywordTable::followLook() {
    auto* layout = this->layout();
    if (!layout) return;
    const bool bold = look() == AppLook::bold;
    // The other look's presentation goes once the event that changed the look is over.
    auto retire = [](QWidget* old) {
        if (!old) return;
        old->hide();
        old->deleteLater();
    };
    if (bold && !bold_) {
        retire(calm_);
        calm_ = nullptr;
        bold_ = new RankBoldBoard(session_, nullptr, this);
        layout->addWidget(bold_);
    } else if (!bold && !calm_) {
        retire(bold_);
        bold_ = nullptr;
        calm_ = new RankCalmTable(session_, nullptr, this);
        layout->addWidget(calm_);
    }
}

}  // namespace zentor
