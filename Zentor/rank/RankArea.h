#pragma once

#include <QWidget>

namespace zentor {

class AppSession;
class KeywordTable;
class RankCalmTable;
class RankVerdictCards;

// The Rank mode's content of the app detail view: the verdict cards over the keyword list.
class RankArea : public QWidget {
    Q_OBJECT

public:
    RankArea(AppSession& session, QWidget* parent);

    RankVerdictCards* cards() const { return cards_; }
    KeywordTable* keywordTable() const { return keywords_; }
    RankCalmTable* table() const;

private:
    RankVerdictCards* cards_ = nullptr;
    KeywordTable* keywords_ = nullptr;
};

}  // namespace zentor
