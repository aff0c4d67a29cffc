#pragma once

#include <vector>

#include <QUuid>

#include "ZentorCore/bids/BidEditPlan.h"

namespace zentor {

// Opens the change-bid sheet for these keywords; every request is new.
struct ChangeBidRequest {
    QUuid id = QUuid::createUuid();
    std::vector<BidTarget> targets;

    friend bool operator==(const ChangeBidRequest&, const ChangeBidRequest&) = default;
};

}  // namespace zentor
