/*
 * Keeps the user's place on the campaign screens in three independent parts: the drill history,
 * the table chosen per campaign and the selected rows per screen. Opening a route touches two of
 * them, the selection of the origin screen first and then the history. The keyword table on show
 * is not stored but worked out from the last open route and that campaign's table choice.
 */
#include "Zentor/campaigns/model/CampaignsNavigation.h"

#include <utility>

namespace zentor {

const std::vector<CampaignsNavigation::Segment>& CampaignsNavigation::allSegments() {
    static const std::vector<Segment> all{Segment::adGroups, Segment::keywords};
    return all;
}

std::string CampaignsNavigation::rawValue(Segment segment) {
    return segment == Segment::keywords ? "Keywords" : "Ad groups";
}

CampaignsNavigation::CampaignsNavigation(QObject* parent) : QObject(parent) {}

CampaignsNavigation::~CampaignsNavigation() = default;

// Compares with a full copy taken before, so several steps inside one change give one signal, and
// steps that cancel out give none.
void CampaignsNavigation::changeNav(const std::function<void(NavHistory<DrillRoute>&)>& change) {
    const NavHistory<DrillRoute> before = nav_;
    change(nav_);
    if (!(nav_ == before)) emit navChanged();
}

void CampaignsNavigation::open(const DrillRoute& route) {
    const DrillRoute::OriginRow origin = route.originRow();
    selections_[origin.screen] = {origin.rowId};
    emit selectionsChanged();
    nav_.push(route);
    emit navChanged();
}

// An ad group screen counts whatever table its campaign has chosen; the choice matters only when
// the last route is of another kind.
std::optional<CampaignsNavigation::KeywordScreen> CampaignsNavigation::keywordScreen() const {
    if (nav_.path.empty()) return std::nullopt;
    const DrillRoute& open = nav_.path.back();
    if (open.kind == DrillRoute::Kind::adGroup) return KeywordScreen{open.campaign, open.adGroup};
    if (segment(open.campaign) == Segment::keywords) return KeywordScreen{open.campaign, std::nullopt};
    return std::nullopt;
}

CampaignsNavigation::Segment CampaignsNavigation::segment(std::int64_t campaignId) const {
    auto found = segments_.find(campaignId);
    return found == segments_.end() ? Segment::adGroups : found->second;
}

void CampaignsNavigation::setSegment(std::int64_t campaignId, Segment segment) {
    auto found = segments_.find(campaignId);
    // A campaign's first choice is stored and signalled even if it is ad groups, the default,
    // because no entry exists yet to compare with.
    if (found != segments_.end() && found->second == segment) return;
    segments_[campaignId] = segment;
    emit segmentsChanged();
}

std::set<std::string> CampaignsNavigation::selection(const std::string& screenId) const {
    auto found = selections_.find(screenId);
    return found == selections_.end() ? std::set<std::string>{} : found->second;
}

// An empty set is stored as an entry too and reads the same as no entry.
void CampaignsNavigation::setSelection(std::set<std::string> rowIds, const std::string& screenId) {
    selections_[screenId] = std::move(rowIds);
    emit selectionsChanged();
}

}  // namespace zentor
