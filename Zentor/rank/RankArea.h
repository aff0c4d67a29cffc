#pragma once

#include <QWidget>

namespace zentor {

class AppSession;
class RankCalmTable;
class RankVerdictCards;

// The Rank mode's content of the app detail view: the verdict cards over the keyword list.
class RankArea : public QWidget {
    Q_OBJECT

public:
    RankArea(AppSession& session, QWidget* parent);

    RankVerdictCards* cards() const { return cards_; }
    RankCalmTable* table() const { return table_; }

private:
    RankVerdictCards* cards_ = nullptr;
    RankCalmTable* table_ = nullptr;
};

}  // namespace zentor
