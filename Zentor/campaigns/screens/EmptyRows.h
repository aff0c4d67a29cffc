#pragma once

#include <QWidget>

#include "Zentor/look/UnavailableView.h"
#include "ZentorCore/drill/TableKind.h"

#include <cstdint>

namespace zentor {

class CampaignsFilters;
class KeywordScreenState;

// The empty state of a drill table: the level holds no rows, or the filters or the search
// hide all `total` of them, with "Reset filters" to show them again.
class EmptyRows : public QWidget {
    Q_OBJECT

public:
    EmptyRows(CampaignsFilters& filters, KeywordScreenState& state, TableKind kind, std::int64_t total,
              QWidget* parent = nullptr);

    static UnavailableText text(TableKind kind, std::int64_t total);
    UnavailableView* view() const { return view_; }

    // Every row of every status and country, and no search: not the filter bar's default
    // filters, which hide paused rows.
    static void resetFilters(CampaignsFilters& filters, KeywordScreenState& state);

private:
    UnavailableView* view_ = nullptr;
};

}  // namespace zentor
