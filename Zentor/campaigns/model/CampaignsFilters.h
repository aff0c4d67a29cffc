#pragma once

#include <QObject>

#include "ZentorCore/drill/DrillColumn.h"
#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/DrillRoute.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace zentor {

class UserDefaults;

// What the campaign tables let through and how they show it: the status and country filters,
// and per screen kind the chosen, hidden and ordered columns with their widths. The column
// choices are read once when it is made and written the moment the user changes one.
//
// Main thread only. Setters tell observers only about a change; the operations that store
// one entry of a map always tell.
class CampaignsFilters : public QObject {
    Q_OBJECT

public:
    // Reads the column choices from the defaults, runs the one-time column migrations and
    // removes the legacy keys.
    explicit CampaignsFilters(std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);
    ~CampaignsFilters() override;

    const DrillFilters& filters() const { return filters_; }
    void setFilters(const DrillFilters& filters);
    // Running rows of every country: where every new model starts.
    static const DrillFilters& defaultFilters();

    const std::map<DrillScreenKind, std::set<DrillColumn>>& columnChoice() const { return columnChoice_; }
    const std::map<DrillScreenKind, std::set<DrillColumn>>& columnHidden() const { return columnHidden_; }
    const std::map<DrillScreenKind, std::vector<DrillColumn>>& columnOrderSaved() const { return columnOrderSaved_; }
    const std::map<DrillScreenKind, std::map<DrillColumn, double>>& columnWidths() const { return columnWidths_; }
    // Incremented by every reset, so that a table rebuilt after one starts at default widths.
    std::int64_t widthsGeneration() const { return widthsGeneration_; }

    std::optional<std::vector<DrillColumn>> savedOrder(DrillScreenKind kind) const;
    std::map<DrillColumn, double> savedWidths(DrillScreenKind kind) const;
    // None until the user chose columns on that kind of screen.
    std::optional<std::set<DrillColumn>> chosenColumns(DrillScreenKind kind) const;

    // A width the user dragged: clamped to the column's range and rounded to whole points.
    void setColumnWidth(DrillColumn column, DrillScreenKind kind, double width);
    // The visible columns in their new order, merged into the saved full order.
    void setColumnOrder(const std::vector<DrillColumn>& visible, DrillScreenKind kind);
    // The Columns menu's toggle.
    void setColumn(DrillColumn column, bool shown, DrillScreenKind kind, bool showAdGroup);
    // Default columns, order and widths for the kind again.
    void resetColumns(DrillScreenKind kind);

signals:
    void filtersChanged();
    void columnChoiceChanged();
    void columnHiddenChanged();
    void columnOrderSavedChanged();
    void columnWidthsChanged();
    void widthsGenerationChanged();

private:
    void readColumnPreferences();

    std::shared_ptr<UserDefaults> defaults_;
    DrillFilters filters_ = defaultFilters();
    std::map<DrillScreenKind, std::set<DrillColumn>> columnChoice_;
    std::map<DrillScreenKind, std::set<DrillColumn>> columnHidden_;
    std::map<DrillScreenKind, std::vector<DrillColumn>> columnOrderSaved_;
    std::map<DrillScreenKind, std::map<DrillColumn, double>> columnWidths_;
    std::int64_t widthsGeneration_ = 0;
};

}  // namespace zentor
