#pragma once

#include <QUuid>

#include "ZentorCore/bids/BidEditPlan.h"
#include "ZentorCore/rank/RankModel.h"

#include <vector>

namespace zentor {

// The keywords one presentation of the change-bid sheet edits; every request has a new id,
// so storing another request opens a fresh sheet.
struct ChangeBidRequest {
    QUuid id = QUuid::createUuid();
    std::vector<BidTarget> targets;

    ChangeBidRequest() = default;
    // One target per status, in order: a keyword shown in two countries gives two targets
    // (the plan keeps one row per keyword). Each takes its status's identity, its country
    // (if any), its current bid and whether that bid is the ad group's.
    explicit ChangeBidRequest(const std::vector<KeywordRankStatus>& statuses);

    friend bool operator==(const ChangeBidRequest&, const ChangeBidRequest&) = default;
};

}  // namespace zentor
