#include "ZentorCore/rank/ZentorService.h"

#include "ZentorCore/api/DateRangeSplitter.h"
#include "ZentorCore/api/FastJSONMemory.h"
#include "ZentorCore/platform/BoundedParallel.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/FreedMemory.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/ThreadSignalStack.h"
#include "ZentorCore/platform/ThreadTask.h"
#include "ZentorCore/rank/RankAnalyzer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace zentor {

namespace {

void throwIfStopped(const std::stop_token& stop) {
    if (stop.stop_requested()) throw CancelledError();
}

void keepLarger(std::unordered_map<std::int64_t, Decimal>& bids, std::int64_t keywordId, const Decimal& amount) {
    auto [slot, inserted] = bids.try_emplace(keywordId, amount);
    if (!inserted && amount > slot->second) slot->second = amount;
}

template <typename T>
void appendAll(std::vector<T>& to, std::vector<T>&& from) {
    if (to.empty()) {
        to = std::move(from);
        return;
    }
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// One list of the parts' lists in the parts' order, each element moved once: report rows are
// large, and growing one list part by part would write them into fresh memory again and again.
template <typename T>
std::vector<T> joinAll(std::vector<std::vector<T>>& parts) {
    std::size_t total = 0;
    for (const auto& part : parts) total += part.size();
    std::vector<T> all;
    all.reserve(total);
    for (auto& part : parts) {
        all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        part = std::vector<T>();
    }
    return all;
}

// Finished campaign loads with their campaign's position, handed from the load threads to the
// check's own thread so that the check takes them one at a time, in the order they finish, and
// reports progress itself.
class FinishedLoads {
public:
    using Load = std::pair<std::size_t, ZentorService::CampaignData>;

    void push(std::size_t position, ZentorService::CampaignData data) {
        {
            std::lock_guard lock(mutex_);
            finished_.emplace_back(position, std::move(data));
        }
        changed_.notify_one();
    }

    void close(std::exception_ptr failure) {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            failure_ = failure;
        }
        changed_.notify_one();
    }

    // The next finished load; nothing once the loads have ended (then failure() tells why).
    std::optional<Load> next() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !finished_.empty() || closed_; });
        if (failure_ || finished_.empty()) return std::nullopt;
        Load load = std::move(finished_.front());
        finished_.pop_front();
        return load;
    }

    std::exception_ptr failure() const {
        std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Load> finished_;
    bool closed_ = false;
    std::exception_ptr failure_;
};

}  // namespace

bool ZentorService::isRunning(const Campaign& campaign) {
    if (campaign.displayStatus) return *campaign.displayStatus == "RUNNING";
    return campaign.status == std::optional<std::string>("ENABLED");
}

ZentorService::CampaignData ZentorService::loadCampaign(const Campaign& campaign, const DayRange& range,
                                                        std::stop_token stop) const {
    CampaignData data;
    std::vector<Keyword> keywords = client_.keywords(campaign.id, stop);
    std::erase_if(keywords, [](const Keyword& keyword) {
        return keyword.status.value_or("ENABLED") != "ENABLED" || keyword.deleted.value_or(false);
    });
    // A campaign without enabled keywords costs only its keyword query.
    if (keywords.empty()) return data;

    data.keywords = std::move(keywords);
    data.adGroups = client_.adGroups(campaign.id, stop);
    data.searchTerms = client_.searchTermReport(campaign.id, range.start, range.end, std::nullopt, stop);

    std::vector<KeywordReportRow> keywordRows;
    try {
        keywordRows = client_.keywordReport(campaign.id, range.start, range.end, std::nullopt, stop);
    } catch (const CancelledError&) {
        throw;
    } catch (const Error& error) {
        // Suggested bids are a nice-to-have: the campaign still takes part without them.
        data.warnings.push_back("Suggested bids unavailable for campaign " + formatInt(campaign.id) + ": " +
                                error.description());
        return data;
    }
    for (const auto& row : keywordRows) {
        if (!row.metadata || !row.metadata->id || !row.insights || !row.insights->bidRecommendation ||
            !row.insights->bidRecommendation->suggestedBidAmount) {
            continue;
        }
        // Through the double's shortest text, so 0.1 becomes exactly 0.1.
        Decimal amount = Decimal::fromDouble(*row.insights->bidRecommendation->suggestedBidAmount).value_or(Decimal());
        auto [slot, inserted] = data.suggested.try_emplace(*row.metadata->id, Decimal());
        slot->second = std::max(slot->second, amount);
    }
    return data;
}

CheckResult ZentorService::check(const CheckRequest& request, const CheckProgressHandler& progress,
                                 std::stop_token stop) const {
    // A check of a large account reads hundreds of megabytes of answers. While it loads, the
    // heaps keep what it frees for its next pages; runCheck lowers the bar just before it frees
    // its data. Once that is gone (runCheck has returned or thrown), the parsers' buffers are
    // freed and the freed pages go back to the system, so that the application does not keep
    // the check's peak until the next one. The check runs on a worker thread, so the UI never
    // waits for this.
    keepFreedMemoryWhileLoading();
    struct GiveMemoryBack {
        ~GiveMemoryBack() {
            giveFreedMemoryBackPromptly();
            releaseIdleFastParsers();
            returnFreedMemoryToSystem();
        }
    } giveMemoryBack;
    const CheckResult scattered = runCheck(request, progress, std::move(stop));
    // The loads and the analyzer's runs allocate on threads of their own, so the result's
    // texts lie spread over the pages that held the answers; those pages could not go back
    // while a few of its bytes live there. A copy made here, with everything else freed,
    // packs the result together. It costs a few milliseconds against seconds of loading.
    CheckResult packed = scattered;
    return packed;
}

CheckResult ZentorService::runCheck(const CheckRequest& request, const CheckProgressHandler& progress,
                                    std::stop_token stop) const {
    auto report = [&](std::int64_t completed, std::int64_t total, std::string message) {
        if (progress) progress(CheckProgress{completed, total, std::move(message)});
    };

    CheckResult result;
    result.range = DateRangeSplitter::lookback(request.days, request.granularity, request.today);

    std::vector<Campaign> campaigns = client_.campaigns(request.adamId, stop);
    throwIfStopped(stop);
    std::vector<Campaign> live;
    for (const auto& campaign : campaigns) {
        if (!isDeleted(campaign)) live.push_back(campaign);
    }
    std::vector<Campaign> candidates;
    for (const auto& campaign : live) {
        if (request.includePaused || isRunning(campaign)) candidates.push_back(campaign);
    }
    if (candidates.empty()) {
        result.warnings.push_back(std::string("No ") + (request.includePaused ? "" : "running ") +
                                  "campaigns found for app " + request.adamId + " (" +
                                  formatInt(static_cast<std::int64_t>(live.size())) + " in total).");
    }

    const auto n = static_cast<std::int64_t>(candidates.size());
    const std::int64_t total = n + 1;
    report(0, total, "Loading campaigns");

    CampaignData all;
    // The loads' lists by campaign, joined in the campaigns' order once they are all in: the
    // order the loads happen to finish in must not reach the result, or an unchanged account
    // would give statuses (and warnings) in another order on every check.
    std::vector<std::vector<Keyword>> keywordParts(candidates.size());
    std::vector<std::vector<AdGroup>> adGroupParts(candidates.size());
    std::vector<std::vector<SearchTermRow>> searchTermParts(candidates.size());
    std::vector<std::vector<std::string>> warningParts(candidates.size());
    if (!candidates.empty()) {
        // The loads run on threads of their own, at most four at a time in a sliding window;
        // each finished load comes back here to be merged and counted.
        FinishedLoads finished;
        std::stop_source loadsStop;
        std::stop_callback forwardStop(stop, [&] { loadsStop.request_stop(); });
        std::jthread loads([&] {
            useAlternateSignalStack();
            try {
                boundedParallelForEach(
                    candidates, maxConcurrentLoads,
                    [&](const Campaign& campaign, std::stop_token loadStop) {
                        const auto position = static_cast<std::size_t>(&campaign - candidates.data());
                        finished.push(position, loadCampaign(campaign, result.range, loadStop));
                    },
                    loadsStop.get_token());
                finished.close(nullptr);
            } catch (...) {
                finished.close(std::current_exception());
            }
        });
        // Whatever leaves this block (a failed load, a stop, a throwing progress handler) ends
        // the loads that are still running and waits for them.
        struct StopAndJoin {
            std::stop_source& source;
            std::jthread& thread;
            ~StopAndJoin() {
                source.request_stop();
                if (thread.joinable()) thread.join();
            }
        } stopAndJoin{loadsStop, loads};

        std::int64_t completed = 0;
        while (completed < n) {
            std::optional<FinishedLoads::Load> load = finished.next();
            if (!load) break;
            auto& [position, data] = *load;
            keywordParts[position] = std::move(data.keywords);
            adGroupParts[position] = std::move(data.adGroups);
            searchTermParts[position] = std::move(data.searchTerms);
            warningParts[position] = std::move(data.warnings);
            for (const auto& [keywordId, amount] : data.suggested) keepLarger(all.suggested, keywordId, amount);
            ++completed;
            report(completed, total, "Loaded " + formatInt(completed) + " of " + counted(n, "campaign"));
        }
        if (completed < n) {
            // A load failed (or the check was stopped): wait until the others have ended, then
            // pass the first failure on unchanged.
            loads.join();
            if (auto failure = finished.failure()) std::rethrow_exception(failure);
            throw CancelledError();
        }
        loads.join();
        if (auto failure = finished.failure()) std::rethrow_exception(failure);
        for (auto& warnings : warningParts) appendAll(all.warnings, std::move(warnings));
    }
    throwIfStopped(stop);
    appendAll(result.warnings, std::move(all.warnings));

    // The loads' lists are joined while the impression-share pages are on the wire (the
    // future waits for the join on every way out of here).
    std::future<void> joined = startThreadTask([&] {
        all.keywords = joinAll(keywordParts);
        all.adGroups = joinAll(adGroupParts);
        all.searchTerms = joinAll(searchTermParts);
    });
    std::vector<ImpressionShareRow> shares =
        client_.impressionShare(request.adamId, request.countries, result.range.start, result.range.end,
                                request.granularity, request.slot, stop);
    joined.get();
    throwIfStopped(stop);
    report(total, total, "Analysing");

    for (const auto& row : shares) {
        if (row.appName && !row.appName->empty()) {
            result.appName = row.appName;
            break;
        }
    }

    AnalyzerInput input;
    input.keywords = std::move(all.keywords);
    input.adGroups = std::move(all.adGroups);
    input.campaigns = candidates;
    input.searchTerms = std::move(all.searchTerms);
    input.impressionShare = std::move(shares);
    input.suggestedBids = std::move(all.suggested);
    input.countries = request.countries;
    input.rules = request.rules;
    result.statuses = RankAnalyzer::analyze(input);
    // The loaded rows are done with: heaps shrink as they go, before the result is packed.
    giveFreedMemoryBackPromptly();
    input = AnalyzerInput();
    throwIfStopped(stop);

    std::vector<std::int64_t> paused;
    if (request.includePaused) {
        for (const auto& campaign : live) {
            if (!isRunning(campaign)) paused.push_back(campaign.id);
        }
    }
    result.pausedCampaignIds = std::move(paused);
    return result;
}

std::vector<AppEntry> ZentorService::apps(std::stop_token stop) const {
    return appEntries(client_.campaigns(std::nullopt, stop));
}

std::vector<AppEntry> ZentorService::appEntries(const std::vector<Campaign>& campaigns) {
    // std::map keeps the ids in plain byte order: "10" before "9".
    std::map<std::string, AppEntry> byApp;
    for (const auto& campaign : campaigns) {
        if (isDeleted(campaign) || !campaign.promotedObjectId) continue;
        AppEntry& entry = byApp[*campaign.promotedObjectId];
        entry.adamId = *campaign.promotedObjectId;
        ++entry.campaignCount;
        if (isRunning(campaign)) ++entry.runningCount;
        entry.campaignNames.push_back(campaign.name);
    }
    std::vector<AppEntry> entries;
    entries.reserve(byApp.size());
    for (auto& [id, entry] : byApp) {
        std::sort(entry.campaignNames.begin(), entry.campaignNames.end());
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace zentor
