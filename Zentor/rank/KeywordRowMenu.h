#pragma once

#include <set>
#include <string>
#include <vector>

#include <QMenu>

#include "ZentorCore/rank/KeywordRows.h"

namespace zentor {

class AppSession;
class NameMask;

// The context menu of keyword rows: raise or change the bids of the rows it was opened for,
// and copy them in seven shapes. Built afresh each time it opens; empty without ids.
class KeywordRowMenu : public QMenu {
    Q_OBJECT

public:
    KeywordRowMenu(AppSession& session, std::vector<KeywordRow> rows, std::set<std::string> ids, NameMask& mask,
                   QWidget* parent = nullptr);

    // "Change Bid…" for fewer than two keywords, else "Change Bid for n Keywords…".
    static std::string changeTitle(std::size_t keywords);

    // The texts the copy items put on the clipboard; empty when there is nothing to copy.
    std::string copyKeyword() const;
    std::string copyRow(bool withHeaders) const;
    std::string copyId() const;
    std::string copyCountry() const;
    std::string copyMatchType() const;
    std::string copyBid() const;

    void raiseSelected();
    void changeBids();

private:
    std::vector<KeywordRankStatus> menuStatuses() const;

    AppSession& session_;
    NameMask& mask_;
    std::vector<KeywordRow> menuRows_;
    std::set<std::string> ids_;
};

}  // namespace zentor
