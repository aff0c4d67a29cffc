#include "Zentor/creation/model/CreateSupport.h"

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/SessionRows.h"
#include "ZentorCore/creation/CreationSupport.h"

namespace zentor {

namespace {

const std::vector<CampaignNode>& shownCampaigns(const AppSession& session) {
    static const std::vector<CampaignNode> none;
    const CampaignsModel* campaigns = session.campaigns();
    if (!campaigns || !campaigns->tree()->result()) return none;
    return campaigns->tree()->result()->campaigns;
}

}  // namespace

std::optional<std::string> accountCurrency(const AppSession& session) {
    return accountCurrencyOf(shownCampaigns(session));
}

std::optional<std::int64_t> campaignIdOfAdGroup(std::int64_t adGroupId, const AppSession& session) {
    return campaignIdOfAdGroup(adGroupId, shownCampaigns(session));
}

std::string appId(const AppSession& session) { return session.key().adamId; }

std::string defaultCountry(const AppSession& session) {
    const CampaignsModel* campaigns = session.campaigns();
    return defaultCountryOf(session.screenState()->filter().country,
                            campaigns ? campaigns->filters()->filters().countries() : std::set<std::string>{});
}

std::vector<std::string> knownCountries(const AppSession& session) {
    const CampaignsModel* campaigns = session.campaigns();
    return knownCountriesOf(campaigns ? campaigns->tree()->countries() : std::vector<std::string>{},
                            KeywordFilter::countries(session.keywordRows()->visibleStatuses()));
}

}  // namespace zentor
