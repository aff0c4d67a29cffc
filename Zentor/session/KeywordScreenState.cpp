#include "Zentor/session/KeywordScreenState.h"

#include "Zentor/foundation/AssignIfChanged.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <stdexcept>
#include <utility>

namespace zentor {

namespace {

constexpr const char* detailModeKey = "detail.mode";

}  // namespace

KeywordScreenState::KeywordScreenState(std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)) {
    if (!defaults_) throw std::invalid_argument("The keyword screens' state needs the defaults it is kept in");
    mode_ = modeFromDefaults(*defaults_);
    rankSource_ = savedRankSource(*defaults_);
}

void KeywordScreenState::store(const char* key, const std::string& raw) {
    try {
        defaults_->set(key, raw);
    } catch (const std::exception&) {
        // The choice stays for this run; the next assignment writes it again.
    }
}

void KeywordScreenState::setMode(DetailMode mode) {
    const bool changed = assignIfChanged(mode_, mode);
    store(detailModeKey, rawValue(mode_));
    if (changed) emit modeChanged();
}

DetailMode KeywordScreenState::modeFromDefaults(const UserDefaults& defaults) {
    std::optional<nlohmann::json> stored;
    try {
        stored = defaults.value(detailModeKey);
    } catch (const std::exception&) {
        return DetailMode::campaigns;
    }
    if (stored && stored->is_string() && stored->get<std::string>() == rawValue(DetailMode::rank)) {
        return DetailMode::rank;
    }
    return DetailMode::campaigns;
}

void KeywordScreenState::setRankSource(RankSource source) {
    const bool changed = assignIfChanged(rankSource_, source);
    store(rankSourceDefaultsKey, rawValue(rankSource_));
    if (changed) emit rankSourceChanged();
}

void KeywordScreenState::setFilter(KeywordFilter filter) {
    if (assignIfChanged(filter_, std::move(filter))) emit filterChanged();
}

void KeywordScreenState::setCampaignSearch(std::string search) {
    if (assignIfChanged(campaignSearch_, std::move(search))) emit campaignSearchChanged();
}

void KeywordScreenState::setSortOrder(KeywordSortOrder order) {
    if (assignIfChanged(sortOrder_, std::move(order))) emit sortOrderChanged();
}

void KeywordScreenState::setSelection(std::set<std::string> rowIds) {
    if (assignIfChanged(selection_, std::move(rowIds))) emit selectionChanged();
}

void KeywordScreenState::showInRank(std::string search, std::optional<std::set<std::string>> selection) {
    filter_.kinds = std::set<VerdictKind>(allVerdictKinds().begin(), allVerdictKinds().end());
    emit filterChanged();
    filter_.country.reset();
    emit filterChanged();
    filter_.search = std::move(search);
    emit filterChanged();
    if (selection) setSelection(std::move(*selection));
    setMode(DetailMode::rank);
}

}  // namespace zentor
