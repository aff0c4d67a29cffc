#pragma once

#include <QWidget>

#include "Zentor/session/KeywordScreenParts.h"

namespace zentor {

class KeywordTable;
class RankCalmTable;

// The Rank mode's content of the app detail view under its top area: the keyword list.
class RankArea : public QWidget {
    Q_OBJECT

public:
    RankArea(const KeywordScreenParts& session, QWidget* parent);

    KeywordTable* keywordTable() const { return keywords_; }
    RankCalmTable* table() const;

private:
    KeywordTable* keywords_ = nullptr;
};

}  // namespace zentor
