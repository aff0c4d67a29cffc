#pragma once

#include <QWidget>

namespace zentor {

class AppSession;
class RankCalmTable;

// The Rank mode's content of the app detail view: the keyword list of the session.
class RankArea : public QWidget {
    Q_OBJECT

public:
    RankArea(AppSession& session, QWidget* parent);

    RankCalmTable* table() const { return table_; }

private:
    RankCalmTable* table_ = nullptr;
};

}  // namespace zentor
