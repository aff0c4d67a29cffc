#pragma once

#include <QObject>

#include "Zentor/campaigns/model/CampaignsDependencies.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/revenuecat/RevenueCatAttribution.h"
#include "ZentorCore/revenuecat/RevenueCatChoice.h"
#include "ZentorCore/revenuecat/RevenueCatTarget.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace zentor {

class CampaignsModel;

// The RevenueCat join of the campaigns: the attribution of the shown app and range, kept per
// range and choice and joined into the tree on every read, and the keyword revenue of one
// campaign on demand. It reads the shown tree through the owner.
//
// Main thread only. Setters tell observers only about a change. Attributions and keyword
// revenue load on the worker pool; a newer range drops what an older load brings, and
// nothing comes back once it is gone.
class CampaignsRevenue : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void()>;

    // What the screens show of the RevenueCat join.
    struct RCState {
        enum class Kind { failed, off, loading, ready, needsChoice, attributionNotSetUp };
        Kind kind = Kind::off;
        std::string message;                 // failed only
        std::optional<std::string> details;  // failed only

        static RCState of(Kind kind) { return RCState{kind, {}, std::nullopt}; }
        static RCState failed(std::string message, std::optional<std::string> details) {
            return RCState{Kind::failed, std::move(message), std::move(details)};
        }
        // "off", "loading", "ready", "choice", "notsetup", "failed".
        std::string word() const;
        friend bool operator==(const RCState&, const RCState&) = default;
    };
    // Attributions are kept per app, range and the app's RevenueCat choice.
    struct RCKey {
        std::string adamId, start, end, choice;
        friend auto operator<=>(const RCKey&, const RCKey&) = default;
    };
    // Keyword revenue per app, campaign name and range.
    struct KWKey {
        std::string adamId, campaign, start, end;
        friend auto operator<=>(const KWKey&, const KWKey&) = default;
    };

    // The dependencies' pool must be set.
    CampaignsRevenue(const CampaignsDependencies& dependencies, CampaignsModel& owner, QObject* parent = nullptr);
    ~CampaignsRevenue() override;

    bool rcConfigured() const { return rcConfigured_; }
    const RCState& rcState() const { return rcState_; }
    const std::optional<std::string>& rcNote() const { return rcNote_; }
    const std::optional<RevenueCatAttribution>& attribution() const { return attribution_; }
    const std::map<RevenueCatKeywordKey, AttributedMetrics>& scopedKeywords() const { return scopedKeywords_; }
    std::int64_t kwLoading() const { return static_cast<std::int64_t>(kwInflight_.size()); }
    const std::string& rcRangeStamp() const { return rcRangeStamp_; }

    // Starts the attribution load of the range; without `force` a range loaded or loading
    // already starts nothing.
    void loadRevenue(const DayRange& range, bool force);
    // Everything RevenueCat again (the connection changed).
    void reloadRevenue();
    // Forgets the attributions kept for the days from `start` to `end`, so that their next load
    // asks RevenueCat again.
    void dropRevenueOf(const std::string& start, const std::string& end);
    // RevenueCat figures are still coming (for keyword tables, also keyword revenue).
    bool revenueLoading(bool keywords) const;
    // Changes whenever the range, the configured flag or the state changes.
    std::string revenueStamp() const;
    // Why RevenueCat columns are empty, by the state of the join.
    std::string revenueReason() const;
    // `done` runs once the running attribution load has ended, at once when none runs.
    void whenLoaded(Done done);
    // The keyword revenue of one campaign: from memory, the disk cache or RevenueCat. The
    // load belongs to the model: it ends with its answer or with the model, whatever the
    // screen that asked does meanwhile. `done` runs on the main thread when it has ended.
    void loadKeywordRevenue(std::int64_t campaignId, Done done = {});

    // Counts the changes of what attributedCampaigns() joins in (the attribution and the
    // keyword figures); the same count over the same tree joins the same figures.
    std::uint64_t joinGeneration() const { return joinGeneration_; }
    // The shown campaigns with their RevenueCat figures joined; empty without a result.
    std::vector<CampaignNode> attributedCampaigns() const;

signals:
    void rcConfiguredChanged();
    void rcStateChanged();
    void rcNoteChanged();
    void attributionChanged();
    void rcRangeStampChanged();
    void scopedKeywordsChanged();
    void kwLoadingChanged();

private:
    std::string rangeStamp(const DayRange& range) const;
    void connectionRead(std::uint64_t rcGeneration, DayRange range, bool connected, RevenueCatChoice choice);
    void fetchAttribution(std::uint64_t rcGeneration, DayRange range, RCKey key, RevenueCatChoice choice,
                          std::optional<std::string> bundleId);
    void endRevenueLoad();
    void finishKeywordLoad(const KWKey& key);
    void mergeScoped(const std::map<RevenueCatKeywordKey, AttributedMetrics>& rows);
    void setRcConfigured(bool on);
    void setRcState(RCState state);
    void setRcNote(std::optional<std::string> note);
    void setAttribution(std::optional<RevenueCatAttribution> attribution);

    CampaignsDependencies deps_;
    CampaignsModel& owner_;
    bool rcConfigured_ = false;
    RCState rcState_;
    std::optional<std::string> rcNote_;
    std::optional<RevenueCatAttribution> attribution_;
    std::map<RCKey, RevenueCatAttribution> rcCache_;
    // The running attribution load: its number and its stop; refreshes waiting for its end.
    std::uint64_t rcGeneration_ = 0;
    bool rcRunning_ = false;
    std::stop_source rcStop_;
    std::vector<Done> rcWaiters_;
    std::string rcRangeStamp_;
    std::optional<DayRange> rcRange_;
    std::optional<RevenueCatTarget> rcTarget_;
    std::map<RevenueCatKeywordKey, AttributedMetrics> scopedKeywords_;
    std::uint64_t joinGeneration_ = 0;
    std::map<KWKey, std::pair<std::map<RevenueCatKeywordKey, AttributedMetrics>, std::vector<std::string>>> kwMemory_;
    // The keyword loads running, each with whether the app was matched when it started: one
    // started before (it cannot ask RevenueCat) does not stand for a load asked for after;
    // that one starts, and the older one's answer is dropped.
    struct KWAttempt {
        std::uint64_t id = 0;
        bool matched = false;
    };
    std::map<KWKey, KWAttempt> kwInflight_;
    std::uint64_t kwAttempts_ = 0;
    bool kwBypassDisk_ = false;
    // Requested only when it goes: keyword loads end with their answer or with it.
    std::stop_source lifetime_;
};

}  // namespace zentor
