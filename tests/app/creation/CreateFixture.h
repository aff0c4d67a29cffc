#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/session/AppSession.h"
#include "ZentorCore/rank/DrillCache.h"
#include "tests/app/session/SessionFixture.h"

namespace zentor::test {

// A session whose campaigns model shows the given campaigns, put there the way a relaunch
// does: from the drill cache of the current report range.
class CreateFixture : public SessionFixture {
protected:
    void showCampaigns(const std::vector<CampaignNode>& campaigns) {
        CampaignsModel& model = *session().campaigns();
        const CampaignsModel::Key key = model.currentKey();
        const DayRange range(*Days::parse(key.start), *Days::parse(key.end));
        DrillCache(folder / "cache").save(DrillCacheEntry(clock.now(), range, campaigns, {}),
                                          DrillCacheKey(session().key().accountId, session().key().adamId, key.start,
                                                        key.end));
        bool found = false;
        bool done = false;
        model.restoreFromCache(key, [&](bool wasFound) {
            found = wasFound;
            done = true;
        });
        ASSERT_TRUE(waitFor([&] { return done; }));
        ASSERT_TRUE(found);
        ASSERT_TRUE(model.result());
    }

    static CampaignNode campaignNode(std::int64_t id, std::vector<std::int64_t> adGroupIds = {},
                                     bool childrenLoaded = true) {
        CampaignNode node;
        node.id = id;
        node.name = "Campaign " + std::to_string(id);
        node.status = "ENABLED";
        node.childrenLoaded = childrenLoaded;
        for (std::int64_t adGroupId : adGroupIds) {
            AdGroupNode group;
            group.id = adGroupId;
            group.name = "Group " + std::to_string(adGroupId);
            group.status = "ENABLED";
            node.adGroups.push_back(group);
        }
        return node;
    }
};

}  // namespace zentor::test
