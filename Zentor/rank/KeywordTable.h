#pragma once

#include "Zentor/look/LookWidget.h"
#include "Zentor/session/KeywordScreenParts.h"

namespace zentor {

class RankBoldBoard;
class RankCalmTable;

// The keyword list of the Rank view, in the presentation of the window's look: the bold
// board in the bold look, the calm table otherwise. Rows, selection, sort order and filter
// live in the session, so they survive a change of look; each presentation starts afresh.
class KeywordTable : public LookWidget {
    Q_OBJECT

public:
    KeywordTable(const KeywordScreenParts& session, QWidget* parent = nullptr);

    // The one shown; null while the other look's presentation is shown.
    RankCalmTable* calmTable() const { return calm_; }
    RankBoldBoard* boldBoard() const { return bold_; }

protected:
    void lookChangedEvent() override;

private:
    void followLook();

    KeywordScreenParts session_;
    RankCalmTable* calm_ = nullptr;
    RankBoldBoard* bold_ = nullptr;
};

}  // namespace zentor
