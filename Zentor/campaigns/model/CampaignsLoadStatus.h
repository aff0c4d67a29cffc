#pragma once

#include <QObject>

#include "ZentorCore/rank/ZentorService.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace zentor {

// How the campaigns' drill-down is getting there, as the screens show it: a full load or
// "Load the rest" running, its progress and detail line, the error of the last load and the
// campaigns whose children failed. The tree sets it; screens read and follow it.
//
// Main thread. Setters tell observers only about a change.
class CampaignsLoadStatus : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool loading() const { return loading_; }
    void setLoading(bool on);
    bool loadingAll() const { return loadingAll_; }
    void setLoadingAll(bool on);
    const std::optional<CheckProgress>& progress() const { return progress_; }
    void setProgress(std::optional<CheckProgress> progress);
    const std::optional<std::string>& detailText() const { return detailText_; }
    void setDetailText(std::optional<std::string> text);
    const std::optional<std::string>& error() const { return error_; }
    void setError(std::optional<std::string> error);
    const std::set<std::int64_t>& failedIds() const { return failedIds_; }
    void setFailedIds(std::set<std::int64_t> ids);

signals:
    void loadingChanged();
    void loadingAllChanged();
    void progressChanged();
    void detailTextChanged();
    void errorChanged();
    void failedIdsChanged();

private:
    bool loading_ = false;
    bool loadingAll_ = false;
    std::optional<CheckProgress> progress_;
    std::optional<std::string> detailText_;
    std::optional<std::string> error_;
    std::set<std::int64_t> failedIds_;
};

}  // namespace zentor
