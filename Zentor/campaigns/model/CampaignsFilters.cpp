/*
 * Keeps the table filters in memory and, per screen kind, four column maps (choice, hidden, order,
 * widths), each backed by its own key in the preference store. The constructor migrates and reads
 * the store; after that the getters answer from the maps, and a column change updates the map as
 * well as the store. A kind without an entry has no saved preference, which callers replace with
 * defaults.
 */
#include "Zentor/campaigns/model/CampaignsFilters.h"

#include "Zentor/foundation/AssignIfChanged.h"
#include "ZentorCore/drill/ColumnLayout.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace zentor {

namespace {

// A missing key and a value that is not a JSON string both give nothing, so a value of the wrong
// type is ignored like an absent one.
std::optional<std::string> storedText(const UserDefaults& defaults, const std::string& key) {
    const std::optional<nlohmann::json> value = defaults.value(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

}  // namespace

// Without a store an in-memory one takes its place, so defaults_ is never null and the methods
// below need no check.
CampaignsFilters::CampaignsFilters(std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), defaults_(defaults ? std::move(defaults) : std::make_shared<InMemoryDefaults>()) {
    // These two run before the read, so that the maps are filled from what the migrations leave in
    // the store.
    ColumnLayout::migrateImpressions(*defaults_);
    ColumnLayout::migrateBid(*defaults_);
    readColumnPreferences();
    defaults_->remove("hidePaused");
    defaults_->remove("campaignsHidePaused");
    ColumnLayout::migrate(*defaults_);
}

CampaignsFilters::~CampaignsFilters() = default;

void CampaignsFilters::setFilters(const DrillFilters& filters) {
    if (assignIfChanged(filters_, filters)) emit filtersChanged();
}

const DrillFilters& CampaignsFilters::defaultFilters() {
    static const DrillFilters filters(StatusFilter::running, {});
    return filters;
}

// The preferences are read independently. A choice or order that does not parse leaves no entry,
// so that kind falls back to its defaults without losing the others.
void CampaignsFilters::readColumnPreferences() {
    for (DrillScreenKind kind : {DrillScreenKind::campaigns, DrillScreenKind::adGroups, DrillScreenKind::keywords}) {
        if (auto text = storedText(*defaults_, ColumnLayout::prefsKey(kind))) {
            if (auto chosen = ColumnLayout::parse(*text)) columnChoice_[kind] = std::move(*chosen);
        }
        if (auto text = storedText(*defaults_, ColumnLayout::hiddenKey(kind)))
            columnHidden_[kind] = ColumnLayout::parseHidden(*text);
        if (auto text = storedText(*defaults_, ColumnLayout::orderKey(kind))) {
            if (auto order = ColumnLayout::parseOrder(*text, kind)) columnOrderSaved_[kind] = std::move(*order);
        }
        if (auto text = storedText(*defaults_, ColumnLayout::widthsKey(kind)))
            columnWidths_[kind] = ColumnLayout::parseWidths(*text);
    }
}

std::optional<std::vector<DrillColumn>> CampaignsFilters::savedOrder(DrillScreenKind kind) const {
    auto found = columnOrderSaved_.find(kind);
    if (found == columnOrderSaved_.end()) return std::nullopt;
    return found->second;
}

std::map<DrillColumn, double> CampaignsFilters::savedWidths(DrillScreenKind kind) const {
    auto found = columnWidths_.find(kind);
    return found == columnWidths_.end() ? std::map<DrillColumn, double>{} : found->second;
}

std::optional<std::set<DrillColumn>> CampaignsFilters::chosenColumns(DrillScreenKind kind) const {
    auto found = columnChoice_.find(kind);
    if (found == columnChoice_.end()) return std::nullopt;
    return found->second;
}

void CampaignsFilters::setColumnWidth(DrillColumn column, DrillScreenKind kind, double width) {
    std::map<DrillColumn, double> current = savedWidths(kind);
    // std::round takes halves away from zero.
    const double rounded = std::round(ColumnLayout::clampWidth(width, column));
    auto stored = current.find(column);
    // If 120 is stored, a drag to 120.4 that lies within the column's range rounds to 120 again
    // and ends here, with no signal and no write.
    if (stored != current.end() && stored->second == rounded) return;
    current[column] = rounded;
    columnWidths_[kind] = current;
    emit columnWidthsChanged();
    defaults_->set(ColumnLayout::widthsKey(kind), ColumnLayout::encodeWidths(current));
}

void CampaignsFilters::setColumnOrder(const std::vector<DrillColumn>& visible, DrillScreenKind kind) {
    // `visible` lacks the hidden columns, so it is merged into a fuller base rather than stored
    // alone.
    const std::vector<DrillColumn> base = savedOrder(kind).value_or(ColumnLayout::columns(kind, true));
    std::vector<DrillColumn> order = ColumnLayout::sanitizeOrder(ColumnLayout::mergeOrder(base, visible), kind);
    defaults_->set(ColumnLayout::orderKey(kind), ColumnLayout::encodeOrder(order));
    columnOrderSaved_[kind] = std::move(order);
    emit columnOrderSavedChanged();
}

void CampaignsFilters::setColumn(DrillColumn column, bool shown, DrillScreenKind kind, bool showAdGroup) {
    // The first toggle starts from the defaults, so a complete set is stored. With defaults A and
    // B, hiding B stores A as chosen and B as hidden.
    std::set<DrillColumn> chosen = chosenColumns(kind).value_or(ColumnLayout::defaults(kind, showAdGroup));
    auto hiddenEntry = columnHidden_.find(kind);
    std::set<DrillColumn> hidden = hiddenEntry == columnHidden_.end() ? std::set<DrillColumn>{} : hiddenEntry->second;
    if (shown) {
        chosen.insert(column);
        hidden.erase(column);
    } else {
        chosen.erase(column);
        hidden.insert(column);
    }
    columnChoice_[kind] = chosen;
    emit columnChoiceChanged();
    columnHidden_[kind] = hidden;
    emit columnHiddenChanged();
    defaults_->set(ColumnLayout::prefsKey(kind), ColumnLayout::encode(chosen));
    defaults_->set(ColumnLayout::hiddenKey(kind), ColumnLayout::encodeHidden(hidden));
}

// Each map is cleared just before its own signal, so a directly connected observer of an early
// signal still finds the old entries in the later maps. The stored values go last.
void CampaignsFilters::resetColumns(DrillScreenKind kind) {
    columnChoice_.erase(kind);
    emit columnChoiceChanged();
    columnHidden_.erase(kind);
    emit columnHiddenChanged();
    columnOrderSaved_.erase(kind);
    emit columnOrderSavedChanged();
    columnWidths_.erase(kind);
    emit columnWidthsChanged();
    ++widthsGeneration_;
    emit widthsGenerationChanged();
    defaults_->remove(ColumnLayout::widthsKey(kind));
    defaults_->remove(ColumnLayout::orderKey(kind));
    defaults_->remove(ColumnLayout::prefsKey(kind));
    defaults_->remove(ColumnLayout::hiddenKey(kind));
}

}  // namespace zentor
