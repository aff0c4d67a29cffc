#pragma once

#include <QObject>

#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/session/ChangeBidRequest.h"
#include "Zentor/session/DailyRankRequest.h"
#include "ZentorCore/rank/RankModel.h"

#include <optional>
#include <vector>

namespace zentor {

// The requests that open a session's sheets: a screen stores one, the detail view presents
// the sheet and clears it when the sheet closes.
//
// Main thread. Raise targets and the daily rank request tell only about a change; the
// change-bid and create requests tell on every assignment, so storing the same request again
// still reaches the presenter.
class SheetRequests : public QObject {
    Q_OBJECT

public:
    explicit SheetRequests(QObject* parent = nullptr);

    const std::optional<std::vector<KeywordRankStatus>>& raiseTargets() const { return raiseTargets_; }
    void setRaiseTargets(std::optional<std::vector<KeywordRankStatus>> targets);
    const std::optional<DailyRankRequest>& dailyRankRequest() const { return dailyRankRequest_; }
    void setDailyRankRequest(std::optional<DailyRankRequest> request);
    const std::optional<ChangeBidRequest>& changeBidRequest() const { return changeBidRequest_; }
    void setChangeBidRequest(std::optional<ChangeBidRequest> request);  // always tells
    const std::optional<CreateRequest>& createRequest() const { return createRequest_; }
    void setCreateRequest(std::optional<CreateRequest> request);  // always tells

signals:
    void raiseTargetsChanged();
    void dailyRankRequestChanged();
    void changeBidRequestChanged();
    void createRequestChanged();

private:
    std::optional<std::vector<KeywordRankStatus>> raiseTargets_;
    std::optional<DailyRankRequest> dailyRankRequest_;
    std::optional<ChangeBidRequest> changeBidRequest_;
    std::optional<CreateRequest> createRequest_;
};

}  // namespace zentor
