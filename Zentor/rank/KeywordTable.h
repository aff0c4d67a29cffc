#pragma once

#include "Zentor/look/LookWidget.h"

namespace zentor {

class AppSession;
class RankCalmTable;

// The keyword list of the Rank view, in the presentation of the window's look. Rows,
// selection, sort order and filter live in the session, so they survive a change of look.
// Until the bold board exists, both looks show the calm table.
class KeywordTable : public LookWidget {
    Q_OBJECT

public:
    KeywordTable(AppSession& session, QWidget* parent = nullptr);

    RankCalmTable* calmTable() const { return calm_; }

private:
    RankCalmTable* calm_ = nullptr;
};

}  // namespace zentor
